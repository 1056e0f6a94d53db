/*
 * Marks the closest pair of matching free bubbles with a particle on each, as a hint to the
 * player. ActivateWithDelay waits, ActivateIfPairExists searches the field's bubbles, and Activate
 * places the marks until Disable removes them. Forget drops a pair that loses a bubble and starts
 * the wait again.
 */
#include "game/playfield/HighlightedPair.h"

#include "core/tween/Tween.h"
#include "core/util/Hash.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/playfield/LevelBehavior.h"

namespace game {

int32_t HighlightedPair::ParticleHash() {
  static const int32_t hash = core::StringHash(PARTICLE_NAME);
  return hash;
}

HighlightedPair::HighlightedPair(LevelBehavior* field) : field_(field) {}

BubbleBehavior* HighlightedPair::Bubble1() const { return bubble1_.Get(); }
BubbleBehavior* HighlightedPair::Bubble2() const { return bubble2_.Get(); }

// Both steps are needed: one cancels a search still waiting, the other stops marks already
// playing.
HighlightedPair::~HighlightedPair() {
  StopDelay();
  Disable();
}

// Restarts the wait if one is running, so at most one search is pending.
void HighlightedPair::ActivateWithDelay(float delay) {
  StopDelay();
  // The field owns this hint: the call finds it through the field, which may be gone by then.
  engine::Handle<LevelBehavior> field = field_;
  delayTweenCase_ = core::Tween::DelayedCall(delay, [field] {
    if (LevelBehavior* f = field.Get()) f->IdleHint().ActivateIfPairExists();
  });
}

void HighlightedPair::StopDelay() { core::TweenExtensions::KillActive(delayTweenCase_); }

bool HighlightedPair::IsPending() const { return core::TweenExtensions::ExistsAndActive(delayTweenCase_); }

void HighlightedPair::ActivateIfPairExists() {
  LevelBehavior* field = field_.Get();
  if (!field) return;
  const auto& list = field->GetBubbles();
  BubbleBehavior *first = nullptr, *second = nullptr;
  float best = 0;
  // Caged, frozen or boxed bubbles cannot be flicked into each other: never a pair to show.
  auto free = [](BubbleBehavior* b) { return !b->SpecialEffect() && !b->IsMerging(); };
  // Tests each unordered pair once. With matching pairs at distances 3, 2 and 2, the second is
  // kept. If none matches, marks already shown stay as they are.
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j) {
      if (!free(list[i]) || !free(list[j]) || !list[i]->Compare(list[j])) continue;
      float d = (list[i]->transform().position() - list[j]->transform().position()).Length();
      if (first && !(d < best)) continue;  // a tie keeps the pair found first
      first = list[i], second = list[j], best = d;
    }
  if (first) Activate(first, second);
}

void HighlightedPair::Activate(BubbleBehavior* first, BubbleBehavior* second) {
  if (isActive_) Disable();
  bubble1_ = first;
  bubble2_ = second;
  auto mark = [](BubbleBehavior* b) {
    core::ParticleCaseHandle c = core::ParticlesController::PlayParticle(ParticleHash());
    // The mark is given the bubble as its target as well as a starting position; without a
    // particle case there is nothing to set.
    if (c && b) c->SetPosition(b->transform().position())->SetTarget(&b->gameObject());
    return c;
  };
  firstParticleCase_ = mark(first);
  secondParticleCase_ = mark(second);
  isActive_ = true;
}

// Bubbles outside the shown pair are ignored, so the hint stays up when an unrelated one goes.
void HighlightedPair::Forget(BubbleBehavior* bubble) {
  if (!isActive_ || !bubble || (bubble1_.Get() != bubble && bubble2_.Get() != bubble)) return;
  Disable();
  ActivateWithDelay(HIGHLIGHT_DELAY);
}

void HighlightedPair::Disable() {
  if (!isActive_) return;
  core::ParticlesController::StopNow(firstParticleCase_);
  core::ParticlesController::StopNow(secondParticleCase_);
  firstParticleCase_.reset();
  secondParticleCase_.reset();
  bubble1_.Reset();
  bubble2_.Reset();
  isActive_ = false;
}

}  // namespace game
