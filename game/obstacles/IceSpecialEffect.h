#pragma once
// Ice: the bubble is frozen in place and cannot be picked up or merged until other bubbles have
// struck it `health` times. Ice never cracks ice.
#include <memory>
#include <string>
#include <vector>

#include "core/tween/TweenCase.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "game/obstacles/BubbleSpecialEffect.h"

namespace game {

class IceSpecialEffect : public BubbleSpecialEffect {
 public:
  engine::Handle<engine::GameObject> graphicsObject;
  engine::SpriteRenderer* iceSpriteView = nullptr;
  std::string crackParticleName;
  bool useVelocity = false;
  float minVelocity = 0;  // world units per second; a strike at exactly this speed counts
  int health = 1;
  // Pictures by remaining health: index h - 1 shows h hits left; the last is the fresh ice.
  std::vector<std::shared_ptr<engine::Sprite>> crackSprites;

  IceSpecialEffect() { effectType = Type::Ice; }
  int Health() const { return health; }
  void SetHealth(int value) { health = value; }
  int CurrentHealth() const { return currentHealth_; }
  bool IsIceActive() const { return isIceActive_; }

  void OnCreated() override;
  void OnMerged() override { DisableEffect(); }
  void OnBubbleCollided(BubbleBehavior* other) override;
  bool IsMergeAllowed() override { return !isIceActive_; }
  void OnBubbleDisabled() override;
  bool IsDragAllowed() override { return false; }
  bool IsBubbleActive() override { return !isIceActive_; }

  // One hit point off, from a strike or a blast.
  void Hit();
  // The ice zone's freeze: the picture fades in over 0.4 s.
  void PlayFadeAnimation();
  // The ice zone's throw: an impulse, a slide that slows to rest over `delay` s, then kinematic.
  void LaunchAndDisablePhysics(engine::Vec2 force, float delay);

 private:
  void ShowSprite(int index);

  int currentHealth_ = 0;
  bool isIceActive_ = false;
  core::TweenHandle kinematicTweenCase_;
};

}  // namespace game
