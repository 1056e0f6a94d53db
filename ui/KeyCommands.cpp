#include "ui/KeyCommands.h"

#include <vector>

#include "core/audio/AudioController.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/LevelController.h"
#include "ui/UIController.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/UILevelQuitPopUp.h"
#include "ui/settings/SettingsPages.h"

namespace ui {

namespace {
// The first usable main button on the top pop-up, or on any displayed page when none is open.
engine::Button* MainButtonOnTop() {
  std::vector<UIPage*> pages;
  if (auto* top = dynamic_cast<UIPage*>(UIController::TopPopup())) {
    pages.push_back(top);
  } else if (UIController* c = UIController::Instance()) {
    pages = c->Pages();
  }
  for (UIPage* page : pages) {
    if (!page || !page->IsPageDisplayed()) continue;
    std::vector<MainButton*> marks;
    page->gameObject().GetAllInTree<MainButton>(marks);
    for (MainButton* m : marks) {
      auto* b = m->gameObject().Get<engine::Button>();
      if (b && b->IsInteractable() && m->gameObject().activeInHierarchy()) return b;
    }
  }
  return nullptr;
}

bool PauseOpen() {
  if (!UIController::Instance() || !UIController::HasPage<UIGameSettings>()) return false;
  auto* pause = UIController::GetPage<UIGameSettings>();
  return pause && pause->IsOpened() && pause->IsPause() && !pause->IsPageHiding();
}

bool QuitPopUpOpen() {
  auto* quit = UIController::GetPage<UILevelQuitPopUp>();
  return quit && quit->IsOpened();
}
}  // namespace

bool KeyCommands::IsLevelInPlay() {
  return UIController::IsDisplayed<UIGame>() && game::LevelController::IsGameplayActive() &&
         !UIController::IsPopupOpened() && !QuitPopUpOpen();
}

bool KeyCommands::PauseLevel() {
  // Under a screen over everything (an ad, the connection pop-up) a lost focus opens no pause either.
  if (engine::Keys::IsHeld() || !IsLevelInPlay()) return false;
  // The in-level settings are the pause; without them the quit pop-up asks instead.
  if (UIGameSettings::ShowAsPause()) return true;
  auto* hud = UIController::GetPage<UIGame>();
  if (!hud) return false;
  hud->ShowExitPopUp(true);
  return true;
}

void KeyCommands::ToggleMute() {
  using core::AudioController;
  using core::AudioType;
  bool anyOn = AudioController::GetVolume(AudioType::Music) > 0 || AudioController::GetVolume(AudioType::Sound) > 0;
  for (AudioType t : {AudioType::Music, AudioType::Sound}) AudioController::SetVolume(t, anyOn ? 0.f : 1.f);
}

bool KeyCommands::Run(engine::Command command) {
  switch (command) {
    case engine::Command::Back:
      if (IPopupWindow* top = UIController::TopPopup()) {
        top->Dismiss();
        return true;
      }
      return PauseLevel();
    case engine::Command::Pause:
      if (QuitPopUpOpen()) {
        UILevelQuitPopUp::Answer(false);
        return true;
      }
      if (PauseOpen()) {
        UIController::HidePage<UIGameSettings>();
        return true;
      }
      return PauseLevel();
    case engine::Command::Confirm:
      if (IsLevelInPlay()) return false;  // on the field Confirm launches (see game::KeyAim)
      if (engine::Button* b = MainButtonOnTop()) {
        b->Click();
        return true;
      }
      return false;
    case engine::Command::Mute:
      ToggleMute();
      return true;
    case engine::Command::Fullscreen:
      return false;  // the window's own business, handled by the host
    case engine::Command::ScrollUp:
    case engine::Command::ScrollDown:
    case engine::Command::PageUp:
    case engine::Command::PageDown:
    case engine::Command::Home:
    case engine::Command::End:
      return false;  // the level map reads these itself
    case engine::Command::Next:
    case engine::Command::Previous:
    case engine::Command::AimLeft:
    case engine::Command::AimRight:
      return false;  // the field's key aim reads these itself
  }
  return false;
}

void KeyCommands::Awake() {
  focusSubscription_ = engine::Application::OnFocusChanged([](bool hasFocus) {
    if (!hasFocus) PauseLevel();
  });
}

void KeyCommands::Update() {
  for (auto c : {engine::Command::Back, engine::Command::Pause, engine::Command::Confirm, engine::Command::Mute})
    if (engine::Keys::Pressed(c)) Run(c);
}

void KeyCommands::OnDestroy() { engine::Application::Unsubscribe(focusSubscription_); }

}  // namespace ui
