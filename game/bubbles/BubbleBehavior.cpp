/*
 * Runs a bubble's life on the field: Init readies it, Launch shoots it, and contacts or the
 * attraction trigger bring it to its like. A merge links two bubbles through isMerging_ and
 * mergingPartner_, lets the graphics play, then checks the link again before the field is told and
 * both pop. An attached special effect can change whether the bubble is active or may merge.
 * Bubbles are reused, so state is reset on the way in, and delayed callbacks hold handles instead
 * of bare pointers.
 */
#include "game/bubbles/BubbleBehavior.h"

#include <cmath>

#include "core/audio/AudioController.h"
#include "core/haptic/Haptic.h"
#include "core/particles/ParticlesController.h"
#include "core/tween/Ease.h"
#include "core/tween/TweenCases.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/bubbles/BubbleGraphicsBehavior.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/controls/ControlsData.h"
#include "game/controls/TrajectoryController.h"
#include "game/obstacles/BubbleSpecialEffect.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"
#include "game/flow/GameController.h"
#include "game/flow/Screens.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
Vec2 XY(Vec3 v) { return {v.x, v.y}; }
}  // namespace

BubbleSpecialEffect* BubbleBehavior::SpecialEffect() const { return bubbleSpecialEffect_.Get(); }

void BubbleBehavior::Awake() { rb_ = gameObject().Get<engine::Body>(); }

void BubbleBehavior::OnDisable() {
  DisableEffect();
  // A raise of a bubble that left the field never lands on the bubble the pool hands out next.
  if (isSwapping_) core::TweenExtensions::KillActive(scaleTween_);
  // CanBeMerge refuses while this is set, so it must not outlast the tween that would have cleared
  // it.
  isSwapping_ = false;
}

// Clears whatever an earlier use left behind. The old effect goes first, so it is told of its end
// before the data changes.
void BubbleBehavior::Init(const BubbleData& data, bool quickAppearance, Vec2 startVelocity) {
  DisableEffect();
  data_ = data;
  if (rb_) {
    rb_->SetBodyType(engine::BodyType::Dynamic);
    // Only 35% of the given speed is kept: (10, 0) starts the bubble at (3.5, 0).
    rb_->SetVelocity(startVelocity * 0.35f);
  }
  if (colliderRef) {
    colliderRef->SetEnabled(true);
    colliderRef->gameObject().SetLayer(PhysicsHelper::LAYER_BUBBLE);
  }
  OnAttractionSettingsChanged(LevelController::ActiveAttractionSettings());
  if (startVelocity.SqrLength() >= 1e-10f)
    if (auto c = core::ParticlesController::PlayParticle("Fizzloom")) c->SetPosition(transform().position());
  if (graphics) graphics->SetData(data);
  // An earlier scale tween still running would fight the growth from zero that starts here.
  core::TweenExtensions::KillActive(scaleTween_);
  transform().SetLocalScale({0, 0, 0});
  scaleTween_ = core::DOScale(&gameObject(), bubbleSize, quickAppearance ? 0.15f : 0.5f);
  if (scaleTween_) scaleTween_->SetCustomEasing(core::Ease::GetCustomEasingFunction("BackOutLight"));
  // The name is more than a label: OnOverlapStay pulls together only bubbles whose names are
  // equal.
  gameObject().SetName(data.icon ? data.icon->name : std::string(BranchName(data.branch)) + "/" + std::to_string(data.stageId));
  isMerging_ = isSwapping_ = false;
  isMagnetActive_ = true;
  launchedAt_ = kNeverLaunched;
  mergingPartner_.Reset();
  EnablePhysics();
}

// With the default range of 1.5, the trigger's radius becomes 3 and its stay reach 1.5.
void BubbleBehavior::OnAttractionSettingsChanged(const AttractionSettings& s) {
  attraction_ = s;
  if (!attractionTrigger) return;
  attractionTrigger->gameObject().SetActive(s.AttractionEnabled);
  attractionTrigger->SetRadius(s.MaxAtrDistance * 2);
  // The pull acts within MaxAtrDistance of centres: farther stays would do nothing.
  attractionTrigger->SetStayReach(s.MaxAtrDistance);
}

// The bubble flies away from startPosition: at (0, 0) with a start of (0, -2) the direction is (0,
// 1). The curve is read at the force's share of the maximum and scales the impulse; without
// controls data the factor is 1.
void BubbleBehavior::Launch(Vec3 startPosition) {
  Vec2 d = XY(transform().position()) - XY(startPosition);
  float e = d.Length();
  const ControlsData* controls = ControlsData::Instance();
  const BubblesPhysicsData* physics = BubblesPhysicsData::Instance();
  float fMax = physics ? physics->ForceMax() : 1.f;
  float F = LaunchForce(e);
  float k = controls && fMax > 0 ? controls->ControlsCurve().Evaluate(F / fMax) : 1.f;
  // A start on the bubble's centre has no direction, so the impulse becomes zero instead of
  // dividing by zero.
  Vec2 dir = e > 1e-5f ? d / e : Vec2{};
  if (rb_) rb_->AddImpulse(dir * (F * k * forceMult));
  if (graphics) graphics->SetTargetSquish(dir, 0);
  launchedAt_ = engine::Time::time();
}

float BubbleBehavior::SecondsSinceLaunch() const { return engine::Time::time() - launchedAt_; }

// Uses the same direction as Launch, so the squish shows where the shot will go. Bubbles with an
// effect are left alone.
void BubbleBehavior::SetTargetSquish(Vec3 touchWorldPos) {
  if (SpecialEffect() || !graphics) return;
  Vec2 d = XY(transform().position()) - XY(touchWorldPos);
  graphics->SetTargetSquish(d.Length() > 1e-5f ? d / d.Length() : Vec2{}, AimStrength(d.Length()));
}

bool BubbleBehavior::IsActive() const {
  BubbleSpecialEffect* e = SpecialEffect();
  return !e || e->IsBubbleActive();
}

// For a bubble without an effect, isMerging_ keeps a third like bubble from joining a pair already
// claimed. With an effect, the effect's answer decides instead.
bool BubbleBehavior::CanBeMerge() const {
  if (!gameObject().activeInHierarchy() || isSwapping_) return false;
  if (BubbleSpecialEffect* e = SpecialEffect()) return e->IsMergeAllowed();
  return !isMerging_;
}

// Marks this side only. The partner needs its own call before ClaimHolds can be true, and physics
// and graphics are untouched.
void BubbleBehavior::StartMergin(BubbleBehavior* partner) {
  isMerging_ = true;
  mergingPartner_ = partner;
}

void BubbleBehavior::PlayHit() { core::AudioController::PlayNamed(&core::AudioClips::bubbleHitSound); }

void BubbleBehavior::OnContactBegin(const engine::Contact& c) {
  engine::GameObject* otherObj = c.gameObject;
  auto squishAtContact = [&] {
    if (graphics && !c.contacts.empty()) graphics->Squish(c.contacts.front());
  };
  if (otherObj && otherObj->HasTag(PhysicsHelper::TAG_BUBBLE)) {
    BubbleBehavior* other = otherObj->Get<BubbleBehavior>();
    if (!other) return;
    // The effect hears of the touch before the merge test, so a change it makes can affect the
    // answer.
    if (BubbleSpecialEffect* e = SpecialEffect()) e->OnBubbleCollided(other);
    if (CanBeMerge() && other->CanBeMerge() && Compare(other)) {
      StartMerge(other);
      return;
    }
    BubbleSpecialEffect* oe = other->SpecialEffect();
    // Against another bubble, a squish is shown only if that one carries an effect other than a
    // cage; otherwise the hit is just heard.
    if (isMerging_ || !oe || oe->EffectType() == BubbleSpecialEffect::Type::Cage) {
      PlayHit();
      return;
    }
    squishAtContact();
    PlayHit();
    return;
  }
  if (!isMerging_) squishAtContact();
  PlayHit();
}

void BubbleBehavior::StartMerge(BubbleBehavior* b) {
  b->isMerging_ = true;
  mergingPartner_ = b;
  isMerging_ = true;
  b->mergingPartner_ = this;
  // Both velocities are read before the partner is stopped. This bubble carries on with their
  // average: (4, 0) and (0, 2) give (2, 1).
  Vec2 va = rb_ ? rb_->velocity() : Vec2{}, vb = b->rb_ ? b->rb_->velocity() : Vec2{};
  if (b->rb_) b->rb_->SetVelocity({0, 0});
  b->DisablePhysics();
  if (rb_) rb_->SetVelocity((va + vb) * 0.5f);
  // The partner gets no callback, so the merge is completed once, by this bubble.
  if (b->graphics) b->graphics->DoMerge(&gameObject(), nullptr);
  engine::Handle<BubbleBehavior> self(this);
  if (graphics)
    graphics->DoMerge(&b->gameObject(), [self] {
      if (self) self->OnMergeCompleted();
    });
  TrajectoryController::OnBubblePoped(b);
  TrajectoryController::OnBubblePoped(this);
  PlayHit();
}

// Both sides must still point at each other. A partner that was reused has had its link reset by
// Init, so an old claim on it fails here.
bool BubbleBehavior::ClaimHolds() const {
  const BubbleBehavior* b = mergingPartner_.Get();
  return isMerging_ && b && b != this && b->isMerging_ && b->mergingPartner_.Get() == this && b->gameObject().activeInHierarchy();
}

// Undoes this side only, since the former partner may already be in other use.
void BubbleBehavior::ReleaseClaim() {
  if (graphics) graphics->AbortMerge();
  isMerging_ = false;
  mergingPartner_.Reset();
  EnablePhysics();
  if (colliderRef) colliderRef->gameObject().SetLayer(PhysicsHelper::LAYER_BUBBLE);
  gameObject().SetLayer(PhysicsHelper::LAYER_BUBBLE);
}

void BubbleBehavior::OnMergeCompleted() {
  // The partner was raised, caged or taken meanwhile: there is nothing to merge with.
  if (!ClaimHolds()) {
    ReleaseClaim();
    return;
  }
  BubbleBehavior* b = mergingPartner_.Get();
  core::Haptic::Play(core::Haptic::HAPTIC_LIGHT);
  core::AudioController::PlayNamed(&core::AudioClips::bubbleFuseSound);
  // The field is told before the pops, while both bubbles are still in play.
  if (auto* field = LevelController::LevelBehavior()) field->OnBubblesMerged(this, b, transform().position());
  engine::Handle<BubbleBehavior> self(this), other(b);
  if (b) b->Pop();
  if (self) Pop();
  for (BubbleBehavior* x : {self.Get(), other.Get()}) {
    if (!x) continue;
    if (x->colliderRef) x->colliderRef->gameObject().SetLayer(PhysicsHelper::LAYER_BUBBLE);
    x->gameObject().SetLayer(PhysicsHelper::LAYER_BUBBLE);
    x->mergingPartner_.Reset();
    x->isMerging_ = false;
  }
}

// Popping a bubble in mid-merge takes its partner along.
void BubbleBehavior::Pop() {
  if (isMerging_) {
    if (graphics) graphics->AbortMerge();
    if (colliderRef) colliderRef->gameObject().SetLayer(PhysicsHelper::LAYER_BUBBLE);
    isMerging_ = false;
    if (colliderRef) colliderRef->SetEnabled(true);
    if (BubbleBehavior* partner = mergingPartner_.Get()) {
      // Both links are cut before the partner pops, or the two would pop each other without end.
      mergingPartner_.Reset();
      partner->mergingPartner_.Reset();
      partner->Pop();
    }
  }
  gameObject().SetActive(false);
  if (BubbleSpecialEffect* e = SpecialEffect()) e->OnMerged();
  if (auto* field = LevelController::LevelBehavior()) field->RemoveBubble(this);
  TrajectoryController::OnBubblePoped(this);
  core::AudioController::PlayNamed(&core::AudioClips::bubblePopSound);
}

// The body keeps its velocity, which is why StartMerge stops the partner separately.
void BubbleBehavior::DisablePhysics() {
  if (colliderRef) colliderRef->SetEnabled(false);
  if (attractionTrigger) attractionTrigger->SetEnabled(false);
}

void BubbleBehavior::EnablePhysics() {
  if (colliderRef) colliderRef->SetEnabled(true);
  if (attractionTrigger) attractionTrigger->SetEnabled(true);
}

// A bubble carries one effect at a time, so the old one is ended first. Null just removes it, and
// the level is notified all the same.
void BubbleBehavior::ApplyEffect(BubbleSpecialEffect* effect) {
  DisableEffect();
  bubbleSpecialEffect_ = effect;
  if (effect) effect->OnCreated();
  if (LevelBehavior* field = LevelController::LevelBehavior()) field->IdleHint().Forget(this);
  LevelController::OnSpecialEffectAdded();
}

void BubbleBehavior::DisableEffect() {
  BubbleSpecialEffect* e = SpecialEffect();
  if (!e) return;
  // Called while the effect is still attached. After the reset a repeated call does nothing, so
  // Init and OnDisable can both come here.
  e->OnBubbleDisabled();
  bubbleSpecialEffect_.Reset();
}

// Scales to 1 over 0.15 seconds, then runs Init with the new data; merging is barred meanwhile.
// Init receives the current velocity and keeps 35% of it, so (2, 0) becomes (0.7, 0). If no tween
// is created, the data stays and onComplete is not called.
void BubbleBehavior::SwapData(const BubbleData& data, core::SimpleCallback onComplete) {
  core::TweenExtensions::KillActive(scaleTween_);
  engine::Handle<BubbleBehavior> self(this);
  scaleTween_ = core::DOScale(&gameObject(), 1.f, 0.15f);
  if (!scaleTween_) return;
  isSwapping_ = true;
  scaleTween_->OnComplete([self, data, onComplete] {
    BubbleBehavior* b = self.Get();
    if (!b) return;
    b->isSwapping_ = false;
    b->Init(data, true, b->rb_ ? b->rb_->velocity() : Vec2{});
    if (onComplete) onComplete();
  });
}

void BubbleBehavior::OnRequirementMet(RequirementBehavior* requirement, RequirementCallback completeRequirement) {
  Pop();
  // Captures the callback but not the bubble, which may be in other use when the flight ends.
  // Without screens it runs at once, so the requirement is still completed.
  auto done = [completeRequirement] {
    if (completeRequirement) completeRequirement(true);
  };
  if (Screens* s = GameController::Screens()) s->FlyToRecipe(transform().position(), data_.icon, requirement, done);
  else done();
}

void BubbleBehavior::SetTeleport(TeleportBehavior* teleport) {
  if (graphics) graphics->SetTeleport(teleport);
}

void BubbleBehavior::OnOverlapStay(engine::Collider* c) {
  if (!isMagnetActive_ || isMerging_ || !c) return;
  engine::GameObject& co = c->gameObject();
  if (co.layer() != PhysicsHelper::LAYER_MAGNET) return;
  engine::GameObject* parent = co.parent();
  BubbleBehavior* b = parent ? parent->Get<BubbleBehavior>() : nullptr;
  if (!b || b == this || gameObject().name() != b->gameObject().name()) return;
  const AttractionSettings& s = LevelController::ActiveAttractionSettings();
  Vec2 here = XY(transform().position()), there = XY(b->transform().position());
  float dist = (there - here).Length();
  if (s.MaxAtrDistance < dist || !b->isMagnetActive_) return;
  // The force grows as the bubbles near: with a range of 1.5 and a distance of 0.5 the factor is 1
  // / 1.5, two thirds of the way from the edge force to the full one.
  float f = s.MinMaxAttractionForce.Lerp(s.MaxAtrDistance > 0 ? (s.MaxAtrDistance - dist) / s.MaxAtrDistance : 1.f);
  Vec2 dir = dist > 1e-5f ? (there - here) / dist : Vec2{};
  // Scaled by the frame time so the pull does not depend on frame rate. The two impulses are
  // opposite and equal, so neither bubble is favoured.
  float impulse = f * engine::Time::deltaTime();
  if (rb_) rb_->AddImpulse(dir * impulse);
  if (b->rb_) b->rb_->AddImpulse(dir * -impulse);
}

}  // namespace game
