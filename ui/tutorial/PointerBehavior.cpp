/*
 * Animates the tutorial's hand and drives the matching practice drag of the trajectory.
 * ActivateTrajectory runs a tween from 0 to 1 that feeds TrajectoryController, while LateUpdate
 * works out the hand's pose afresh from the animator's time. Both take the bubble and the shot
 * direction from the first level's tutorial, and both use duration as the length of the pull.
 */
#include "ui/tutorial/PointerBehavior.h"

#include <algorithm>
#include <cmath>

#include "core/tween/Tween.h"
#include "engine/render/Renderer.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/controls/TrajectoryController.h"
#include "ui/tutorial/FirstLevelTutorial.h"
#include "ui/tutorial/TutorialController.h"

namespace ui {

namespace {

FirstLevelTutorial* Current() {
  return dynamic_cast<FirstLevelTutorial*>(TutorialController::GetTutorial(TutorialID::FirstLevel));
}

// Eases from 0 to 1 with flat ends; the clamp holds a phase at 0 before it starts and at 1 after
// it ends. A t of 0.25 gives 0.15625, and 0.5 gives 0.5.
float Smooth(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

}  // namespace

void PointerBehavior::ActivateTrajectory() {
  core::TweenExtensions::KillActive(dragTweenCase_);
  FirstLevelTutorial* t = Current();
  if (!t || t->IsFinished() || !t->SelectedBubble()) return;
  game::TrajectoryController::BeginTutorialDrag(&t->SelectedBubble()->gameObject(), t->ShotDirection());
  dragTweenCase_ = core::Tween::DoFloat(0, 1, duration, [](float v) { game::TrajectoryController::TutorialDrag(v); });
  if (dragTweenCase_) dragTweenCase_->SetEasing(easing);
}

void PointerBehavior::DisableTrajectory() { game::TrajectoryController::EndTutorialDrag(); }

void PointerBehavior::OnDisable() {
  // The tween calls the controller directly, so it has to stop first or it would go on dragging
  // after the end.
  core::TweenExtensions::KillActive(dragTweenCase_);
  game::TrajectoryController::EndTutorialDrag();
}

// The hand's moves within one cycle: in, press, pull back along the shot's opposite, hold, let go.
void PointerBehavior::LateUpdate() {
  FirstLevelTutorial* t = Current();
  engine::Vec3 shot{0, 1, 0};
  if (game::BubbleBehavior* b = t ? t->SelectedBubble() : nullptr) {
    engine::Vec3 p = b->transform().position(), at = transform().position();
    transform().SetPosition({p.x, p.y, at.z});  // stays on its bubble while the field settles
    shot = t->ShotDirection();
  }
  auto* anim = gameObject().Get<engine::Animator>();
  if (!hand || !anim) return;
  float s = anim->NormalizedTime();
  // Keeps only the fraction of the looping time: 2.25 becomes 0.25 of kCycle.
  s = (s - std::floor(s)) * kCycle;
  float in = Smooth(s / kPress);
  float press = Smooth((s - kPress) / (kPull - kPress));
  float pull = Smooth((s - kPull) / duration);
  float out = Smooth((s - kRelease) / (kGone - kRelease));
  constexpr float kPullDistance = 1.4f, kApproach = 0.5f;
  float approach = (1 - in) * kApproach;
  float back = kPullDistance * pull * (1 - out);
  // With the shot straight up the hand starts at (0.5, -0.5), reaches (0, 0) for the press and (0,
  // -1.4) at full pull; out then takes the pull back to 0 while the picture fades.
  hand->transform().SetLocalPosition({approach - shot.x * back, -approach - shot.y * back, 0});
  float squeeze = 1 - 0.12f * press * (1 - out);
  hand->transform().SetLocalScale({squeeze, squeeze, 1});
  if (!picture_) picture_ = hand->GetInTree<engine::SpriteRenderer>();
  if (picture_) picture_->color.a = in * (1 - out);
}

}  // namespace ui
