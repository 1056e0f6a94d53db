#pragma once
// A page that fades in and out over its own group.
#include "ui/UIAnimations.h"
#include "ui/UIController.h"

namespace ui {

class FadingPage : public UIPage {
 public:
  float fadeDuration = 0.3f;
  void Init() override { fade_ = UIFadeAnimation(&gameObject()); }
  void PlayShowAnimation() override {
    engine::Handle<UIPage> self(this);
    fade_.Show(fadeDuration, 0, false, [self] {
      if (self) UIController::OnPageOpened(self.Get());
    });
  }
  void PlayHideAnimation() override {
    engine::Handle<UIPage> self(this);
    fade_.Hide(fadeDuration, 0, false, [self] {
      if (self) UIController::OnPageClosed(self.Get());
    });
  }

 protected:
  UIFadeAnimation fade_;
};

}  // namespace ui
