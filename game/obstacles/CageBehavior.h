#pragma once
// The wandering cage: a winged creature that flutters about the field, swallows the first free
// bubble that comes within its capture area and carries it off. A hard enough blow from a bubble,
// or a bomb, stuns it: it spits the bubble out towards the blow and stays dazed for a while.
#include "core/tween/TweenCase.h"
#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Particles.h"
#include "engine/scene/Component.h"
#include "game/obstacles/BubbleSpecialEffect.h"
#include "game/obstacles/CageArt.h"

namespace game {

class CageBehavior;

// What a caged bubble wears: it can be neither picked up nor merged, and hears no contacts.
class CageSpecialEffect : public BubbleSpecialEffect {
 public:
  CageSpecialEffect() { effectType = Type::Cage; }
  CageBehavior* GetCageBehavior() const { return cageBehavior_.Get(); }
  void LinkCageBehavior(CageBehavior* cage);

  void OnCreated() override {}
  void OnMerged() override {}
  void OnBubbleCollided(BubbleBehavior*) override {}
  bool IsMergeAllowed() override { return false; }
  // A captive popped or taken off the field leaves the cage empty and free to roam.
  void OnBubbleDisabled() override;
  bool IsDragAllowed() override { return false; }
  bool IsBubbleActive() override { return false; }

 private:
  engine::Handle<CageBehavior> cageBehavior_;
};

class CageBehavior : public engine::Component {
 public:
  static constexpr float STUCK_RESET_TIME = 3;
  static constexpr float kPassThrough = 0.5f;   // the spat-out bubble and the cage ignore each other
  static constexpr float kLaunchGrace = 0.3f;   // a bubble just flicked is not swallowed
  static constexpr float kArrival = 0.2f;       // the capture flight ends this close to the bubble
  static constexpr float kClinkVolume = 0.5f, kClinkPitch = 1.8f;  // the hit sound, small: a weak blow
  // The animation controller's bool "IsStunned" and trigger "Capture".
  static inline const int ANIMATOR_STUN_HASH = engine::Animator::StringToHash("IsStunned");
  static inline const int ANIMATOR_CAPTURE_TRIGGER_HASH = engine::Animator::StringToHash("Capture");
  static inline const char* const kWingEvent = "Wing";

  engine::CircleCollider* cageCollider = nullptr;
  engine::CircleCollider* cageTrigger = nullptr;
  engine::CircleCollider* wingSpan = nullptr;  // solid to walls only
  engine::Animator* cageAnimator = nullptr;
  engine::ParticleSystem* stunParticles = nullptr;
  float strength = 10;
  float launchForce = 6;
  float captureDuration = 0.3f;
  float minVelocity = 0.5f;
  float stunDuration = 2;
  float maxSpeed = 0.6f;
  engine::Handle<CageView> view;

  bool IsBubbleCaptured() const { return isBubbleCaptured_; }
  BubbleBehavior* CapturedBubble() const;
  bool IsCapturing() const { return isCapturing_; }
  bool IsStunned() const { return isStunned_; }
  bool IsMovementActive() const { return isMovementActive_; }
  float TargetAngle() const { return targetAngle_; }
  int RotationDirection() const { return rotationDirection_; }

  // `direction` points from the blow's source towards the cage; the bubble goes back along it.
  void Stun(engine::Vec3 direction);
  void OnWingAnimationCallback();
  void ActivateMovement() { isMovementActive_ = true; }
  void DisableMovement() { isMovementActive_ = false; }
  // Swallows `bubble` if the cage may: empty, not dazed, and the bubble free.
  bool TrySwallow(BubbleBehavior* bubble);
  // The captive went (popped, cleared with the field): the cage lets go of it and roams again.
  void LoseCaptive(BubbleBehavior* bubble);

  void OnContactBegin(const engine::Contact& contact) override;
  void OnContactEnd(const engine::Contact& contact) override;
  void OnOverlapBegin(engine::Collider* other) override;
  void OnOverlapStay(engine::Collider* other) override;
  void OnOverlapEnd(engine::Collider* other) override;

 protected:
  void Awake() override;
  void Start() override { isMovementActive_ = true; }
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void NewHeading();
  void EndStun();

  engine::Body* rb_ = nullptr;
  bool isBubbleCaptured_ = false, isMovementActive_ = false, isCapturing_ = false, isStunned_ = false;
  engine::Handle<BubbleBehavior> capturedBubble_;
  engine::Handle<BubbleBehavior> released_;  // let go while inside the capture area, until it is out
  float targetAngle_ = 0;
  float lastAngleRecalculationTime_ = 0;
  float lastWallTurnTime_ = -1;
  int rotationDirection_ = 0;
  int wallContacts_ = 0, bubbleContacts_ = 0;
  core::TweenHandle stunTweenCase_, collisionTweenCase_, captureTweenCase_;
};

}  // namespace game
