// A level won without the mouse: by the keyboard, and by a game controller (a virtual one, through
// SDL's own controller events), both reaching the field through the pointer a mouse drives.
#include <SDL.h>

#include <cmath>
#include <functional>

#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/input/Pads.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/platform/Random.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/controls/KeyAim.h"
#include "game/controls/TrajectoryController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"
#include "tests/support/GameSceneTest.h"
#include "ui/KeyCommands.h"
#include "ui/UIController.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/UILevelPopUp.h"
#include "ui/pages/UILevelQuitPopUp.h"
#include "ui/map/MapBehavior.h"
#include "ui/settings/SettingsPages.h"

namespace {

using engine::Command;
using game::BubbleBehavior;
using game::KeyAim;

class KeyPlay : public testkit::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    OpenGraphics(540, 960);
    engine::Random::Seed(2024);
    ASSERT_NO_FATAL_FAILURE(Build());
  }
  // Two equal bubbles free to play: the first to launch, the second to aim at.
  static bool FindPair(BubbleBehavior*& from, BubbleBehavior*& to) {
    auto bubbles = game::LevelController::LevelBehavior()->GetBubbles();
    for (BubbleBehavior* a : bubbles)
      for (BubbleBehavior* b : bubbles)
        if (a != b && a->IsActive() && b->IsActive() && !a->IsMerging() && !b->IsMerging() && a->Data().SameItem(b->Data())) {
          from = a, to = b;
          return true;
        }
    return false;
  }
  static float AngleTo(BubbleBehavior* from, BubbleBehavior* to) {
    engine::Vec3 p = from->transform().position(), q = to->transform().position();
    return std::atan2(q.y - p.y, q.x - p.x) * 180 / 3.14159265f;
  }
  // Plays the level open on the field, a pair at a time: `pick` walks to a bubble, `aim` turns
  // and pulls towards the other and launches. True once the level is won.
  bool PlayToTheEnd(const std::function<void()>& pickNext, const std::function<void(float)>& aimAndLaunch) {
    for (int turn = 0; turn < 20; ++turn) {
      for (int i = 0; i < 600 && !game::LevelController::IsGameplayActive(); ++i) Step(1);
      if (ui::UIController::IsDisplayed<ui::UIComplete>()) return true;
      Step(90);  // the last flight settles
      BubbleBehavior *from = nullptr, *to = nullptr;
      if (!FindPair(from, to)) break;
      for (int i = 0; i < 30 && KeyAim::Instance()->Picked() != from; ++i) pickNext();
      EXPECT_EQ(KeyAim::Instance()->Picked(), from);
      Step(2);  // the press reaches the field a frame after the pick
      EXPECT_EQ(game::LevelController::LevelBehavior()->SelectedBubble(), from) << "the pointer is down on it";
      const int turns = game::LevelController::Turn();
      aimAndLaunch(AngleTo(from, to));
      Step(2);
      EXPECT_EQ(game::LevelController::Turn(), turns + 1) << "the release launched it";
      for (int i = 0; i < 400 && !ui::UIController::IsDisplayed<ui::UIComplete>(); ++i) Step(1);
      if (ui::UIController::IsDisplayed<ui::UIComplete>()) return true;
    }
    return ui::UIController::IsDisplayed<ui::UIComplete>();
  }
  void OpenTheFirstLevel(const std::function<void(Command)>& press) {
    Step(60);
    press(Command::Confirm);
    ASSERT_TRUE(ui::UIController::IsDisplayed<ui::UILevelPopUp>());
    press(Command::Confirm);
    Step(90);
    ASSERT_TRUE(game::LevelController::IsGameplayActive());
  }
  void Press(Command c) {
    engine::Keys::Push(c);
    Step(2);
  }
  // Arrow presses two frames apart, as a held key repeats, until the aim is within half a fine step.
  int AimAt(float angle) {
    int presses = 0;
    for (; presses < 200; ++presses) {
      float turn = std::remainder(angle - KeyAim::Instance()->Angle(), 360.f);
      if (std::fabs(turn) <= KeyAim::kTurnStep / 2) break;
      Press(turn > 0 ? Command::AimLeft : Command::AimRight);
    }
    return presses;
  }
  // Tab walks the ring round the buttons on top: every one it rings lies on `page`.
  void ExpectTheRingStaysOn(ui::UIPage* page) {
    ASSERT_TRUE(page && page->IsPageDisplayed());
    for (int i = 0; i < 6; ++i) {
      Press(Command::Next);
      engine::Button* f = ui::KeyCommands::FocusedButton();
      ASSERT_TRUE(f) << "Tab rings a button on " << page->gameObject().name();
      bool own = false;
      for (engine::GameObject* p = &f->gameObject(); p; p = p->parent()) own |= p == &page->gameObject();
      EXPECT_TRUE(own) << "the ring stays on " << page->gameObject().name();
    }
  }
};

TEST_F(KeyPlay, TheKeyboardAloneWinsTheFirstLevel) {
  auto press = [&](Command c) { Press(c); };
  ASSERT_NO_FATAL_FAILURE(OpenTheFirstLevel([&](Command c) {
    Press(c);
    Step(30);
  }));
  press(Command::Confirm);
  EXPECT_EQ(game::LevelController::Turn(), 0) << "Space with nothing picked launches nothing";
  EXPECT_TRUE(game::LevelController::IsGameplayActive()) << "nor presses a page's button";
  bool won = PlayToTheEnd([&] { press(Command::Next); },
                          [&](float angle) {
                            AimAt(angle);
                            for (int i = 0; i < 10; ++i) press(Command::ScrollUp);
                            EXPECT_FLOAT_EQ(KeyAim::Instance()->Pull(), 1.f);
                            press(Command::Confirm);
                          });
  ASSERT_TRUE(won);
  // The win page takes the ring, and Escape is its Menu: back to the map.
  Step(120);
  ASSERT_NO_FATAL_FAILURE(ExpectTheRingStaysOn(ui::UIController::GetPage<ui::UIComplete>()));
  Press(Command::Back);
  Step(90);
  EXPECT_FALSE(ui::UIController::IsDisplayed<ui::UIComplete>());
  EXPECT_TRUE(ui::UIController::IsDisplayed<ui::UIMainMenu>());
}

// A held arrow (presses in quick succession) turns by a growing step, a lone press by the fine
// one; a freshly picked bubble aims into the field, not at the bar above it.
TEST_F(KeyPlay, AHeldArrowTurnsFasterThanLonePresses) {
  ASSERT_NO_FATAL_FAILURE(OpenTheFirstLevel([&](Command c) {
    Press(c);
    Step(30);
  }));
  Press(Command::Next);
  Step(2);
  BubbleBehavior* held = KeyAim::Instance()->Picked();
  ASSERT_TRUE(held);
  const std::vector<engine::Vec2>& spots = game::LevelController::LevelBehavior()->PositionsList();
  ASSERT_FALSE(spots.empty());
  engine::Vec2 middle;
  for (engine::Vec2 p : spots) middle += p * (1.f / static_cast<float>(spots.size()));
  engine::Vec3 at = held->transform().position();
  float a = KeyAim::Instance()->Angle() * 3.14159265f / 180;
  EXPECT_GT(std::cos(a) * (middle.x - at.x) + std::sin(a) * (middle.y - at.y), 0) << "the first aim faces the field";
  for (int i = 0; i < 5; ++i) {
    float before = KeyAim::Instance()->Angle();
    Press(Command::AimLeft);
    Step(30);
    EXPECT_NEAR(std::remainder(KeyAim::Instance()->Angle() - before, 360.f), KeyAim::kTurnStep, 1e-3) << "a lone press";
  }
  // A quarter turn and a half: about 70 lone presses, far fewer held.
  int held135 = AimAt(KeyAim::Instance()->Angle() - 135);
  EXPECT_LE(held135, 30);
  EXPECT_GE(held135, 135 / KeyAim::kTurnStepMax);
}

TEST_F(KeyPlay, AGameControllerAloneWinsTheFirstLevel) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_TRUE(stick) << SDL_GetError();
  // What the host does with every event, for the controller's.
  auto pump = [] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) engine::Pads::Handle(e);
  };
  auto button = [&](SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(stick, b, 1);
    pump();
    Step(2);
    SDL_JoystickSetVirtualButton(stick, b, 0);
    pump();
    Step(1);
  };
  auto axis = [&](SDL_GameControllerAxis a, float v) {
    SDL_JoystickSetVirtualAxis(stick, a, static_cast<Sint16>(std::lround(v * 32767)));
    pump();
  };
  pump();
  ASSERT_NO_FATAL_FAILURE(OpenTheFirstLevel([&](Command c) {
    ASSERT_EQ(c, Command::Confirm);
    button(SDL_CONTROLLER_BUTTON_A);
    Step(30);
  }));
  bool won = PlayToTheEnd([&] { button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER); },
                          [&](float angle) {
                            float r = angle * 3.14159265f / 180;
                            axis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f * std::cos(r));
                            axis(SDL_CONTROLLER_AXIS_LEFTY, -0.9f * std::sin(r));  // the stick reads y down
                            axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
                            Step(2);
                            EXPECT_NEAR(std::remainder(KeyAim::Instance()->Angle() - angle, 360.f), 0, 0.5f);
                            EXPECT_NEAR(KeyAim::Instance()->Pull(), 1, 1e-3);
                            button(SDL_CONTROLLER_BUTTON_A);
                            for (auto a : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
                              axis(a, 0);
                          });
  EXPECT_TRUE(won);
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  pump();
  engine::Pads::CloseAll();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// On the pages, Tab walks a ring over the buttons a tap could press (on a pop-up, only its own)
// and Enter presses the one in the ring; Escape still closes the pop-up, and the ring goes with it.
TEST_F(KeyPlay, TabWalksTheFocusOverThePagesButtonsAndEnterPressesIt) {
  Step(60);
  ASSERT_TRUE(ui::UIController::IsDisplayed<ui::UIMainMenu>());
  EXPECT_EQ(ui::KeyCommands::FocusedButton(), nullptr) << "no ring until a key asks for it";
  std::vector<engine::Button*> seen;
  for (int i = 0; i < 40; ++i) {
    Press(Command::Next);
    engine::Button* f = ui::KeyCommands::FocusedButton();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->IsInteractable());
    EXPECT_TRUE(f->gameObject().FindChild("Focus Ring")) << "the ring marks it";
    if (!seen.empty() && f == seen.front()) break;
    seen.push_back(f);
  }
  ASSERT_GE(seen.size(), 2u) << "the menu has more than one button";
  auto isPlay = [](engine::Button* b) { return b->gameObject().Get<ui::MainButton>() != nullptr; };
  for (int i = 0; i < 40 && !isPlay(ui::KeyCommands::FocusedButton()); ++i) Press(Command::Previous);
  ASSERT_TRUE(isPlay(ui::KeyCommands::FocusedButton()));
  Press(Command::Confirm);
  Step(30);
  ASSERT_TRUE(ui::UIController::IsDisplayed<ui::UILevelPopUp>()) << "Enter pressed the ringed Play";
  Press(Command::Next);
  engine::Button* inPopUp = ui::KeyCommands::FocusedButton();
  ASSERT_TRUE(inPopUp);
  auto* popup = ui::UIController::GetPage<ui::UILevelPopUp>();
  bool own = false;
  for (engine::GameObject* p = &inPopUp->gameObject(); p; p = p->parent()) own |= p == &popup->gameObject();
  EXPECT_TRUE(own) << "the ring stays on the pop-up";
  Press(Command::Back);
  Step(30);
  EXPECT_FALSE(ui::UIController::IsDisplayed<ui::UILevelPopUp>());
  EXPECT_EQ(ui::KeyCommands::FocusedButton(), nullptr);
}

// Every page and pop-up on the way through a level takes the ring and answers Escape: the map
// comes back to the level to play, the settings close, the level pauses and resumes, the close
// question stays, and the loss page goes back to the map.
TEST_F(KeyPlay, EveryPageTakesTheRingAndAnswersEscape) {
  using ui::UIController;
  Step(60);
  ui::MapBehavior* map = ui::MapBehavior::Instance();
  ASSERT_TRUE(map && map->IsShown());
  const float home = map->LowestLoadedChunk()->Position();
  for (int i = 0; i < 3; ++i) Press(Command::PageUp);
  Step(30);
  ASSERT_GT(std::fabs(map->LowestLoadedChunk()->Position() - home), 0.1f) << "Page Up scrolled the map away";
  Press(Command::Next);
  Press(Command::Back);
  Step(90);
  EXPECT_NEAR(map->LowestLoadedChunk()->Position(), home, 1e-3f) << "Escape brings the map back";
  EXPECT_EQ(ui::KeyCommands::FocusedButton(), nullptr) << "and lets the ring go";

  auto* menu = UIController::GetPage<ui::UIMainMenu>();
  for (int i = 0; i < 20 && (!ui::KeyCommands::FocusedButton() ||
                             &ui::KeyCommands::FocusedButton()->gameObject() != menu->settingsButton); ++i)
    Press(Command::Next);
  Press(Command::Confirm);
  Step(30);
  ASSERT_TRUE(UIController::IsDisplayed<ui::UISettings>()) << "Enter on the ringed gear";
  ASSERT_NO_FATAL_FAILURE(ExpectTheRingStaysOn(UIController::GetPage<ui::UISettings>()));
  Press(Command::Back);
  Step(30);
  EXPECT_FALSE(UIController::IsDisplayed<ui::UISettings>());

  ASSERT_NO_FATAL_FAILURE(OpenTheFirstLevel([&](Command c) {
    Press(c);
    Step(30);
  }));
  Press(Command::Back);
  Step(30);
  auto* pause = UIController::GetPage<ui::UIGameSettings>();
  ASSERT_TRUE(pause->IsOpened() && pause->IsPause()) << "Escape pauses";
  ASSERT_NO_FATAL_FAILURE(ExpectTheRingStaysOn(pause));
  Press(Command::Back);
  Step(30);
  EXPECT_FALSE(pause->IsOpened());
  EXPECT_TRUE(game::LevelController::IsGameplayActive()) << "and resumes";

  engine::Input::PushClose();
  Step(30);
  auto* quit = UIController::GetPage<ui::UILevelQuitPopUp>();
  ASSERT_TRUE(quit->IsOpened()) << "the close button asks";
  ASSERT_NO_FATAL_FAILURE(ExpectTheRingStaysOn(quit));
  Press(Command::Back);
  Step(30);
  EXPECT_FALSE(quit->IsOpened());
  EXPECT_TRUE(game::LevelController::IsGameplayActive()) << "Escape is Stay";

  game::GameController::OnLevelFailed();
  Step(90);
  ASSERT_NO_FATAL_FAILURE(ExpectTheRingStaysOn(UIController::GetPage<ui::UIGameOver>()));
  Press(Command::Back);
  Step(90);
  EXPECT_FALSE(UIController::IsDisplayed<ui::UIGameOver>()) << "Escape is the loss page's Menu";
  EXPECT_TRUE(UIController::IsDisplayed<ui::UIMainMenu>());
}

// Off by default; switched on, dots run from the picked bubble along the launch to the first
// thing it would hit, and no further.
TEST_F(KeyPlay, TheAimGuideDotsThePathUpToTheFirstBounce) {
  auto press = [&](Command c) { Press(c); };
  ASSERT_NO_FATAL_FAILURE(OpenTheFirstLevel([&](Command c) {
    Press(c);
    Step(30);
  }));
  auto* aim = game::TrajectoryController::Instance();
  ASSERT_TRUE(aim);
  press(Command::Next);
  Step(3);
  ASSERT_TRUE(game::TrajectoryController::IsDragging());
  EXPECT_EQ(aim->VisibleGuideDots(), 0) << "off by default";
  engine::Preferences::SetInt("aimGuide", 1);
  int dotted = 0;
  for (int turn = 0; turn < 4; ++turn) {
    AimAt(KeyAim::Instance()->Angle() + 90);  // a quarter turn each time
    Step(1);
    BubbleBehavior* held = KeyAim::Instance()->Picked();
    ASSERT_TRUE(held);
    ASSERT_GT(aim->GuideLength(), 0.f) << "a walled field: every aim meets something";
    // A neighbour closer than the first dot's place leaves the guide without dots.
    const float first = held->ColliderRef()->radius() * held->ColliderRef()->gameObject().transform().worldScale().x +
                        game::TrajectoryController::kGuideSpacing;
    EXPECT_EQ(aim->VisibleGuideDots() > 0, aim->GuideLength() >= first);
    dotted += aim->VisibleGuideDots() > 0;
    engine::Vec3 from = held->transform().position();
    for (auto* dot : aim->guideDots) {
      if (!dot->gameObject().activeSelf()) continue;
      engine::Vec3 p = dot->transform().position();
      engine::Vec2 along{p.x - from.x, p.y - from.y};
      float a = KeyAim::Instance()->Angle() * 3.14159265f / 180;
      EXPECT_LE(along.Length(), aim->GuideLength() + 1e-3f);
      EXPECT_NEAR(along.x * std::sin(a) - along.y * std::cos(a), 0, 1e-3f) << "on the line of the launch";
      EXPECT_GT(along.x * std::cos(a) + along.y * std::sin(a), 0) << "ahead of the bubble";
    }
  }
  EXPECT_GT(dotted, 0);
  engine::Preferences::SetInt("aimGuide", 0);
  Step(2);
  EXPECT_EQ(aim->VisibleGuideDots(), 0);
}

}  // namespace
