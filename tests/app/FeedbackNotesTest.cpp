// The short notes the game says back on the real game scene: a tap on a price the player cannot
// pay, the M key's mute, a tap on a locked level. Each picture is kept (see PageShot).
#include "core/audio/AudioController.h"
#include "engine/input/Keys.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "game/flow/GameController.h"
#include "meta/currency/CurrencyController.h"
#include "meta/lives/LivesSystem.h"
#include "meta/lives/UIAddLivesPanel.h"
#include "tests/support/PageShot.h"
#include "tests/support/GameSceneTest.h"
#include "ui/UIController.h"
#include "startup/SystemMessage.h"
#include "ui/PlayerNotes.h"
#include "ui/map/MapBehavior.h"
#include "ui/map/MapLevelBehavior.h"

namespace {

// Drives the built game scene into moments where the game answers with a short note, then compares
// the current system message with the expected text. Each test acts by a tap or a pushed key,
// steps a few frames so the input is handled and the note is up, and only then reads the message.
// The scene's state is checked beside the text, so a note that comes with a wrong side effect
// fails too.
class FeedbackNotes : public testkit::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    OpenGraphics(540, 960);
    // A fatal assertion inside Build returns from Build alone; the wrapper makes it end SetUp as
    // well.
    ASSERT_NO_FATAL_FAILURE(Build());
    Step(90);
  }
  void Shot(const std::string& name) { testkit::PageShot(*dir, name); }
};

TEST_F(FeedbackNotes, RefillWithTooFewCoinsIsDimmedAndATapOnItSaysWhy) {
  // With no lives left, the level click below opens the add-lives panel instead of a level.
  meta::LivesSystem::TakeLife(5);
  meta::CurrencyController::Set(meta::CurrencyType::Coins, 100);
  game::GameController::OnLevelClickedCallback(0);
  Step(30);
  auto* panel = ui::UIController::GetPage<meta::UIAddLivesPanel>();
  ASSERT_TRUE(panel && panel->IsOpened());
  EXPECT_FALSE(panel->coinsButton->IsInteractable()) << "too few coins: inert";
  EXPECT_FLOAT_EQ(panel->coinsRefillPriceText->color.a, 0.6f);

  // The button is inert here, yet the tap on it must still bring the note.
  Tap(&panel->coinsButton->gameObject());
  Step(5);
  EXPECT_EQ(startup::SystemMessage::CurrentMessage(), ui::texts::kNotEnoughCoins);
  EXPECT_TRUE(panel->IsOpened()) << "the panel stays for the video";
  EXPECT_EQ(meta::LivesSystem::Lives(), 0);
  EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), 100);
  Shot("refill_not_enough_coins.png");
  // At 50 steps a second this is 2.4 seconds, longer than the note may stay.
  Step(120);
  EXPECT_FALSE(startup::SystemMessage::IsMessageVisible()) << "the note leaves on the real clock while the game stands";

  // The panel is still open, so its button has to pick up the new balance without being reopened.
  meta::CurrencyController::Set(meta::CurrencyType::Coins, 1200);
  Step(2);
  EXPECT_TRUE(panel->coinsButton->IsInteractable()) << "the balance is followed while open";
  Tap(&panel->coinsButton->gameObject());
  Step(40);
  EXPECT_EQ(meta::LivesSystem::Lives(), 5);
  EXPECT_FALSE(startup::SystemMessage::IsMessageVisible());
}

TEST_F(FeedbackNotes, TheMuteKeySaysSoundOffAndSoundOn) {
  engine::Keys::Push(engine::Command::Mute);
  Step(5);
  EXPECT_EQ(startup::SystemMessage::CurrentMessage(), ui::texts::kSoundOff);
  Shot("mute_note.png");
  // The second press also leaves the sound on again.
  engine::Keys::Push(engine::Command::Mute);
  Step(5);
  EXPECT_EQ(startup::SystemMessage::CurrentMessage(), ui::texts::kSoundOn);
  EXPECT_FALSE(core::AudioController::IsMuted());
}

// A tap on a locked level of the menu's map names the level to finish first.
TEST_F(FeedbackNotes, ATapOnALockedLevelNamesTheLevelToFinishFirst) {
  ui::MapBehavior* map = ui::MapBehavior::Instance();
  ASSERT_TRUE(map);
  ui::MapLevelBehavior* locked = map->FindLevel(2);
  ASSERT_TRUE(locked);
  ASSERT_EQ(locked->state(), ui::MapLevelBehavior::State::Closed);
  // The level stands in the world, not on a page, so its place goes through the camera to get a
  // point to tap.
  engine::Vec3 s = engine::Camera::main()->WorldToScreen(locked->transform().position());
  Tap(engine::Vec2{s.x, s.y});
  Step(5);
  EXPECT_EQ(startup::SystemMessage::CurrentMessage(), ui::texts::FinishLevelFirst(1));
  EXPECT_FALSE(ui::UIController::IsPopupOpened()) << "no level pop-up for a locked level";
  Shot("locked_level_note.png");
}

}  // namespace
