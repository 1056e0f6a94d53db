#pragma once
// Crate: the bubble is boxed, heavier and out of the player's reach; bubbles that strike it
// wear it down, and when it breaks it releases `dropBubbles` bubbles from the level's queue.
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/obstacles/BubbleSpecialEffect.h"

namespace game {

class CrateSpecialEffect : public BubbleSpecialEffect {
 public:
  engine::Handle<engine::GameObject> graphicsObject;
  engine::SpriteRenderer* crateSpriteView = nullptr;
  engine::Material physicMaterial{0.3f, 0.2f};
  float mass = 1;
  float linearDrag = 0.4f;
  std::string crackParticleName;
  bool useVelocity = false;
  float minVelocity = 0;
  int dropBubbles = 3;
  float dropForce = 2;
  int health = 1;
  // Pictures by remaining health: index h - 1 shows h hits left.
  std::vector<std::shared_ptr<engine::Sprite>> crackSprites;
  // The last bolt of a crate that was hit: only a hit splits the boards, not a crate made weak.
  std::shared_ptr<engine::Sprite> splitSprite;

  CrateSpecialEffect() { effectType = Type::Crate; }
  int Health() const { return health; }
  void SetHealth(int value) { health = value; }
  int CurrentHealth() const { return currentHealth_; }

  void OnCreated() override;
  void OnMerged() override { DisableEffect(); }
  void OnBubbleCollided(BubbleBehavior* other) override;
  bool IsMergeAllowed() override { return false; }
  void OnBubbleDisabled() override;
  bool IsDragAllowed() override { return true; }
  bool IsBubbleActive() override { return false; }

  void Hit();

 private:
  void UpdateSprite();

  int currentHealth_ = 0;
  engine::Material tempPhysicMaterial_;
  float tempMass_ = 1, tempLinearDrag_ = 0.4f;
};

}  // namespace game
