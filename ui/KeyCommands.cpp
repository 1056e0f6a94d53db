#include "ui/KeyCommands.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/audio/AudioController.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WidgetKit.h"
#include "game/flow/LevelController.h"
#include "meta/lives/LivesSystem.h"
#include "ui/UIController.h"
#include "ui/PlayerNotes.h"
#include "ui/map/MapBehavior.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/UILevelQuitPopUp.h"
#include "ui/powerups/PUUIController.h"
#include "ui/GameScreens.h"
#include "ui/settings/SettingsPages.h"

namespace ui {

namespace {
// The pages the keys reach now: the top pop-up alone, or every displayed page when none is open.
std::vector<UIPage*> PagesOnTop() {
  std::vector<UIPage*> pages;
  if (auto* top = dynamic_cast<UIPage*>(UIController::TopPopup())) pages.push_back(top);
  else if (UIController* c = UIController::Instance()) pages = c->Pages();
  return pages;
}

// The first usable button marked `Mark` on those pages.
template <class Mark>
engine::Button* MarkedButtonOnTop() {
  for (UIPage* page : PagesOnTop()) {
    if (!page || !page->IsPageDisplayed()) continue;
    std::vector<Mark*> marks;
    page->gameObject().GetAllInTree<Mark>(marks);
    for (Mark* m : marks) {
      auto* b = m->gameObject().template Get<engine::Button>();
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

// Every button a tap could press on those pages, top to bottom, then left to right.
std::vector<engine::Button*> FocusableButtons() {
  std::vector<engine::Button*> out;
  for (UIPage* page : PagesOnTop()) {
    if (!page || !page->IsPageDisplayed()) continue;
    std::vector<engine::Button*> buttons;
    page->gameObject().GetAllInTree<engine::Button>(buttons);
    for (engine::Button* b : buttons)
      if (b->IsInteractable() && b->gameObject().activeInHierarchy()) out.push_back(b);
  }
  std::stable_sort(out.begin(), out.end(), [](engine::Button* a, engine::Button* b) {
    engine::Rect p = engine::UIRect::Of(&a->gameObject())->ScreenBounds(), q = engine::UIRect::Of(&b->gameObject())->ScreenBounds();
    float pt = p.y + p.h, qt = q.y + q.h;  // pixels, y up: the higher top comes first
    return std::abs(pt - qt) > 1 ? pt > qt : p.x < q.x;
  });
  return out;
}

engine::Handle<engine::Button>& Focused() {
  static engine::Handle<engine::Button> focused;
  return focused;
}
engine::Handle<engine::GameObject>& Ring() {
  static engine::Handle<engine::GameObject> ring;
  return ring;
}

void DropFocus() {
  if (engine::GameObject* r = Ring().Get()) engine::Destroy(r);
  Ring().Reset();
  Focused().Reset();
}

// A ring of four bars just outside the button, drawn over it.
void RingAround(engine::Button* b) {
  DropFocus();
  Focused() = b;
  auto* ring = engine::GameObject::Create("Focus Ring", &b->gameObject());
  engine::UIRect::Of(ring)->Stretch(-10, -10, -10, -10);
  const engine::Color gold = engine::Color::FromRGBA8(255, 214, 64);
  auto bar = [&](engine::Vec2 min, engine::Vec2 max, engine::Vec2 size) {
    auto* o = engine::Panel("Bar", ring, gold, false);
    auto* r = engine::UIRect::Of(o);
    r->anchorMin = min, r->anchorMax = max, r->pivot = {0.5f, 0.5f}, r->sizeOffset = size, r->anchoredPosition = {0, 0};
    o->Get<engine::Image>()->hitTarget = false;
  };
  bar({0, 1}, {1, 1}, {0, 8});
  bar({0, 0}, {1, 0}, {0, 8});
  bar({0, 0}, {0, 1}, {8, 0});
  bar({1, 0}, {1, 1}, {8, 0});
  Ring() = ring;
}

// Tab and the shoulder buttons walk the focus over the buttons on top.
bool MoveFocus(int step) {
  std::vector<engine::Button*> buttons = FocusableButtons();
  if (buttons.empty()) return false;
  auto it = std::find(buttons.begin(), buttons.end(), Focused().Get());
  int n = static_cast<int>(buttons.size());
  int i = it == buttons.end() ? (step > 0 ? 0 : n - 1) : ((static_cast<int>(it - buttons.begin()) + step) % n + n) % n;
  RingAround(buttons[static_cast<size_t>(i)]);
  return true;
}

// On the menu, Escape lets the ring go and brings the map back to the level to play.
bool BackOnTheMap() {
  MapBehavior* map = MapBehavior::Instance();
  if (!UIController::IsDisplayed<UIMainMenu>() || !map || !map->IsShown()) return false;
  DropFocus();
  map->ShowCurrentLevel();
  return true;
}

// The power-up bar's shown buttons, left to right (locked ones too: a press on one answers as a tap).
std::vector<engine::Button*> BarButtons() {
  std::vector<engine::Button*> out;
  if (PUUIController* bar = GameScreens::PowerUpBar())
    for (PUUIBehavior* b : bar->UIBehaviors())
      if (b && b->GetButton() && b->gameObject().activeInHierarchy()) out.push_back(b->GetButton());
  std::stable_sort(out.begin(), out.end(), [](engine::Button* a, engine::Button* b) {
    return engine::UIRect::Of(&a->gameObject())->ScreenBounds().x < engine::UIRect::Of(&b->gameObject())->ScreenBounds().x;
  });
  return out;
}

bool OnTheBar(engine::Button* b) {
  std::vector<engine::Button*> bar = BarButtons();
  return b && std::find(bar.begin(), bar.end(), b) != bar.end();
}

// A bar press that opens a pop-up (the purchase panel) hands it the ring, on its main button.
int& RingThePopUpUntil() {
  static int frame = -1;
  return frame;
}

void PressOnTheBar(engine::Button* b) {
  RingThePopUpUntil() = engine::Time::frameCount() + 60;
  b->Click();  // as a tap: a locked button answers as it does to a tap
}

void RingTheOpenedPopUp() {
  if (RingThePopUpUntil() < engine::Time::frameCount()) return;
  if (!UIController::TopPopup()) return;
  if (engine::Button* b = MarkedButtonOnTop<MainButton>()) RingAround(b);
  else if (!MoveFocus(1)) return;
  RingThePopUpUntil() = -1;
}

bool QuitPopUpOpen() {
  auto* quit = UIController::GetPage<UILevelQuitPopUp>();
  return quit && quit->IsOpened();
}
}  // namespace

// An open pop-up counts as not in play, so losing the focus during a pause does not ask for the
// quit pop-up again.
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

bool KeyCommands::AskBeforeClosing() {
  // A second close while the question stands, or one under a screen over everything, closes:
  // the player is never kept in.
  if (QuitPopUpOpen() || engine::Keys::IsHeld()) return false;
  if (!UIController::IsDisplayed<UIGame>() || !game::LevelController::IsLevelRunning()) return false;
  if (!meta::LivesSystem::IsLocked() || meta::LivesSystem::InfiniteMode()) return false;
  // A met recipe is a win that the closing game settles.
  if (game::LevelController::IsRecipeComplete()) return false;
  auto* hud = UIController::GetPage<UIGame>();
  if (!hud) return false;
  hud->ShowExitPopUp(false, [] { engine::Application::Close(); });
  return true;
}

void KeyCommands::ToggleMute() {
  bool mute = !core::AudioController::IsMuted();
  core::AudioController::SetMuted(mute);
  ShowNote(engine::Tr(mute ? texts::kSoundOff : texts::kSoundOn));
}

bool KeyCommands::Run(engine::Command command) {
  switch (command) {
    case engine::Command::Back:
      if (IPopupWindow* top = UIController::TopPopup()) {
        top->Dismiss();
        return true;
      }
      if (PauseLevel()) return true;
      if (engine::Button* b = MarkedButtonOnTop<BackButton>()) {
        b->Click();
        return true;
      }
      return BackOnTheMap();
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
      if (engine::Button* f = FocusedButton()) {
        f->Click();
        return true;
      }
      if (engine::Button* b = MarkedButtonOnTop<MainButton>()) {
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
      if (IsLevelInPlay()) return false;  // the field's key aim picks bubbles
      return MoveFocus(command == engine::Command::Next ? 1 : -1);
    case engine::Command::AimLeft:
    case engine::Command::AimRight:
      return false;  // the field's key aim reads these itself
    case engine::Command::PowerUp1:
    case engine::Command::PowerUp2:
    case engine::Command::PowerUp3:
    case engine::Command::PowerUp4: {
      if (!IsLevelInPlay()) return false;
      std::vector<engine::Button*> bar = BarButtons();
      auto i = static_cast<size_t>(static_cast<int>(command) - static_cast<int>(engine::Command::PowerUp1));
      if (i >= bar.size()) return false;
      PressOnTheBar(bar[i]);
      return true;
    }
    case engine::Command::PowerUpNext: {
      if (!IsLevelInPlay()) return false;
      std::vector<engine::Button*> bar = BarButtons();
      if (bar.empty()) return false;
      auto it = std::find(bar.begin(), bar.end(), Focused().Get());
      RingAround(it == bar.end() || it + 1 == bar.end() ? bar.front() : *(it + 1));
      return true;
    }
    case engine::Command::PowerUpPress: {
      if (!IsLevelInPlay()) return false;
      engine::Button* f = Focused().Get();
      std::vector<engine::Button*> bar = BarButtons();
      if (!OnTheBar(f)) f = bar.empty() ? nullptr : bar.front();
      if (!f) return false;
      PressOnTheBar(f);
      return true;
    }
  }
  return false;
}

void KeyCommands::Awake() {
  focusSubscription_ = engine::Application::OnFocusChanged([](bool hasFocus) {
    if (!hasFocus) PauseLevel();
  });
  closeSubscription_ = engine::Application::OnCloseRequested(&KeyCommands::AskBeforeClosing);
}

engine::Button* KeyCommands::FocusedButton() {
  engine::Button* f = Focused().Get();
  if (!f) return nullptr;
  std::vector<engine::Button*> buttons = FocusableButtons();
  if (std::find(buttons.begin(), buttons.end(), f) != buttons.end()) return f;
  DropFocus();  // its page went, or a pop-up covers it
  return nullptr;
}

void KeyCommands::Update() {
  // In play the ring stays only on the power-up bar (walked there by the controller).
  if (Focused().Get() && (IsLevelInPlay() || engine::Time::frameCount() % 10 == 0)) {
    if (IsLevelInPlay()) {
      if (!OnTheBar(Focused().Get())) DropFocus();
    } else {
      FocusedButton();
    }
  }
  RingTheOpenedPopUp();
  for (auto c : {engine::Command::Back, engine::Command::Pause, engine::Command::Confirm, engine::Command::Mute,
                 engine::Command::Next, engine::Command::Previous, engine::Command::PowerUp1, engine::Command::PowerUp2,
                 engine::Command::PowerUp3, engine::Command::PowerUp4, engine::Command::PowerUpNext,
                 engine::Command::PowerUpPress})
    if (engine::Keys::Pressed(c)) Run(c);
}

void KeyCommands::OnDestroy() {
  engine::Application::Unsubscribe(focusSubscription_);
  engine::Application::Unsubscribe(closeSubscription_);
}

}  // namespace ui
