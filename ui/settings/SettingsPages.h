#pragma once
// The two settings pages: a panel of setting buttons that slides up from the bottom, over the
// main menu (UISettings) or over a level (UIGameSettings). The panel is as high as the buttons
// that are present.
#include "core/tween/TweenCase.h"
#include "engine/platform/Language.h"
#include "engine/scene/StaticState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetInput.h"
#include "ui/UIPage.h"

namespace ui {

class SettingsPage : public UIPopupPage {
 public:
  static constexpr float HIDDEN_Y = -2000, DURATION = 0.3f;
  engine::Image* backgroundImage = nullptr;
  engine::UIRect* panelRect = nullptr;
  engine::UIRect* contentRect = nullptr;
  engine::Button* closeButton = nullptr;
  engine::Text* title = nullptr;
  engine::UIRect* ContentRect() const { return contentRect; }

  void Init() override;
  void PlayShowAnimation() override;
  void PlayHideAnimation() override;
  // The column's own height plus every child that counts; the panel takes it. Returns it.
  float RecalculatePanelSize();
  void OnCloseButtonClicked();
  void OnBackgroundClicked(const engine::WidgetEvent& e);

 protected:
  // The background's opacity when shown.
  virtual float ShownOpacity() const = 0;
  // Whether the animations run on unscaled time.
  virtual bool Unscaled() const { return false; }
  // Runs after the page reported that it closed.
  virtual void OnClosed() {}
  void OnDestroy() override;
  core::TweenHandle moveCase_, fadeCase_;
};

class UISettings : public SettingsPage {
 public:
  float fadeIntensity = 0.6f;  // taken from the background at set-up
  void Init() override;

 protected:
  float ShownOpacity() const override { return fadeIntensity; }
};

// Over a level. Opened by Escape, a lost focus or the pause key, it is the pause: it says so and
// offers Resume, the game's time stops while it is open and it animates on unscaled time.
// Opened by the HUD's gear it is the settings alone.
class UIGameSettings : public SettingsPage, public IPausePopup {
 public:
  static constexpr float SHOWN_OPACITY = 0.3f;
  static constexpr const char* SETTINGS_TITLE = engine::N_("Settings");
  static constexpr const char* PAUSE_TITLE = engine::N_("Paused");
  engine::GameObject* resumeRow = nullptr;  // shown only as the pause
  engine::Button* resumeButton = nullptr;
  void Init() override;
  void PlayShowAnimation() override;
  // Opens the page as the pause; false when there is no such page.
  static bool ShowAsPause();
  bool PausesGame() const override { return asPause_; }
  bool IsPause() const { return asPause_; }

 protected:
  float ShownOpacity() const override { return SHOWN_OPACITY; }
  bool Unscaled() const override { return asPause_; }
  void OnClosed() override;

 private:
  bool asPause_ = false;
};

}  // namespace ui
