/*
 * Drives the add-lives panel through its real page layout, with real lives, coins, saves and dummy
 * ads behind it. The fixture fixes the clock and loads the save and currencies; each test then
 * calls Start, optionally with a remote config, and Open, which shows the panel. Button clicks
 * change the lives and coins, and the panel's callback appends its result to answers, so tests
 * check balance, lives and answer together. The last test goes without the fixture, to show the
 * panel with no page present.
 */
#include "core/save/SaveController.h"
#include "core/time/LocalClock.h"
#include "core/tween/Tween.h"
#include "engine/platform/Log.h"
#include "engine/scene/Time.h"
#include "meta/currency/CurrencyController.h"
#include "meta/lives/LivesSystem.h"
#include "meta/lives/UIAddLivesPanel.h"
#include "startup/AdDummy.h"
#include "startup/AdDummyScreens.h"
#include "startup/AdsManager.h"
#include "startup/RemoteConfig.h"
#include "startup/SystemMessage.h"
#include "tests/support/PageHost.h"
#include "tests/support/TestKit.h"
#include "ui/UIController.h"
#include "ui/pages/PageLayouts.h"

using namespace meta;
using core::LocalClock;
using engine::GameObject;

namespace {

constexpr int64_t kSecond = LocalClock::TicksPerSecond;
constexpr int64_t kTen = 639'159'048'000'000'000;  // 2026-06-01 10:00

// The shipped panel's layout under a page controller, with lives, coins and the dummy ads.
class AddLivesPanelTest : public testkit::EngineTest {
 protected:
  // The controllers are static, so the save is unloaded before it is loaded again; otherwise a
  // balance from an earlier test could carry over. The single currency must be in db before Init
  // receives its address.
  void SetUp() override {
    EngineTest::SetUp();
    LocalClock::SetFixed(kTen);
    core::Tween::Create(50, 5, 5);
    core::SaveController::UnloadStatic();
    core::SaveController::Init(0, false, 0);
    db.currencies.push_back(Currency{});
    CurrencyController::Init(&db);
  }
  void TearDown() override {
    LocalClock::Override(nullptr);
    EngineTest::TearDown();
  }
  // The remote config has to be in place before the lives and the page are built, since the price
  // text is checked without a further load. An empty string skips it, which leaves the authored
  // price.
  void Start(const std::string& remote = "") {
    if (!remote.empty()) startup::RemoteConfigController::Init(remote);
    LivesSystem::Init(&lives);
    testkit::HostPages([&](GameObject* uiObj) { ui::BuildAddLives(uiObj); });
    panel = ui::UIController::GetPage<UIAddLivesPanel>();
  }
  // Opens the panel and records its answers.
  void Open() {
    // The 20 frames let the slide-in finish, so tests see the panel at rest.
    UIAddLivesPanel::Show([this](bool got) { answers.push_back(got); });
    Step(20);
  }
  void StartAds() {
    startup::SystemMessage::Build()->Init();
    startup::MonetizationSettings ads;
    startup::Monetization::Init(ads);
    startup::AdsManager::Init(ads);
    Step(80);
  }
  // A closing page still counts as displayed until it has slid out, so the hiding flag is needed
  // to tell a panel that was just closed from an open one.
  bool Open_() const { return ui::UIController::IsDisplayed<UIAddLivesPanel>() && !panel->IsPageHiding(); }

  CurrencyDatabase db;
  LivesData lives;
  UIAddLivesPanel* panel = nullptr;
  std::vector<bool> answers;
};

TEST_F(AddLivesPanelTest, ShowsTheCountAndTheTimeToTheNextLifeOrThatTheLivesAreFull) {
  Start();
  Open();
  EXPECT_EQ(panel->livesAmountText->text, "5");
  EXPECT_TRUE(panel->fullObject->activeSelf());
  EXPECT_FALSE(panel->timerObject->activeSelf());

  LivesSystem::TakeLife(5);
  // With 0.75 s gone, 1199.25 of the 1200 s are left, which shows as 19:59.
  LocalClock::Advance(kSecond / 2 + kSecond / 4);
  Step(20);
  EXPECT_EQ(panel->livesAmountText->text, "0") << "it follows the status while open";
  EXPECT_EQ(panel->timeText->text, "19:59");
  EXPECT_TRUE(panel->timerObject->activeSelf());
  EXPECT_FALSE(panel->fullObject->activeSelf());
}

TEST_F(AddLivesPanelTest, SlidesInAndFadesWhileTheGameIsStoppedAndStopsItUntilClosed) {
  Start();
  // Colour and position are read before opening, because the animation changes both and must end
  // exactly on them.
  engine::Color authored = panel->backgroundImage->color;
  engine::Vec2 shown = panel->panel->anchoredPosition;
  LivesSystem::TakeLife(5);
  Open();
  EXPECT_EQ(engine::Time::timeScale(), 0) << "a pause pop-up";
  EXPECT_FLOAT_EQ(panel->panel->anchoredPosition.y, shown.y) << "moved on unscaled time";
  EXPECT_FLOAT_EQ(panel->backgroundImage->color.a, authored.a);
  panel->closeButton->Click();
  // The caller hears the answer in the click itself, while time stays stopped until the slide-out
  // ends.
  ASSERT_EQ(answers, std::vector<bool>{false}) << "told as the hide starts";
  EXPECT_EQ(engine::Time::timeScale(), 0) << "still sliding out";
  Step(20);
  EXPECT_FALSE(ui::UIController::IsDisplayed<UIAddLivesPanel>());
  EXPECT_FLOAT_EQ(panel->panel->anchoredPosition.y, panel->hidePos.y);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(AddLivesPanelTest, TheRefillCostsExactlyThePriceAndOneCoinShortBuysNothing) {
  Start();
  LivesSystem::TakeLife(4);
  EXPECT_EQ(panel->coinsRefillPriceText->text, "900");
  CurrencyController::Set(CurrencyType::Coins, 899);
  Open();
  panel->coinsButton->Click();
  EXPECT_EQ(LivesSystem::Lives(), 1);
  EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 899);
  EXPECT_TRUE(Open_()) << "nothing bought: it stays";
  EXPECT_TRUE(answers.empty());
  // The same open panel is tried again with one coin more: 900 - 900 leaves 0, and the lives go
  // from 1 to 5.
  CurrencyController::Set(CurrencyType::Coins, 900);
  panel->coinsButton->Click();
  EXPECT_EQ(LivesSystem::Lives(), 5);
  EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 0);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(Open_());
}

TEST_F(AddLivesPanelTest, TheRemotePriceIsTakenEvenWhenItsCurrencyIsUnknown) {
  engine::LogCapture log;
  // Price and currency are taken separately, so an unknown currency name is logged without losing
  // the 250.
  Start(R"({"lives": {"currency": "Gems", "price": 250}})");
  EXPECT_EQ(panel->RefillPrice().amount, 250);
  EXPECT_EQ(panel->RefillPrice().currencyType, CurrencyType::Coins) << "the authored currency stays";
  EXPECT_EQ(panel->coinsRefillPriceText->text, "250");
  EXPECT_TRUE(log.Contains("Gems"));
  startup::RemoteConfigController::UnloadStatic();
}

TEST_F(AddLivesPanelTest, ARemotePriceBelowNothingKeepsTheAuthoredOneAndSellsNothingForFree) {
  engine::LogCapture log;
  Start(R"({"lives": {"price": -900}})");
  int authored = panel->RefillPrice().amount;
  // The checks below need a price above 0, as a free refill would succeed with no coins.
  ASSERT_GT(authored, 0);
  EXPECT_TRUE(log.Contains("[Lives]: the refill's price of -900 is below 0"));
  LivesSystem::TakeLife(4);
  // If -900 were accepted, taking it from a balance of 0 would add 900 coins.
  CurrencyController::Set(CurrencyType::Coins, 0);
  Open();
  panel->coinsButton->Click();
  EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 0) << "no coins paid to the buyer";
  EXPECT_EQ(LivesSystem::Lives(), 1);
  EXPECT_TRUE(Open_());
  startup::RemoteConfigController::UnloadStatic();
}

TEST_F(AddLivesPanelTest, AWatchedVideoGivesALifeAboveTheMaximumAndAnUnwatchedOneNothing) {
  Start();
  StartAds();
  auto* dummy = startup::AdsManager::Dummy()->Controller();
  Open();
  panel->rvButton->Click();
  EXPECT_FALSE(panel->rvButton->interactable) << "inert while the video is pending";
  // Closing the video early answers false and leaves the 5 lives alone, yet the panel still
  // closes.
  dummy->RewardedCloseButton()->Click();
  Step(2);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(LivesSystem::Lives(), 5);
  EXPECT_TRUE(panel->rvButton->interactable);
  // The first hide has to finish before the panel is opened a second time.
  Step(20);
  Open();
  panel->rvButton->Click();
  dummy->GetRewardButton()->Click();
  Step(2);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(LivesSystem::Lives(), 6) << "above the maximum of 5";
  startup::SystemMessage::UnloadStatic();
}

TEST(AddLivesPanelWithoutPage, AnswersFalseAtOnce) {
  testkit::TempDir dir;
  engine::Runtime runtime;
  std::vector<bool> answers;
  // No frame is stepped, so the callback must run inside Show; a caller waiting for an answer
  // would otherwise never get one.
  UIAddLivesPanel::Show([&](bool got) { answers.push_back(got); });
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(UIAddLivesPanel::Exists());
}

}  // namespace
