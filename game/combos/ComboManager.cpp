/*
 * Turns merges into chains. A merge raises a counter, restarts the break timer and notes its
 * position; once the counter reaches the start value, a text is shown too. When Update finds the
 * break time over, it looks up the stage for the chain's length, resets the counter and starts the
 * stage's effect. Delayed calls and sequences are collected in running_, so Clear and OnDestroy
 * can end them together. Their callbacks hold Handles because the manager, a bubble or a pooled
 * object may be gone by then. Init has to come first: it makes the pools and subscriptions.
 */
#include "game/combos/ComboManager.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/audio/AudioController.h"
#include "core/haptic/Haptic.h"
#include "core/tween/Tween.h"
#include "core/tween/TweenCases.h"
#include "engine/physics/Physics.h"
#include "game/art/FieldShapes.h"
#include "engine/scene/Time.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"

namespace game {

using engine::GameObject;
using engine::Handle;
using engine::Vec2;
using engine::Vec3;

// Two lerps along the legs, then one between their results. With a at 0, control and b at 10 and t
// at 0.5, the legs give 5 and 10 and the point is 7.5.
Vec3 QuadraticBezier(Vec3 a, Vec3 control, Vec3 b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  Vec3 ac = core::LerpUnclamped(a, control, t), cb = core::LerpUnclamped(control, b, t);
  return core::LerpUnclamped(ac, cb, t);
}

// The database must not be null and must outlive the manager, which keeps only the pointer. Merges
// are heard only if a LevelBehavior sits on the same object.
void ComboManager::Init(const ComboDatabase* database) {
  database_ = database;
  counter_ = 0;
  lastTimeMerged_ = 0;
  if (auto* field = gameObject().Get<LevelBehavior>()) {
    field_ = field;
    Handle<ComboManager> self(this);
    mergeSubscription_ = field->OnMergedBubble.Subscribe([self](BubbleBehavior* b) {
      if (auto* m = self.Get()) m->OnBubblesMerged(b);
    });
  }
  GameObject* home = &gameObject();
  comboTextPool_ = std::make_unique<core::PoolGeneric<ComboText>>(database->comboTextTemplate, "ComboText", home);
  explosionPool_ = std::make_unique<core::Pool>(database->explosionSettings.explosionTemplate, "Explosion", home);
  const auto& nl = database->nextLevelSettings;
  nextLevelInitialPool_ = std::make_unique<core::Pool>(nl.initialParticleTemplate, "NextLevelInitial", home);
  nextLevelProjectilePool_ = std::make_unique<core::Pool>(nl.projectileTemplate, "NextLevelProjectile", home);
  nextLevelHitPool_ = std::make_unique<core::Pool>(nl.hitParticleTemplate, "NextLevelHit", home);
  Handle<ComboManager> self(this);
  turnSubscription_ = LevelController::OnTurnChanged().Subscribe([self] {
    if (auto* m = self.Get()) m->OnTurnChanged();
  });
}

std::array<core::IPool*, 5> ComboManager::AllPools() const {
  return {comboTextPool_.get(), explosionPool_.get(), nextLevelInitialPool_.get(), nextLevelProjectilePool_.get(),
          nextLevelHitPool_.get()};
}

core::IPool* ComboManager::PoolOf(const std::string& name) const {
  for (core::IPool* p : AllPools())
    if (p && p->Name() == name) return p;
  return nullptr;
}

void ComboManager::OnDestroy() {
  if (LevelBehavior* f = field_.Get()) f->OnMergedBubble.Unsubscribe(mergeSubscription_);
  LevelController::OnTurnChanged().Unsubscribe(turnSubscription_);
  core::TweenExtensions::KillActive(running_);
  running_.clear();
  for (core::IPool* p : AllPools())
    if (p) core::PoolManager::DestroyPool(p);
}

void ComboManager::OnBubblesMerged(BubbleBehavior* bubble) {
  if (!database_ || !bubble) return;
  ++counter_;
  // The counter already includes this merge: with a start value of 2, the second merge shows the
  // first text.
  if (counter_ >= database_->startCounter) ShowText(bubble);
  lastTimeMerged_ = engine::Time::time();
  lastBubblePos_ = bubble->transform().position();
}

// A new turn drops an unfinished chain: with the counter at 0, Update starts no effect and invokes
// no OnChainBroken for it.
void ComboManager::OnTurnChanged() {
  counter_ = 0;
  lastTimeMerged_ = 0;
}

void ComboManager::Update() {
  if (!database_ || database_->stages.empty()) return;
  // Idle frames look nothing up: a table without an entry for 0 would otherwise fire for ever.
  if (counter_ == 0 || engine::Time::time() <= lastTimeMerged_ + database_->comboBreakDuration) return;
  // The length is copied because the counter is cleared before the effect starts; a counter left
  // standing would fire the same chain again next frame.
  const int length = counter_;
  ComboStage stage = database_->GetComboStage(length);
  counter_ = 0;
  if (stage.type == ComboType::NextLevel) StartNextLevel(stage.bubblesAmount);
  else if (stage.type == ComboType::Explosion) StartExplosion();
  OnChainBroken.Invoke(length, stage);
}

core::TweenHandle ComboManager::Keep(core::TweenHandle h) {
  std::erase_if(running_, [](const core::TweenHandle& t) { return !core::TweenExtensions::ExistsAndActive(t); });
  if (h) running_.push_back(h);
  return h;
}

GameObject* ComboManager::Take(core::IPool* pool, Vec3 at) {
  GameObject* o = pool ? pool->GetPooledObject() : nullptr;
  if (o) o->transform().SetPosition(at);
  return o;
}

void ComboManager::DeactivateLater(GameObject* o, float seconds) {
  if (!o) return;
  Handle<GameObject> h(o);
  Keep(core::Tween::DelayedCall(seconds, [h] {
    if (GameObject* g = h.Get()) g->SetActive(false);
  }));
}

// Texts

void ComboManager::ShowText(BubbleBehavior* bubble) {
  const ComboDatabase& d = *database_;
  Handle<ComboManager> self(this);
  // Killing the old text's pending step keeps its own hold and shrink from running beside the
  // quick hide started here. Without the flag, old texts play out on their own.
  if (d.shouldHideOnNext) {
    core::TweenExtensions::KillActive(textCase_);
    if (ComboText* old = comboText_.Get()) {
      Handle<ComboText> oldH(old);
      if (auto h = core::DOScale(&old->gameObject(), 0.f, d.hideDuration)) {
        h->SetEasing(d.hideEasing)->OnComplete([oldH] {
          if (ComboText* t = oldH.Get()) t->gameObject().SetActive(false);
        });
        // Kept in running_ but not in textCase_, so the next text does not cut this hide short.
        Keep(h);
      }
    }
  }
  ComboText* text = comboTextPool_ ? comboTextPool_->GetPooledComponent() : nullptr;
  if (!text) return;
  comboText_ = text;
  text->Spawn(d.FormatText(counter_), bubble->transform().position() + d.comboTextOffset);
  // Inside the field's walls at its full size: by a side wall it read "OMBO x5".
  const LevelDatabase* db = LevelController::Database();
  const Level* level = LevelController::Level();
  const LevelShape* shape = db && level ? db->GetShape(level->levelShapeType) : nullptr;
  const FieldOutline field = FieldShapes::Outline(shape ? shape->templ.name : "");
  text->KeepWithin(field.left, field.right, d.scaleCurve.Evaluate(static_cast<float>(counter_)));
  Handle<ComboText> th(text);
  // Each step hands the next to `textCase_` while its text is still the current one.
  auto current = [self, th](const core::TweenHandle& step) {
    ComboManager* m = self.Get();
    if (!m) return;
    // An overtaken text must not replace the current text's step, which is the one the next
    // ShowText kills.
    if (m->comboText_ == th) m->textCase_ = step;
    m->Keep(step);
  };
  auto grow = core::DOScale(&text->gameObject(), d.scaleCurve.Evaluate(static_cast<float>(counter_)), d.showDuration);
  if (!grow) return;
  grow->SetEasing(d.showEasing)->OnComplete([self, th, current] {
    ComboManager* m = self.Get();
    if (!m || !th.Get()) return;
    const ComboDatabase& d = *m->database_;
    // The total time includes growing and shrinking: 1.5 s with 0.3 and 0.2 leaves a hold of 1 s,
    // and 0 if the two exceed the total.
    float hold = std::max(0.f, d.comboTextDuration - d.showDuration - d.hideDuration);
    current(core::Tween::DelayedCall(hold, [self, th, current] {
      ComboManager* m = self.Get();
      ComboText* t = th.Get();
      if (!m || !t) return;
      const ComboDatabase& d = *m->database_;
      auto shrink = core::DOScale(&t->gameObject(), 0.f, d.hideDuration);
      if (!shrink) return;
      shrink->SetEasing(d.hideEasing)->OnComplete([self, th] {
        if (ComboText* t = th.Get()) t->gameObject().SetActive(false);
        if (ComboManager* m = self.Get(); m && m->comboText_ == th) m->comboText_ = nullptr;
      });
      current(shrink);
    }));
  });
  current(grow);
}

// Explosion

void ComboManager::StartExplosion() {
  ExplosionSettings s = database_->explosionSettings;
  Handle<GameObject> blast(Take(explosionPool_.get(), lastBubblePos_ + s.explosionOffset));
  core::AudioController::PlaySound(core::AudioController::Clips() ? core::AudioController::Clips()->bombExplosionSound : nullptr, 0.6f, 1.25f);
  core::Haptic::Play(core::Haptic::HAPTIC_MEDIUM);
  Handle<ComboManager> self(this);
  Keep(core::Tween::DelayedCall(s.explosionInitialDelay, [self, s, blast] {
    ComboManager* m = self.Get();
    if (!m) return;
    std::vector<BubbleExplosionData> records;
    if (LevelBehavior* field = m->field_.Get()) {
      Vec3 centre = m->lastBubblePos_;
      for (BubbleBehavior* b : field->GetBubbles()) {
        Vec3 p = b->transform().position();
        float dist = (p - centre).Length();
        // With a radius of 0 no bubble passes, which keeps the division below from dividing by 0.
        if (!(dist < s.explosionRadius)) continue;
        float u = dist / s.explosionRadius;
        Vec2 dir{p.x - centre.x, p.y - centre.y};
        float len = dir.Length();
        // A bubble right at the centre has no direction, so it gets no push instead of a division
        // by 0.
        dir = len < 1e-5f ? Vec2{} : dir * (1 / len);
        records.push_back({b, s.explosionDistDelayCurve.Evaluate(u), dir * (s.explosionForce * s.explosionDistForceCurve.Evaluate(u))});
      }
    }
    // Largest delay first; delays within 1e-5 keep their field order.
    for (size_t i = 1; i < records.size(); ++i)
      for (size_t j = i; j > 0 && records[j].delay > records[j - 1].delay + 1e-5f; --j) std::swap(records[j], records[j - 1]);
    // The impulses all go out in this one frame; the delays set only their order and, through the
    // smallest, how long the blast stays visible.
    for (auto& r : records)
      if (BubbleBehavior* b = r.bubble.Get(); b && b->RB()) b->RB()->AddImpulse(r.force);
    // Sorted downwards, the last record has the smallest delay. A duration of 1, an initial delay
    // of 0.2 and delays of 0.3 and 0.1 leave 0.7 s.
    float smallest = records.empty() ? 0.f : records.back().delay;
    float rest = std::max(0.f, s.explosionDuration - s.explosionInitialDelay - smallest);
    m->Keep(core::Tween::DelayedCall(rest, [blast] {
      if (GameObject* g = blast.Get()) g->SetActive(false);
    }));
  }));
}

// NextLevel

void ComboManager::StartNextLevel(int amount) {
  NextLevelSettings s = database_->nextLevelSettings;
  Vec3 from = lastBubblePos_ + s.initialParticleOffset;
  GameObject* launch = Take(nextLevelInitialPool_.get(), from);
  DeactivateLater(launch, s.initialParticleDuraion);
  Handle<GameObject> launchH(launch);
  Handle<ComboManager> self(this);
  Keep(core::Tween::DelayedCall(s.projectileStartDelay, [self, s, amount, from, launchH]() mutable {
    ComboManager* m = self.Get();
    LevelBehavior* field = m ? m->field_.Get() : nullptr;
    if (!field) return;
    if (GameObject* l = launchH.Get()) from = l->transform().position();
    auto records = std::make_shared<std::vector<ProjectileBubbleData>>();
    const auto& list = field->GetBubbles();
    size_t count = std::min(list.size(), static_cast<size_t>(std::max(0, amount)));
    for (size_t i = 0; i < count; ++i) {
      BubbleBehavior* b = list[i];
      // A bubble at the last stage cannot be raised, so it uses up no projectile. With an amount
      // of 2 and only the first bubble at the last stage, the count becomes 3 and the second and
      // third are targeted.
      if (LevelController::IsLastStage(b->Data())) {
        ++amount;  // the next bubble in the list takes its place
        count = std::min(list.size(), static_cast<size_t>(amount));
        continue;
      }
      GameObject* p = m->Take(m->nextLevelProjectilePool_.get(), from);
      if (!p) continue;
      Vec3 to = b->transform().position();
      // Measured at the start's depth, which the flight keeps: 6 units at speed 12 take 0.5 s. The
      // time stays fixed even if the bubble moves.
      float dist = (Vec3{to.x, to.y, from.z} - from).Length();
      records->push_back({p, b, from, dist / s.projectileSpeed});
    }
    if (!records->empty()) m->FlyProjectiles(records);
  }));
}

void ComboManager::FlyProjectiles(std::shared_ptr<std::vector<ProjectileBubbleData>> records) {
  Handle<ComboManager> self(this);
  auto elapsed = std::make_shared<float>(0.f);
  Keep(core::Tween::InvokeSequence([self, records, elapsed] {
    ComboManager* m = self.Get();
    if (!m) return false;
    *elapsed += engine::Time::deltaTime();
    const NextLevelSettings& s = m->database_->nextLevelSettings;
    // The index advances only past a projectile still flying, since erasing moves the next record
    // into the current place.
    for (size_t i = 0; i < records->size();) {
      ProjectileBubbleData& r = (*records)[i];
      BubbleBehavior* b = r.bubble.Get();
      GameObject* p = r.projectile.Get();
      // The target is gone or being merged, so the projectile vanishes without a hit or a raise.
      if (!b || !b->gameObject().activeInHierarchy() || b->IsMerging() || !p) {
        if (p) p->SetActive(false);
        records->erase(records->begin() + static_cast<long>(i));
        continue;
      }
      float c = r.duration > 0 ? *elapsed / r.duration : 1.f;
      Vec3 target = b->transform().position();
      if (c >= 1) {
        p->SetActive(false);
        // After the erase, r no longer refers to this projectile's record; p, b and target are
        // separate copies and can still be used below.
        records->erase(records->begin() + static_cast<long>(i));
        m->DeactivateLater(m->Take(m->nextLevelHitPool_.get(), target + s.hitParticleOffset), s.hitParticleDuraion);
        // Checked again on arrival, because the bubble may have reached the last stage during the
        // flight.
        if (!LevelController::IsLastStage(b->Data())) {
          Handle<BubbleBehavior> bh(b);
          Handle<LevelBehavior> fh = m->field_;
          b->SwapData(LevelController::IncrementData(b->Data()), [bh, fh] {
            BubbleBehavior* raised = bh.Get();
            LevelBehavior* field = fh.Get();
            if (raised && field && raised->gameObject().activeInHierarchy()) field->CheckRequirements(raised);
          });
        }
        const auto* clips = core::AudioController::Clips();
        core::AudioController::PlaySound(clips ? clips->requirementMetSound : nullptr, 0.45f, 1.5f);
        core::Haptic::Play(core::Haptic::HAPTIC_LIGHT);
        continue;
      }
      float depth = r.startPos.z;
      Vec3 end{target.x, target.y, depth};
      // The control point is the upper right corner of the box around start and target, so the
      // path bows that way. From (0, 2) to (4, 0) it is (4, 2), and halfway the projectile is at
      // (3, 1.5), not (2, 1).
      Vec3 control{std::max(r.startPos.x, target.x), std::max(r.startPos.y, target.y), depth};
      p->transform().SetPosition(QuadraticBezier(r.startPos, control, end, c));
      ++i;
    }
    return !records->empty();
  }));
}

void ComboManager::Clear() {
  // Tweens go first: a sequence still running could act on objects already returned.
  core::TweenExtensions::KillActive(running_);
  running_.clear();
  textCase_ = nullptr;
  comboText_ = nullptr;
  counter_ = 0;
  lastTimeMerged_ = 0;
  for (core::IPool* p : AllPools())
    if (p) p->ReturnToPoolEverything(false);
  // A text killed while growing keeps its size, and ShowText sets no start scale, so the texts are
  // put back to 0 here.
  if (comboTextPool_)
    for (auto& t : comboTextPool_->PooledObjects())
      if (ComboText* c = t.Get()) c->transform().SetLocalScale({0, 0, 0});
}

}  // namespace game
