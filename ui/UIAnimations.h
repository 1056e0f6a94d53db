#pragma once
// The fade and pop that pages use to come and go.
#include "core/tween/TweenCase.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace ui {

// Eases a flight; under reduced motion it arrives in the first quarter of its time instead and
// waits there, so it ends (lands, counts, pays) on the frame a full flight would.
void EaseFlight(core::TweenCase* move, core::Ease::Type easing);

class UIFadeAnimation {
 public:
  UIFadeAnimation() = default;
  // Takes the object's group opacity, adding one when missing.
  explicit UIFadeAnimation(engine::GameObject* target);
  explicit UIFadeAnimation(engine::WidgetGroup* group) : group_(group) {}
  void Show(float duration = 0.3f, float delay = 0, bool immediately = false, core::SimpleCallback onCompleted = nullptr);
  void Hide(float duration = 0.3f, float delay = 0, bool immediately = false, core::SimpleCallback onCompleted = nullptr);
  engine::WidgetGroup* group() const { return group_.Get(); }

 private:
  void Run(float from, float to, float duration, float delay, bool immediately, core::SimpleCallback onCompleted);
  engine::Handle<engine::WidgetGroup> group_;
  core::TweenHandle fadeTweenCase_;
};

class UIScaleAnimation {
 public:
  UIScaleAnimation() = default;
  explicit UIScaleAnimation(engine::GameObject* target) : transform_(target) {}
  // The multiplier is the peak between the two legs, not the final size: 1.1 swells a tenth past
  // full size before settling at 1.
  void Show(float scaleMultiplier = 1.1f, float duration = 0.3f, float delay = 0, bool immediately = false,
            core::SimpleCallback onCompleted = nullptr);
  void Hide(float scaleMultiplier = 1.1f, float duration = 0.3f, float delay = 0, bool immediately = false,
            core::SimpleCallback onCompleted = nullptr);
  void Unload();

 private:
  bool Check(const core::SimpleCallback& onCompleted);
  engine::Handle<engine::GameObject> transform_;
  core::TweenHandle scaleTweenCase_;
};

}  // namespace ui
