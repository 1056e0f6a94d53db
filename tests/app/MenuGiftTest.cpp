// The free gift on the real menu: claimed with a tap, shown on the confirmation page, then
// waited for; its last claim is kept in the save. Pictures are kept (see PageShot).
#include <cstdio>

#include "core/save/SaveController.h"
#include "core/save/SaveObject.h"
#include "core/time/LocalClock.h"
#include "engine/input/Keys.h"
#include "game/powerups/PowerUpController.h"
#include "meta/currency/CurrencyController.h"
#include "meta/rewards/MenuGift.h"
#include "meta/rewards/RewardsHolder.h"
#include "meta/rewards/UIRewardsConfirmation.h"
#include "tests/support/GameSceneTest.h"
#include "tests/support/PageShot.h"
#include "ui/UIController.h"
#include "ui/pages/GamePages.h"

namespace {

using core::LocalClock;

class MenuGift : public testkit::GameSceneTest {
 protected:
  static constexpr int64_t kNoon = 638000000000000000;  // a day in 2022, 12:00 UTC
  void SetUp() override {
    GameSceneTest::SetUp();
    LocalClock::SetFixed(kNoon);
    OpenGraphics(540, 960);
    ASSERT_NO_FATAL_FAILURE(Build());
    Step(60);
    gift = ui::UIController::GetPage<ui::UIMainMenu>()->gameObject().GetInTree<meta::TimerRewardsHolder>();
    ASSERT_TRUE(gift && gift->timerText && gift->button);
  }
  void TearDown() override {
    LocalClock::Override(nullptr);
    GameSceneTest::TearDown();
  }
  meta::UIRewardsConfirmation* Confirmation() { return ui::UIController::GetPage<meta::UIRewardsConfirmation>(); }
  meta::TimerRewardsHolder* gift = nullptr;
};

// A new player's gift is free at once: a tap gives the content's coins and power-up, shows them
// on the confirmation page and starts the wait; a tap while it runs gives nothing. Escape or a
// tap closes the page; after the wait the gift is free again.
TEST_F(MenuGift, ATapClaimsItShowsWhatCameAndTheWaitStarts) {
  const meta::MenuGiftSettings settings = meta::MenuGiftSettings::Load();
  ASSERT_EQ(settings.powerUps.size(), 1u);
  const game::PUType type = settings.powerUps[0].type;
  EXPECT_EQ(gift->timerText->text, "FREE");
  EXPECT_TRUE(gift->button->IsInteractable());
  testkit::PageShot(*dir, "menu_gift.png");
  const int coins = meta::CurrencyController::Get(meta::CurrencyType::Coins);
  const int stock = game::PowerUpController::Amount(type);

  Tap(&gift->gameObject());
  Step(60);
  EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), coins + settings.coins);
  EXPECT_EQ(game::PowerUpController::Amount(type), stock + settings.powerUps[0].amount);
  ASSERT_TRUE(Confirmation() && Confirmation()->IsOpened()) << "what came is shown";
  std::vector<std::string> shown;
  for (auto& e : Confirmation()->Rewards()) shown.push_back(e.Preview->Text());
  EXPECT_EQ(shown, (std::vector<std::string>{std::to_string(settings.coins), "+" + std::to_string(settings.powerUps[0].amount)}));
  testkit::PageShot(*dir, "menu_gift_confirmation.png");

  engine::Keys::Push(engine::Command::Back);
  Step(60);
  EXPECT_FALSE(Confirmation()->IsOpened()) << "Escape closes it";
  EXPECT_FALSE(gift->button->IsInteractable());
  ASSERT_GE(settings.everyMinutes, 60);
  char left[32];
  std::snprintf(left, sizeof left, "%d:%02d:00", settings.everyMinutes / 60, settings.everyMinutes % 60);
  EXPECT_EQ(gift->timerText->text, left) << "the whole wait, on a clock that stands";
  LocalClock::Advance(LocalClock::TicksPerSecond);
  Step(1);
  EXPECT_NE(gift->timerText->text, left) << "and it counts down";
  Tap(&gift->gameObject());
  Step(10);
  EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), coins + settings.coins) << "nothing while it waits";
  EXPECT_FALSE(Confirmation()->IsOpened());

  core::SaveController::Save(true, false);
  auto* claim = core::SaveController::GetSaveObject<core::SimpleLongSave>("TimerProduct_menuGift");
  EXPECT_EQ(LocalClock::UtcOf(claim->value), kNoon) << "the claim is kept";

  LocalClock::Advance(static_cast<int64_t>(settings.everyMinutes) * 60 * LocalClock::TicksPerSecond + LocalClock::TicksPerSecond);
  Step(2);
  EXPECT_EQ(gift->timerText->text, "FREE");
  Tap(&gift->gameObject());
  Step(60);
  EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), coins + 2 * settings.coins);
}

}  // namespace
