#pragma once
// The buttons of the settings pages: sound, music and vibration switches, links to outside
// pages, and leaving the level. The groups mark rows the panel counts as one.
#include <string>
#include <vector>

#include "core/audio/AudioController.h"
#include "core/tween/TweenCase.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace ui {

// A row of buttons in the column; it counts while one of its own children is active.
class SettingsElementsGroup : public engine::Component {
 public:
  bool IsGroupActive() const;
};

class SettingsButtonBase : public engine::Component {
 public:
  engine::UIRect* Rect() const { return rect_; }
  engine::Button* Button() const { return button_; }
  bool IsSelected() const { return isSelected_; }

  virtual void Init() = 0;
  virtual void OnClick() = 0;
  virtual void Select() { isSelected_ = true; }
  virtual void Deselect() { isSelected_ = false; }

 protected:
  // Takes the rectangle and the button, hooks the tap, then starts deselected.
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::UIRect* rect_ = nullptr;
  engine::Button* button_ = nullptr;
  bool isSelected_ = false;
  int clickListener_ = 0;
};

// The pictures and the selection highlight the two switches share.
class SettingsToggleBase : public SettingsButtonBase {
 public:
  engine::Image* imageRef = nullptr;
  engine::Image* selectionImage = nullptr;
  std::shared_ptr<engine::Sprite> activeSprite, disableSprite;
  bool isActive = true;
  bool IsActive() const { return isActive; }
  // Reads the switch's state again and redraws it.
  virtual void Refresh() = 0;
  void Select() override;
  void Deselect() override;

 protected:
  void Redraw();
  void OnDestroy() override;
  core::TweenHandle selectionFadeCase;
};

class SettingsSoundToggleButton : public SettingsToggleBase {
 public:
  bool universal = false;  // governs every audio type
  core::AudioType type = core::AudioType::Sound;
  std::vector<core::AudioType> availableAudioTypes;
  // Whether its type, or with `universal` every type, is at full volume.
  bool GetState() const;
  void Refresh() override;
  void Init() override;
  void OnClick() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int volumeSubscription_ = 0;
};

// A switch over a stored preference that is on at 1 (the aim guide, reduced motion); off by default.
class SettingsPreferenceToggleButton : public SettingsToggleBase {
 public:
  std::string key;
  void Init() override {}
  void OnClick() override;
  void Refresh() override;

 protected:
  void OnEnable() override { Refresh(); }
};

class SettingsHapticToggleButton : public SettingsToggleBase {
 public:
  void Init() override {}
  void OnClick() override;
  void Refresh() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int stateSubscription_ = 0;
};

// The language of the texts: a tap takes the next one the game has, shows its name and keeps the
// choice in the preferences.
class SettingsLanguageButton : public SettingsButtonBase {
 public:
  engine::Text* valueText = nullptr;  // the language's own name, at the row's right
  void Init() override { Refresh(); }
  void OnClick() override;
  void Refresh();
};

// Opens an outside page in the browser; only http(s) addresses are ever opened.
class SettingsLinkButton : public SettingsButtonBase {
 public:
  std::string url;
  void Init() override {}
  void OnClick() override;
};

// The address comes from the monetization settings; without one the button hides itself.
class SettingsPrivacyButton : public SettingsButtonBase {
 public:
  std::string url;
  void Init() override;
  void OnClick() override;
  void Select() override;
  void Deselect() override;
};

class SettingsTermsButton : public SettingsPrivacyButton {
 public:
  void Init() override;
};

// Leaves the level through the game page, which asks when a life is at stake.
class SettingsExitButton : public SettingsButtonBase {
 public:
  void Init() override {}
  void OnClick() override;
  void Select() override;
  void Deselect() override;
};

// The main menu's button that opens the settings page.
class SettingsPanelButton : public engine::Component {
 public:
  engine::Button* Button() const { return button_; }

 protected:
  void Awake() override;

 private:
  engine::Button* button_ = nullptr;
};

// Opens `url` when it is an http(s) address; false (and a log line) otherwise.
bool OpenSettingsLink(const std::string& url);

}  // namespace ui
