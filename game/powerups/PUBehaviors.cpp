/*
 * Carries out the four power-ups on top of PUBehavior. Activate starts the effect and returns
 * whether it acted; except for the extra moves, it also marks the power-up busy and leaves a
 * delayed callback to clear that. Those callbacks hold engine::Handle objects and test them, since
 * the behaviour, a bubble or a bomb may be gone by the time they run. ResetBehavior ends an effect
 * early, so each pending tween or timer has to stay reachable from a member.
 */
#include "game/powerups/PUBehaviors.h"

#include "core/audio/AudioController.h"
#include "core/tween/Tween.h"
#include "core/tween/TweenCases.h"
#include "engine/platform/Language.h"
#include "game/controls/TrajectoryController.h"
#include "game/flow/LevelController.h"
#include "game/obstacles/BombBehavior.h"
#include "game/playfield/LevelBehavior.h"
#include "game/playfield/RequirementBehavior.h"
#include "game/powerups/PowerUpController.h"

namespace game {

using core::TweenExtensions::KillActive;

// Extra moves

void PUMovesBehavior::Init() {
  // The cast gives null for absent settings or settings of another type, and the amount is then 3.
  auto* s = dynamic_cast<PUMovesSettings*>(Settings());
  extraTurnsAmount_ = s ? s->ExtraTurns() : 3;
}

bool PUMovesBehavior::Activate() {
  LevelController::AdjustTurnsLimit(extraTurnsAmount_);
  return true;
}

std::string PUMovesBehavior::GetFloatingMessage() const {
  // The amount fills the placeholder of the translated message: "+{0}" with 3 gives "+3".
  return engine::Format(PUBehavior::GetFloatingMessage(), extraTurnsAmount_);
}

// Ready pair

std::optional<BubblesPair> PUPairBehavior::GetRandomPair() {
  LevelBehavior* field = LevelController::LevelBehavior();
  if (!field) return std::nullopt;
  std::vector<RequirementBehavior*> slots = field->GetRequirements();
  // Shuffles a local vector, so the field's own order of slots stays as it is.
  Shuffle(slots);
  for (RequirementBehavior* slot : slots) {
    if (slot->IsSetCompleted()) continue;
    const Requirement& r = slot->Requirement();
    // For a line that wants stage 3 this tries 2, 1 and 0 of the same branch. A line at stage 0
    // has nothing below it and is passed over.
    for (int stage = r.stageId - 1; stage >= 0; --stage)
      if (auto pair = field->GetPair(r.branch, stage, false)) return pair;
  }
  return std::nullopt;
}

bool PUPairBehavior::Activate() {
  std::optional<BubblesPair> pair = GetRandomPair();
  // Leaves before anything is marked busy or changed, and the false result means nothing is spent.
  if (!pair) {
    PowerUpController::SpawnFloatingText(NO_PAIR_MESSAGE);
    return false;
  }
  SetIsBusy(true);
  engine::Handle<BubbleBehavior> first(pair->bubbleBehavior1), second(pair->bubbleBehavior2);
  // Each bubble is told of the other; the Pop in the merge step relies on this link to take the
  // partner along.
  first->StartMergin(second.Get());
  second->StartMergin(first.Get());
  first->DisablePhysics();
  second->DisablePhysics();
  KillActive(tweenCaseCollection_);
  // Gathers the tweens made up to EndTweenCaseCollection, so that ResetBehavior can stop them
  // together.
  tweenCaseCollection_ = core::Tween::BeginTweenCaseCollection();
  for (BubbleBehavior* b : {first.Get(), second.Get()}) {
    core::TweenHandle grow = core::DOScale(&b->gameObject(), b->bubbleSize * 1.1f, ANIMATION_DURATION);
    if (grow) grow->SetEasing(core::Ease::Type::BackOut);
  }
  core::TweenHandle move = core::DOMove(&first->gameObject(), second->transform().position(), ANIMATION_DURATION);
  engine::Handle<PUPairBehavior> self(this);
  auto merge = [self, first, second] {
    if (self) self->SetIsBusy(false);
    // Either may have left the field meanwhile (a cleared level), or been raised: nothing to merge then.
    if (!first || !second || !first->ClaimHolds()) return;
    core::AudioController::PlayNamed(&core::AudioClips::bubbleFuseSound);
    // Reported before the pops, while both bubbles are still in place and the position can be
    // read.
    if (LevelBehavior* field = LevelController::LevelBehavior())
      field->OnBubblesMerged(first.Get(), second.Get(), first->transform().position());
    first->Pop();  // pops its merging partner too
    if (second && second->gameObject().activeInHierarchy()) second->Pop();
  };
  if (move) move->OnComplete(merge);
  core::Tween::EndTweenCaseCollection();
  // Without a move tween no completion would come and the power-up would stay busy, so the merge
  // runs at once. It comes after the collection is closed, which keeps tweens it starts out of
  // that collection.
  if (!move) merge();
  return true;
}

void PUPairBehavior::ResetBehavior() {
  SetIsBusy(false);
  KillActive(tweenCaseCollection_);
  tweenCaseCollection_.reset();
}

// Magnet

void PUMagnetBehavior::Init() { powerUpMagnetSettings_ = dynamic_cast<PUMagnetSettings*>(Settings()); }

bool PUMagnetBehavior::Activate() {
  SetIsBusy(true);
  LevelController::SetAttractionSettings(powerUpMagnetSettings_ ? powerUpMagnetSettings_->GetAttractionSettings()
                                                                : PUMagnetSettings().GetAttractionSettings());
  engine::Handle<PUMagnetBehavior> self(this);
  float duration = powerUpMagnetSettings_ ? powerUpMagnetSettings_->MagnetDuration() : 15.f;
  // Replacing timer_ releases an earlier countdown, and unless someone else still shares it, its
  // destructor kills the pending call before that can end the new effect.
  timer_ = std::make_shared<PUTimer>(duration, [self] {
    if (self) self->End();
  });
  return true;
}

void PUMagnetBehavior::End() {
  // Runs from the timer's own callback. PUTimer has cleared isActive by then, so whoever still
  // holds the pointer from GetTimer sees it over.
  timer_.reset();
  SetIsBusy(false);
  LevelController::ResetAttractionSettings();
}

void PUMagnetBehavior::ResetBehavior() {
  SetIsBusy(false);
  if (timer_) {
    // Others may share the timer, so it is disabled and not merely dropped.
    timer_->Disable();
    timer_.reset();
  }
  LevelController::ResetAttractionSettings();
}

// Bomb volley

void PUBombsBehavior::Init() { bombsSettings_ = dynamic_cast<PUBombsSettings*>(Settings()); }

bool PUBombsBehavior::Activate() {
  SetIsBusy(true);
  int amount = bombsSettings_ ? bombsSettings_->BombsAmount() : 3;
  KillActive(bombDelaysCases_);
  // Sized before the loop because PlaceBomb stores into its slot only if the index exists. A
  // negative amount is raised to 0, as the cast to size_t would turn it into a huge count.
  bombDelaysCases_.assign(static_cast<size_t>(std::max(0, amount)), nullptr);
  usedPositions_.clear();
  engine::Handle<PUBombsBehavior> self(this);
  for (size_t i = 0; i < bombDelaysCases_.size(); ++i) {
    // The first lands at once; its slot then holds its ignition.
    if (i == 0) PlaceBomb(0);
    else
      bombDelaysCases_[i] = core::Tween::DelayedCall(static_cast<float>(i) * BOMB_INTERVAL, [self, i] {
        if (self) self->PlaceBomb(i);
      });
  }
  KillActive(disableTweenCase_);
  // With 3 bombs the drops come at 0, 0.2 and 0.4 s and the ignitions 0.15 s after each. Up to 10
  // bombs ignite within the busy time, the last at 9 * 0.2 + 0.15 = 1.95 s.
  disableTweenCase_ = core::Tween::DelayedCall(BUSY_DURATION, [self] {
    if (self) self->SetIsBusy(false);
  });
  return true;
}

void PUBombsBehavior::PlaceBomb(size_t index) {
  LevelBehavior* field = LevelController::LevelBehavior();
  engine::GameObject* o = field ? field->SpawnPUBomb(usedPositions_) : nullptr;
  // With no field or no bomb spawned this drop is skipped; later ones still try.
  if (!o) return;
  usedPositions_.push_back(o->transform().position());
  engine::Handle<BombBehavior> bomb(o->Get<BombBehavior>());
  // The slot's drop call has already run, so the slot is reused for the ignition and ResetBehavior
  // can cancel either.
  if (index < bombDelaysCases_.size())
    bombDelaysCases_[index] = core::Tween::DelayedCall(IGNITION_DELAY, [bomb] {
      if (bomb && bomb->gameObject().activeInHierarchy()) bomb->ForceExplode(FUSE_MULTIPLIER);
    });
}

// Cancels drops and ignitions still to come but does not remove bombs already placed.
// usedPositions_ is left for the next Activate to clear.
void PUBombsBehavior::ResetBehavior() {
  SetIsBusy(false);
  KillActive(disableTweenCase_);
  KillActive(bombDelaysCases_);
  bombDelaysCases_.clear();
}

}  // namespace game
