#pragma once
#include <functional>

#include "engine/scene/StaticState.h"
#include "ui/UIController.h"
#include "ui/pages/SimplePage.h"

namespace ui {

// Asks before a level is left with a life at stake.
class UILevelQuitPopUp : public FadingPage, public IPopupWindow {
 public:
  engine::GameObject* lifeWarning = nullptr;  // shown only when leaving costs a life
  bool IsOpened() const override { return canvas && canvas->enabled(); }
  void Dismiss() override { Answer(false); }
  void PlayShowAnimation() override;
  void PlayHideAnimation() override;
  // Answers true (leave) at once when no life is at stake, unless `always`; otherwise when the
  // player chooses.
  static void Show(std::function<void(bool)> answer, bool always = false);
  static void Answer(bool leave);
  static void UnloadStatic() { pending_ = nullptr; }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  static inline std::function<void(bool)> pending_;
};

}  // namespace ui
