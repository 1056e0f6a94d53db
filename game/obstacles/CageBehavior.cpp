/*
 * Flies a cage about the field, lets it swallow a bubble and gives the bubble back when the cage
 * is struck. Wing beats push it along targetAngle_, and walls or long contact change that heading.
 * TrySwallow takes a bubble and follows it until the two meet; from then on a hard strike or a
 * bomb calls Stun, which throws the captive out, and EndStun sets the cage flying and hunting
 * again. If the effect comes off in another way, LoseCaptive does the tidying. isBubbleCaptured_
 * holds from the first moment of a capture, isCapturing_ only until the cage arrives.
 */
#include "game/obstacles/CageBehavior.h"

#include <cmath>

#include "core/audio/AudioController.h"
#include "core/tween/Tween.h"
#include "core/tween/TweenCases.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"

namespace game {

using core::TweenExtensions::KillActive;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180;
BubbleBehavior* BubbleOf(engine::Collider* c) {
  if (!c || !c->gameObject().HasTag(PhysicsHelper::TAG_BUBBLE)) return nullptr;
  // The tag is read from the collider's own object, but the bubble component is looked for on the
  // body's object when there is one, as the collider may sit on a child.
  engine::Body* body = c->attachedBody();
  return body ? body->gameObject().Get<BubbleBehavior>() : c->gameObject().Get<BubbleBehavior>();
}
engine::GameObject* FieldObject() {
  LevelBehavior* field = LevelController::LevelBehavior();
  return field ? &field->gameObject() : nullptr;
}
}  // namespace

void CageSpecialEffect::LinkCageBehavior(CageBehavior* cage) { cageBehavior_ = cage; }

void CageSpecialEffect::OnBubbleDisabled() {
  // Told to the cage before the copy is destroyed. LoseCaptive ignores the call when Stun has
  // already let the bubble go.
  if (CageBehavior* cage = cageBehavior_.Get()) cage->LoseCaptive(linkedBubble.Get());
  engine::Destroy(&gameObject());
}

BubbleBehavior* CageBehavior::CapturedBubble() const { return isBubbleCaptured_ ? capturedBubble_.Get() : nullptr; }

void CageBehavior::Awake() {
  if (cageTrigger) cageTrigger->SetEnabled(true);
  if (cageAnimator) {
    cageAnimator->SetBool(ANIMATOR_STUN_HASH, false);
    engine::Handle<CageBehavior> self(this);
    cageAnimator->onEvent = [self](const std::string& name) {
      if (self && name == kWingEvent) self->OnWingAnimationCallback();
    };
  }
  rb_ = gameObject().Get<engine::Body>();
  targetAngle_ = static_cast<float>(engine::Random::Range(0, 360));
}

void CageBehavior::OnWingAnimationCallback() {
  if (!isMovementActive_) return;
  float r = engine::Random::Range(0.f, 10.f);
  // Each beat turns the heading by up to 10 degrees in the current direction: 355 + 8 becomes 3.
  // Turning the other way can leave a negative angle, which sine and cosine take just as well.
  targetAngle_ = std::fmod(targetAngle_ + r * static_cast<float>(rotationDirection_), 360.f);
  if (rb_) rb_->AddForce(Vec2{std::cos(targetAngle_ * kDegToRad), std::sin(targetAngle_ * kDegToRad)} * strength);
}

void CageBehavior::NewHeading() {
  rotationDirection_ = engine::Random::Value() < 0.5f ? 1 : -1;
  // Despite its name this holds the time before which FixedUpdate must not pick another heading,
  // not the time of the last change.
  lastAngleRecalculationTime_ = engine::Time::time() + STUCK_RESET_TIME;
}

void CageBehavior::OnContactBegin(const engine::Contact& c) {
  if (!c.gameObject) return;
  if (c.gameObject->layer() == PhysicsHelper::LAYER_WALL) {
    // Counted before any early return, so that each begin is matched by the decrement in
    // OnContactEnd; FixedUpdate relies on the count to tell whether the cage is touching
    // something.
    ++wallContacts_;
    // A wall built of several pieces can report two contacts from one strike; turning twice
    // would point the cage back into the wall, so one step turns it once.
    if (engine::Time::time() == lastWallTurnTime_) return;
    lastWallTurnTime_ = engine::Time::time();
    // Turns back with up to 60 degrees of scatter: a heading of 90 becomes something from -150 to
    // -30.
    targetAngle_ = targetAngle_ - 180 + static_cast<float>(engine::Random::Range(-60, 60));
    NewHeading();
    return;
  }
  if (c.gameObject->HasTag(PhysicsHelper::TAG_BUBBLE)) ++bubbleContacts_;
  // Only a cage that has finished swallowing can be struck open.
  if (!isBubbleCaptured_ || isCapturing_ || !c.gameObject->HasTag(PhysicsHelper::TAG_BUBBLE)) return;
  engine::GameObject* owner = c.body ? &c.body->gameObject() : c.gameObject;
  auto* striker = owner->Get<BubbleBehavior>();
  if (!striker || !striker->RB()) return;
  if (striker->RB()->velocity().Length() < minVelocity) {
    // Too weak to stun: a clink and a flash say it was heard.
    if (const core::AudioClips* clips = core::AudioController::Clips())
      core::AudioController::PlaySound(clips->cageHitSound, kClinkVolume, kClinkPitch);
    if (CageView* v = view.Get()) v->Flash();
    return;
  }
  // Points from the striker to the cage, with length 1, or zero when they share a position. Stun
  // throws the captive the opposite way, back towards the striker.
  Vec3 d = transform().position() - striker->transform().position();
  float l = d.Length();
  Stun(l < 0.00001f ? Vec3{} : d * (1 / l));
}

void CageBehavior::OnContactEnd(const engine::Contact& c) {
  if (c.gameObject && c.gameObject->layer() == PhysicsHelper::LAYER_WALL && wallContacts_ > 0) --wallContacts_;
  if (c.gameObject && c.gameObject->HasTag(PhysicsHelper::TAG_BUBBLE) && bubbleContacts_ > 0) --bubbleContacts_;
}

void CageBehavior::FixedUpdate() {
  if (rb_) {
    Vec2 v = rb_->velocity();
    // Scaling both parts by the same factor caps the speed and keeps the direction: at twice
    // maxSpeed the velocity is halved.
    if (float speed = v.Length(); speed > maxSpeed) rb_->SetVelocity(v * (maxSpeed / speed));
  }
  // Pressed into a corner, or pressing a bubble there (it cannot push the cage away): a fresh
  // heading every few seconds frees them.
  if (wallContacts_ + bubbleContacts_ <= 0 || engine::Time::time() <= lastAngleRecalculationTime_) return;
  targetAngle_ = static_cast<float>(engine::Random::Range(0, 360));
  NewHeading();
}

void CageBehavior::OnOverlapBegin(engine::Collider* other) { TrySwallow(BubbleOf(other)); }
// Tried again for as long as the bubble stays inside, because one refused on entry, such as one
// still merging or just launched, may be allowed later.
void CageBehavior::OnOverlapStay(engine::Collider* other) { TrySwallow(BubbleOf(other)); }
void CageBehavior::OnOverlapEnd(engine::Collider* other) {
  // Once outside, the freed bubble is fair game again.
  if (BubbleBehavior* b = BubbleOf(other); b && b == released_.Get()) released_.Reset();
}

bool CageBehavior::TrySwallow(BubbleBehavior* b) {
  if (isBubbleCaptured_ || isStunned_ || !b || !b->gameObject().activeInHierarchy() || b->IsMerging() || b->SpecialEffect())
    return false;
  if (b == released_.Get()) return false;
  // The bubble in the player's hand stays theirs, and so does the one they just flicked out of reach:
  // swallowed on the spot, the flick would move nothing and cost a turn.
  if (LevelBehavior* field = LevelController::LevelBehavior(); field && field->SelectedBubble() == b) return false;
  // Nor does it take the last bubble that could be flicked at it: the level would be lost with turns in hand.
  if (LevelBehavior* field = LevelController::LevelBehavior(); field && !field->IsActiveBubbleExists(b)) return false;
  if (b->SecondsSinceLaunch() < kLaunchGrace) return false;
  SpecialEffectTemplate* templ = LevelController::CageSpecialEffect();
  if (!templ || !*templ) return false;
  // Set before the effect is applied, so the cage already counts as full while the bubble reacts
  // to it.
  isCapturing_ = isBubbleCaptured_ = true;
  capturedBubble_ = b;
  if (cageTrigger) cageTrigger->SetEnabled(false);
  // A bubble resting on a wall lies within the wings' reach of it: the flight folds them.
  if (wingSpan) wingSpan->SetEnabled(false);
  // Wing beats add no force while the cage follows its prey; arrival turns them on again.
  isMovementActive_ = false;
  if (auto* effect = dynamic_cast<CageSpecialEffect*>(templ->ApplyEffect(b))) effect->LinkCageBehavior(this);
  if (b->RB()) {
    b->RB()->SetVelocity({0, 0});
    // The captive leaves the simulation until Stun or LoseCaptive puts it back.
    b->RB()->SetSimulated(false);
  }
  if (rb_) rb_->SetVelocity({0, 0});
  core::AudioController::PlayNamed(&core::AudioClips::cageEatSound);
  if (cageAnimator) cageAnimator->SetTrigger(ANIMATOR_CAPTURE_TRIGGER_HASH);
  float distance = (b->transform().position() - transform().position()).Length();
  KillActive(captureTweenCase_);
  // Distance over duration gives the speed: 0.6 units in 0.3 seconds is 2 units per second. The
  // lower bound on the duration prevents a division by zero.
  captureTweenCase_ = core::DoFollow(&gameObject(), &b->gameObject(), distance / std::max(0.01f, captureDuration), kArrival);
  engine::Handle<CageBehavior> self(this);
  engine::Handle<BubbleBehavior> held(b);
  auto arrive = [self, held] {
    if (!self) return;
    // The bubble may have been destroyed or let go during the flight, so it is attached only if it
    // is still held.
    if (held && self->isBubbleCaptured_) held->transform().SetParent(&self->gameObject(), true);
    self->isMovementActive_ = true;
    self->isCapturing_ = false;
    if (self->wingSpan) self->wingSpan->SetEnabled(true);
  };
  if (captureTweenCase_) captureTweenCase_->OnComplete(arrive);
  else arrive();
  return true;
}

void CageBehavior::LoseCaptive(BubbleBehavior* b) {
  // Only the current captive counts; a late call for another bubble must not open the cage.
  if (!isBubbleCaptured_ || !b || capturedBubble_.Get() != b) return;
  isBubbleCaptured_ = isCapturing_ = false;
  capturedBubble_.Reset();
  KillActive(captureTweenCase_);
  if (wingSpan) wingSpan->SetEnabled(true);
  // A pooled bubble must not come back to life inside the cage.
  if (b->transform().parent() == &transform()) b->transform().SetParent(FieldObject(), true);
  if (engine::Body* body = b->RB()) body->SetSimulated(true);
  // Freed in place (a raise): it has to leave the capture area before it can be taken again.
  if (b->gameObject().activeInHierarchy()) released_ = b;
  if (isStunned_) return;
  if (cageTrigger) cageTrigger->SetEnabled(true);
  isMovementActive_ = true;
}

void CageBehavior::Stun(Vec3 direction) {
  BubbleBehavior* b = capturedBubble_.Get();
  // A cage that is empty or still on its way to the bubble cannot be stunned.
  if (!isBubbleCaptured_ || isCapturing_) return;
  isMovementActive_ = false;
  // Cleared before DisableEffect below: that call comes back through LoseCaptive, which would
  // otherwise switch the trigger and the movement on again in the middle of the stun.
  isBubbleCaptured_ = false;
  capturedBubble_.Reset();
  if (b) {
    engine::Collider* bubbleCollider = b->ColliderRef();
    if (cageCollider && bubbleCollider) {
      // The bubble starts out inside the cage's collider, so the two pass through each other for
      // kPassThrough seconds.
      engine::PhysicsWorld::Get().IgnoreCollision(cageCollider, bubbleCollider, true);
      engine::Handle<engine::Collider> a(cageCollider), c(bubbleCollider);
      KillActive(collisionTweenCase_);
      collisionTweenCase_ = core::Tween::DelayedCall(kPassThrough, [a, c] {
        if (a && c && engine::PhysicsWorld::Exists()) engine::PhysicsWorld::Get().IgnoreCollision(a.Get(), c.Get(), false);
      });
    }
    b->transform().SetParent(FieldObject(), true);
    // Moves the captive one unit against the given direction; a zero direction leaves it in place
    // and gives it no impulse.
    b->transform().SetPosition(b->transform().position() - direction);
    b->DisableEffect();
    if (engine::Body* body = b->RB()) {
      body->SetSimulated(true);
      Vec2 away{-direction.x, -direction.y};
      // A body slowed by steady linear damping travels its starting speed divided by that damping,
      // so scaling the impulse by the damping keeps the throw's length about the same at any
      // setting.
      body->AddImpulse(away * (launchForce * body->linearDamping()));
    }
  }
  isStunned_ = true;
  if (cageAnimator) cageAnimator->SetBool(ANIMATOR_STUN_HASH, true);
  core::AudioController::PlayNamed(&core::AudioClips::cageVomitSound);
  core::AudioController::PlayNamed(&core::AudioClips::cageHitSound);
  if (stunParticles) stunParticles->Play();
  KillActive(stunTweenCase_);
  engine::Handle<CageBehavior> self(this);
  stunTweenCase_ = core::Tween::DelayedCall(stunDuration, [self] {
    if (self) self->EndStun();
  });
}

void CageBehavior::EndStun() {
  isStunned_ = false;
  // The trigger has been off since the capture, so nothing could be swallowed during the stun.
  if (cageTrigger) cageTrigger->SetEnabled(true);
  if (cageAnimator) cageAnimator->SetBool(ANIMATOR_STUN_HASH, false);
  if (stunParticles) stunParticles->Stop();
  isMovementActive_ = true;
}

void CageBehavior::OnDisable() {
  if (isBubbleCaptured_) {
    isBubbleCaptured_ = false;
    // The handle is copied because the member is cleared at once, and the captive may be gone by
    // the next frame, when it is moved back to the field.
    engine::Handle<BubbleBehavior> held = capturedBubble_;
    capturedBubble_.Reset();
    core::Tween::NextFrame(
        [held] {
          if (held) held->transform().SetParent(FieldObject(), true);
        },
        0, true);
  }
  KillActive(captureTweenCase_);
  KillActive(stunTweenCase_);
  // Completed and not just killed, so that its callback runs and the cage and the bubble collide
  // again.
  core::TweenExtensions::CompleteActive(collisionTweenCase_);
}

void CageBehavior::OnDestroy() {
  KillActive(captureTweenCase_);
  KillActive(stunTweenCase_);
  core::TweenExtensions::CompleteActive(collisionTweenCase_);
}

}  // namespace game
