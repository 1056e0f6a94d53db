#pragma once
// The hand of the tutorial: rests on the chosen bubble and, at moments of its animation, pulls
// back to show the aiming display of an upward shot.
#include "core/tween/Ease.h"
#include "core/tween/TweenCase.h"
#include "engine/anim/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace ui {

class PointerBehavior : public engine::Component {
 public:
  float duration = 0.3f;
  core::Ease::Type easing = core::Ease::Type::QuadOut;
  engine::GameObject* hand = nullptr;  // the picture, moved within each cycle

  void ActivateTrajectory();
  void DisableTrajectory();

  // The moments of the "Default" cycle, in seconds.
  static constexpr float kCycle = 2.6f, kPress = 0.35f, kPull = 0.55f, kRelease = 1.75f, kGone = 2.1f;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  core::TweenHandle dragTweenCase_;
  engine::SpriteRenderer* picture_ = nullptr;  // under `hand`, faded in and out
};

}  // namespace ui
