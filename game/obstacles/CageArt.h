#pragma once
// The cage's pictures, painted from code: its dark inside behind the captive, golden bars and a
// face in front of it, a pair of wings; and the view that flaps the wings with the animation.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticState.h"

namespace game {

// Flaps the wings by the animation's state: a steady beat in flight, a flurry while swallowing,
// drooping and a wobble while dazed.
class CageView : public engine::Component {
 public:
  engine::Animator* animator = nullptr;
  engine::Handle<engine::GameObject> leftWing, rightWing, body;
  engine::Handle<engine::SpriteRenderer> bars;
  static constexpr float kFlashTime = 0.15f;
  // The bars light up a moment: a blow that was heard but too weak to stun.
  void Flash() { flashLeft_ = kFlashTime; }
  bool IsFlashing() const { return flashLeft_ > 0; }

 protected:
  void LateUpdate() override;

 private:
  float flashLeft_ = 0;
};

class CageArt {
 public:
  static std::shared_ptr<engine::Sprite> Back();
  static std::shared_ptr<engine::Sprite> Front();
  static std::shared_ptr<engine::Sprite> Wing();
  static std::shared_ptr<engine::Texture> Star();
  static engine::AnimatorController Controller(float wingBeat, float captureDuration);
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);
};

}  // namespace game
