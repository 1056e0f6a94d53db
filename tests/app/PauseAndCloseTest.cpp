// A level on the real game scene, paused and closed as a desktop player does: the window's
// close button, the pause keys and the pause page's buttons. Pictures are kept (see PageShot).
#include "app/GameScene.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/platform/Application.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelController.h"
#include "meta/lives/LivesSystem.h"
#include "tests/support/PageShot.h"
#include "tests/support/TestKit.h"
#include "ui/UIController.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/UILevelQuitPopUp.h"
#include "ui/settings/SettingsPages.h"

namespace {

class InALevel : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    OpenGraphics(540, 960);
    std::vector<std::string> faults;
    content = app::GameContent::Load(faults);
    ASSERT_TRUE(content) << faults.front();
    std::string err;
    ASSERT_TRUE(app::BuildGameScene({}, *content, scene, &err)) << err;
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
  std::shared_ptr<app::GameContent> content;
  app::GameSceneHandles scene;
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
