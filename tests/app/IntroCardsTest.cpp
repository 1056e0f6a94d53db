// The first-time cards on the real game scene: level 11 brings ice, level 12 unlocks the extra
// moves; each card shows once, over the field, and leaves by itself. Pictures are kept.
#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"
#include "game/powerups/PowerUpController.h"
#include "tests/support/GameSceneTest.h"
#include "tests/support/PageShot.h"
#include "ui/UIController.h"
#include "ui/game/IntroCards.h"
#include "ui/pages/GamePages.h"

namespace {

class IntroCardsTest : public testkit::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    OpenGraphics(540, 960);
    ASSERT_NO_FATAL_FAILURE(Build());
    Step(60);
    cards = ui::UIController::GetPage<ui::UIGame>()->introCards;
    ASSERT_TRUE(cards && cards->card && cards->title && cards->picture);
  }
  // The level's card on the map, then Enter on its pop-up, as a player opens it.
  void Open(int levelIndex) {
    game::GameController::OnLevelClickedCallback(levelIndex);
    Step(30);
    engine::Keys::Push(engine::Command::Confirm);
    Step(20);
    ASSERT_TRUE(ui::UIController::IsDisplayed<ui::UIGame>());
    ASSERT_EQ(game::LevelController::Level(), game::LevelController::Database()->GetLevel(levelIndex));
  }
  void Leave() {
    game::GameController::CloseLevel();
    Step(60);
  }
  bool Shown() const { return cards->card->activeInHierarchy(); }
  ui::IntroCards* cards = nullptr;
};

// Ice comes first on level 11: its card shows as the level opens, play goes on under it, it
// leaves by itself, and the level played again shows it no more.
TEST_F(IntroCardsTest, TheFirstLevelWithIceShowsItsCardOnce) {
  ASSERT_NO_FATAL_FAILURE(Open(9));
  EXPECT_FALSE(Shown()) << "level 10 brings nothing new";
  Leave();
  ASSERT_NO_FATAL_FAILURE(Open(10));
  ASSERT_TRUE(Shown());
  EXPECT_EQ(cards->title->text, "Ice");
  EXPECT_TRUE(cards->picture->sprite);
  EXPECT_FALSE(ui::UIController::IsPopupOpened()) << "the card asks nothing of play";
  Step(60);
  EXPECT_GT(game::LevelController::LevelBehavior()->GetBubbles().size(), 0u) << "the spawn went on under it";
  testkit::PageShot(*dir, "obstacle_card.png");
  Step(static_cast<int>(ui::IntroCards::SHOWN_SECONDS * 50));
  EXPECT_FALSE(Shown()) << "it leaves by itself";
  EXPECT_TRUE(ui::IntroCards::WasShown("Ice"));
  Leave();
  ASSERT_NO_FATAL_FAILURE(Open(10));
  EXPECT_FALSE(Shown()) << "once";
}

// The extra moves unlock on level 12: a card with the power-up's picture, name and line, and a
// first use that is free even when the stock ran out.
TEST_F(IntroCardsTest, AnUnlockedPowerUpIsIntroducedAndItsFirstUseIsFree) {
  const game::PUType moves = game::PUType::MoreMoves;
  game::PowerUpController::AddPowerUp(moves, -game::PowerUpController::Amount(moves));
  ASSERT_EQ(game::PowerUpController::Amount(moves), 0);
  ASSERT_NO_FATAL_FAILURE(Open(11));
  ASSERT_TRUE(Shown());
  EXPECT_EQ(cards->title->text, "Extra moves");
  EXPECT_EQ(cards->line->text, "Three more moves for this level.");
  EXPECT_EQ(game::PowerUpController::Amount(moves), 1) << "its first use is free";
  Step(60);
  testkit::PageShot(*dir, "unlock_introduction.png");
  Step(static_cast<int>(ui::IntroCards::SHOWN_SECONDS * 50));
  EXPECT_FALSE(Shown());
  Leave();
  ASSERT_NO_FATAL_FAILURE(Open(11));
  EXPECT_FALSE(Shown());
  EXPECT_EQ(game::PowerUpController::Amount(moves), 1);
}

// Level 25 brings two cards at once. They cover none of the field, stand still under the pause
// (none goes by unread behind it), and a press on the field sends the shown one away at once.
TEST_F(IntroCardsTest, CardsHideNoFieldWaitUnderThePauseAndMakeWayForAPress) {
  ASSERT_NO_FATAL_FAILURE(Open(24));
  ASSERT_TRUE(Shown());
  const std::string first = cards->title->text;
  Step(30);
  engine::UISystem::Get().ApplyLayouts();
  engine::Rect card = engine::UIRect::Of(cards->card)->ScreenBounds(), field = testkit::FieldFrameOnScreen();
  ASSERT_GT(field.h, 0.f);
  EXPECT_LE(card.y + card.h, field.y) << "the card stays below the field";
  engine::Keys::Push(engine::Command::Pause);
  Step(static_cast<int>(ui::IntroCards::SHOWN_SECONDS * 50 * 3));
  ASSERT_TRUE(ui::UIController::IsPopupOpened()) << "paused";
  EXPECT_TRUE(Shown());
  EXPECT_EQ(cards->title->text, first) << "its clock stood under the pause";
  engine::Keys::Push(engine::Command::Pause);
  Step(40);
  ASSERT_FALSE(ui::UIController::IsPopupOnScreen());
  EXPECT_EQ(cards->title->text, first);
  const engine::Vec2 middle{field.x + field.w * 0.5f, field.y + field.h * 0.5f};
  engine::Input::Push({engine::PointerEvent::Type::Down, middle});
  Step(1);
  engine::Input::Push({engine::PointerEvent::Type::Up, middle});
  Step(1);
  EXPECT_TRUE(!Shown() || cards->title->text != first) << "the press sent it away";
}

}  // namespace
