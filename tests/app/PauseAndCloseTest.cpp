// A level on the real game scene, paused and closed as a desktop player does: the window's
// close button, the pause keys and the pause page's buttons. Pictures are kept (see PageShot).
#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/platform/Application.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelController.h"
#include "meta/lives/LivesSystem.h"
#include "tests/support/PageShot.h"
#include "tests/support/GameSceneTest.h"
#include "ui/UIController.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/UILevelQuitPopUp.h"
#include "ui/settings/SettingsPages.h"

namespace {

class InALevel : public testkit::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    OpenGraphics(540, 960);
    ASSERT_NO_FATAL_FAILURE(Build());
    Step(60);
  }
  // Enter on the menu and on the level's pop-up, as a player starts level 1.
  void StartTheLevel() {
    Press(engine::Command::Confirm);
    Press(engine::Command::Confirm);
    Step(90);
    ASSERT_TRUE(ui::UIController::IsDisplayed<ui::UIGame>());
    ASSERT_TRUE(game::LevelController::IsGameplayActive());
    ASSERT_TRUE(meta::LivesSystem::IsLocked());
  }
  void Press(engine::Command c) {
    engine::Keys::Push(c);
    Step(30);
  }
  void Close() {
    engine::Input::PushClose();
    Step(5);
  }
  // The button of `page` that reads `label`.
  static engine::Button* ButtonOf(ui::UIPage* page, const std::string& label) {
    std::vector<engine::Button*> buttons;
    page->gameObject().GetAllInTree<engine::Button>(buttons);
    for (engine::Button* b : buttons) {
      std::vector<engine::Text*> texts;
      b->gameObject().GetAllInTree<engine::Text>(texts);
      for (engine::Text* t : texts)
        if (t->text == label && b->gameObject().activeInHierarchy()) return b;
    }
    return nullptr;
  }
  static bool Shows(ui::UIPage* page, const std::string& text) {
    std::vector<engine::Text*> texts;
    page->gameObject().GetAllInTree<engine::Text>(texts);
    for (engine::Text* t : texts)
      if (t->text == text && t->gameObject().activeInHierarchy()) return true;
    return false;
  }
  static ui::UILevelQuitPopUp* Quit() { return ui::UIController::GetPage<ui::UILevelQuitPopUp>(); }
};

// The window's close button in a level with a life locked asks the quit question first: Stay
// plays on, Leave takes the life as leaving does and closes the game.
TEST_F(InALevel, TheCloseButtonAsksBeforeALifeIsLost) {
  ASSERT_NO_FATAL_FAILURE(StartTheLevel());
  const int lives = meta::LivesSystem::Lives();
  Close();
  ASSERT_TRUE(Quit()->IsOpened()) << "the close asks";
  EXPECT_TRUE(Shows(Quit(), "Leave the level?") && Shows(Quit(), "You will lose a life."));
  EXPECT_FALSE(engine::Application::IsClosing());
  EXPECT_FALSE(game::LevelController::IsGameplayActive()) << "the level waits for the answer";
  testkit::PageShot(*dir, "close_asks.png");

  Tap(&ButtonOf(Quit(), "Stay")->gameObject());
  Step(5);
  EXPECT_FALSE(Quit()->IsOpened());
  EXPECT_TRUE(game::LevelController::IsGameplayActive()) << "Stay plays on";
  EXPECT_FALSE(engine::Application::IsClosing());
  EXPECT_EQ(meta::LivesSystem::Lives(), lives);
  EXPECT_TRUE(meta::LivesSystem::IsLocked());

  Close();
  ASSERT_TRUE(Quit()->IsOpened());
  Tap(&ButtonOf(Quit(), "Leave")->gameObject());
  Step(2);
  EXPECT_TRUE(engine::Application::IsClosing()) << "Leave closes the game";
  EXPECT_EQ(meta::LivesSystem::Lives(), lives - 1) << "the life is taken, as leaving the level does";
  EXPECT_FALSE(meta::LivesSystem::IsLocked());
  EXPECT_FALSE(game::LevelController::IsLevelRunning());
}

// The player is never kept in: a second close while the question stands closes, and so does a
// close where no life is at stake.
TEST_F(InALevel, ACloseOnTheMenuClosesAtOnce) {
  Close();
  EXPECT_TRUE(engine::Application::IsClosing());
}

TEST_F(InALevel, ASecondCloseWhileTheQuestionStandsClosesAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartTheLevel());
  Close();
  ASSERT_TRUE(Quit()->IsOpened());
  Close();
  EXPECT_TRUE(engine::Application::IsClosing()) << "the second close while the question stands";
}

}  // namespace

namespace {

// Escape, P and a lost focus open the pause: it says Paused and offers Resume beside the
// switches and Leave level; Resume, Escape, P and a tap on the dim each resume. The HUD's gear
// opens the same page as the settings alone.
TEST_F(InALevel, ThePauseSaysSoAndEveryWayOutResumes) {
  ASSERT_NO_FATAL_FAILURE(StartTheLevel());
  auto* page = ui::UIController::GetPage<ui::UIGameSettings>();
  ASSERT_TRUE(page && page->title && page->backgroundImage);
  enum class Open { Escape, P, FocusLost };
  enum class Out { Resume, Escape, P, Dim, Enter };
  struct Case {
    Open open;
    Out out;
  };
  for (Case c : {Case{Open::Escape, Out::Resume}, Case{Open::P, Out::Escape}, Case{Open::FocusLost, Out::P},
                 Case{Open::Escape, Out::Dim}, Case{Open::P, Out::Enter}}) {
    if (c.open == Open::FocusLost) {
      engine::Application::NotifyFocus(false);
      Step(30);
      engine::Application::NotifyFocus(true);
      Step(5);
    } else {
      Press(c.open == Open::Escape ? engine::Command::Back : engine::Command::Pause);
    }
    ASSERT_TRUE(page->IsOpened() && page->IsPause());
    EXPECT_EQ(page->title->text, "Paused");
    EXPECT_TRUE(Shows(page, "Resume") && Shows(page, "Leave level") && Shows(page, "Music") && Shows(page, "Sounds"));
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the game's time stands";
    if (c.open == Open::Escape && c.out == Out::Resume) testkit::PageShot(*dir, "pause_page.png");
    switch (c.out) {
      case Out::Resume: Tap(&ButtonOf(page, "Resume")->gameObject()); break;
      case Out::Escape: engine::Keys::Push(engine::Command::Back); break;
      case Out::P: engine::Keys::Push(engine::Command::Pause); break;
      case Out::Dim: Tap({270, 940}); break;  // above the panel, on the dim
      case Out::Enter: engine::Keys::Push(engine::Command::Confirm); break;
    }
    Step(30);
    EXPECT_FALSE(page->IsOpened()) << "resumed by way " << static_cast<int>(c.out);
    EXPECT_TRUE(game::LevelController::IsGameplayActive());
    EXPECT_EQ(engine::Time::timeScale(), 1);
  }

  std::vector<engine::Button*> hudButtons;
  ui::UIController::GetPage<ui::UIGame>()->gameObject().GetAllInTree<engine::Button>(hudButtons);
  auto gear = std::find_if(hudButtons.begin(), hudButtons.end(), [](engine::Button* b) {
    for (auto& child : b->gameObject().children())
      if (child && child->name() == "Gear") return true;
    return false;
  });
  ASSERT_NE(gear, hudButtons.end());
  Tap(&(*gear)->gameObject());
  Step(30);
  ASSERT_TRUE(page->IsOpened());
  EXPECT_FALSE(page->IsPause());
  EXPECT_EQ(page->title->text, "Settings");
  EXPECT_FALSE(ButtonOf(page, "Resume")) << "the gear's page is the settings alone";
  EXPECT_TRUE(ButtonOf(page, "Leave level"));
  EXPECT_EQ(engine::Time::timeScale(), 1) << "and the game's time runs on";
}

}  // namespace
