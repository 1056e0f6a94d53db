/*
 * Drives fades and pops with tweens, each animation object holding the handle of the one it
 * started. Show and Hide first stop that tween, then either set the end value at once or start a
 * new one. The completion callback also runs on the immediate path and when the target is missing,
 * so a caller's next step isn't left waiting.
 */
#include "ui/UIAnimations.h"

#include "core/tween/TweenCases.h"
#include "core/tween/UITweenCases.h"
#include "engine/platform/Log.h"
#include "engine/platform/Motion.h"

namespace ui {

void EaseFlight(core::TweenCase* move, core::Ease::Type easing) {
  if (!move) return;
  // The curve's keys start with time and value: a 0.8 s flight arrives at 0.2 s and holds its end
  // value for the other 0.6 s.
  if (engine::Motion::Reduced()) move->SetCurveEasing(core::Curve{{{0, 0, 0, 0}, {0.25f, 1, 0, 0}, {1, 1, 0, 0}}});
  else move->SetEasing(easing);
}

using core::TweenExtensions::KillActive;

UIFadeAnimation::UIFadeAnimation(engine::GameObject* target) {
  if (!target) return;
  auto* g = target->Get<engine::WidgetGroup>();
  group_ = g ? g : target->Add<engine::WidgetGroup>();
}

void UIFadeAnimation::Show(float duration, float delay, bool immediately, core::SimpleCallback onCompleted) {
  Run(0, 1, duration, delay, immediately, std::move(onCompleted));
}

void UIFadeAnimation::Hide(float duration, float delay, bool immediately, core::SimpleCallback onCompleted) {
  Run(1, 0, duration, delay, immediately, std::move(onCompleted));
}

void UIFadeAnimation::Run(float from, float to, float duration, float delay, bool immediately,
                          core::SimpleCallback onCompleted) {
  engine::WidgetGroup* g = group_.Get();
  if (!g) {
    engine::Log::Error("[UIFadeAnimation]: The opacity group is missing! Pass it to the constructor.");
    if (onCompleted) onCompleted();
    return;
  }
  // Comes before both paths, or a fade still running would go on writing over the alpha set below.
  KillActive(fadeTweenCase_);
  if (immediately) {
    g->alpha = to;
    if (onCompleted) onCompleted();
    return;
  }
  // Set now rather than by the tween, so the group already stands at its start value while a delay
  // runs.
  g->alpha = from;
  fadeTweenCase_ = core::DOFade(g, to, duration, delay, true);
  if (onCompleted) fadeTweenCase_->OnComplete(std::move(onCompleted));
}

// Runs the callback itself on failure, so Show and Hide need only return.
bool UIScaleAnimation::Check(const core::SimpleCallback& onCompleted) {
  if (transform_) return true;
  engine::Log::Error("[UIScaleAnimation]: The transform to scale is missing! Pass it to the constructor.");
  if (onCompleted) onCompleted();
  return false;
}

void UIScaleAnimation::Show(float mult, float duration, float delay, bool immediately, core::SimpleCallback onCompleted) {
  if (!Check(onCompleted)) return;
  KillActive(scaleTweenCase_);
  engine::GameObject* t = transform_.Get();
  if (immediately) {
    t->transform().SetLocalScale({1, 1, 1});
    if (onCompleted) onCompleted();
    return;
  }
  t->transform().SetLocalScale({0, 0, 0});
  // With the default 1.1 and 0.3 s, the scale goes from 0 to 1.1 in 0.192 s, then settles to 1 in
  // 0.108 s.
  scaleTweenCase_ = core::DOPushScale(t, engine::Vec3{mult, mult, mult}, engine::Vec3{1, 1, 1}, duration * 0.64f,
                                      duration * 0.36f, core::Ease::Type::CubicOut, core::Ease::Type::CubicIn, delay);
  if (onCompleted) scaleTweenCase_->OnComplete(std::move(onCompleted));
}

void UIScaleAnimation::Hide(float mult, float duration, float delay, bool immediately, core::SimpleCallback onCompleted) {
  if (!Check(onCompleted)) return;
  KillActive(scaleTweenCase_);
  engine::GameObject* t = transform_.Get();
  if (immediately) {
    t->transform().SetLocalScale({0, 0, 0});
    if (onCompleted) onCompleted();
    return;
  }
  // Show's split turned round: by default 0.108 s up to 1.1, then 0.192 s down to 0. The scale
  // isn't reset first, so a half-finished Show shrinks from where it stood.
  scaleTweenCase_ = core::DOPushScale(t, engine::Vec3{mult, mult, mult}, engine::Vec3{0, 0, 0}, duration * 0.36f,
                                      duration * 0.64f, core::Ease::Type::CubicOut, core::Ease::Type::CubicIn, delay);
  if (onCompleted) scaleTweenCase_->OnComplete(std::move(onCompleted));
}

void UIScaleAnimation::Unload() { KillActive(scaleTweenCase_); }

}  // namespace ui
