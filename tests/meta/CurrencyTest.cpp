/*
 * Checks how coin balances are loaded, changed, reported, formatted and shown. The fixture
 * prepares an empty save and a database whose one currency defaults to 40, but leaves
 * CurrencyController::Init to each test, so that a test can first alter the database or the remote
 * config. Changes made through the controller reach global listeners, analytics and widgets, and
 * Restart sends the balance through the save and back. The last test writes raw amounts into the
 * save to check the limits of the range.
 */
#include "core/save/SaveController.h"
#include "core/tween/Tween.h"
#include "engine/platform/Log.h"
#include "meta/currency/CurrencyController.h"
#include "meta/currency/CurrencyWidgets.h"
#include "startup/Analytics.h"
#include "startup/RemoteConfig.h"
#include "tests/support/TestKit.h"

using namespace meta;

namespace {

class CurrencyTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    core::SaveController::UnloadStatic();
    core::SaveController::Init(0, false, 0);
    Currency coins;
    coins.defaultAmount = 40;
    db.currencies.push_back(coins);
  }
  // Saves, drops both controllers and loads them again, as a new session would. The currencies are
  // initialised last because they take their balances from the loaded save.
  void Restart() {
    core::SaveController::Save(true, false);
    CurrencyController::UnloadStatic();
    core::SaveController::UnloadStatic();
    core::SaveController::Init(0, false, 0);
    CurrencyController::Init(&db);
  }
  CurrencyDatabase db;
};

TEST(CurrencyHelper, FormatsLargeAmountsShort) {
  struct Case {
    int value;
    const char* text;
  };
  // Values below 1000, negative ones included, are printed whole. Above that, trailing zeros are
  // dropped: 1234 gives 1.23K, while 1999 rounds to 2.00 and shows as 2K. 999999 stays at 999K, so
  // the text never reads 1000K.
  for (Case c : {Case{0, "0"}, Case{999, "999"}, Case{-1500, "-1500"}, Case{1000, "1K"}, Case{1234, "1.23K"},
                 Case{1500, "1.5K"}, Case{1999, "2K"}, Case{9999, "10K"}, Case{12345, "12.3K"}, Case{99999, "100K"},
                 Case{123456, "123K"}, Case{999999, "999K"}, Case{1000000, "1M"}, Case{1250000, "1.25M"},
                 Case{999999999, "1B"}, Case{2147483647, "2.15B"}})
    EXPECT_EQ(CurrencyHelper::Format(c.value), c.text) << c.value;
  EXPECT_EQ((CurrencyAmount{CurrencyType::Coins, 900}).GetTextWithIcon(), "<sprite name=Coins>900");
}

TEST_F(CurrencyTest, ANewSaveTakesTheRemoteStartAndAnExistingOneKeepsItsBalance) {
  CurrencyController::Init(&db);
  EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 40) << "the database default without a record";
  CurrencyController::Add(CurrencyType::Coins, 5);
  // The remote start of 250 is set before the restart, so the 45 (40 + 5) shows that a stored
  // record wins over it.
  startup::RemoteConfigController::Init(R"({"currencies": {"defaultCount":[{"Coins":250}]}})");
  Restart();
  EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 45) << "an existing save keeps its balance";

  // With the save cleared there is no record, and now the remote 250 wins over the database
  // default of 40.
  core::SaveController::UnloadStatic();
  CurrencyController::UnloadStatic();
  core::SaveController::Init(0, true, 0);  // a clear save
  CurrencyController::Init(&db);
  EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 250);
}

TEST_F(CurrencyTest, ChangesRaiseTheirEventAndReportSourcesAndSinks) {
  CurrencyController::Init(&db);
  std::vector<int> diffs;
  int id = CurrencyController::SubscribeGlobalCallback([&](Currency&, int d) { diffs.push_back(d); });
  std::vector<std::pair<int, std::string>> reports;
  startup::AnalyticsController::Subscribe([&](startup::AnalyticsEventType t, const startup::IAnalyticsEventData& d) {
    // The cast to a reference throws if an event of another type arrives, so a stray report fails
    // the test instead of being skipped.
    auto& c = dynamic_cast<const startup::AnalyticsCurrencyData&>(d);
    reports.emplace_back(static_cast<int>(t), c.Source + ":" + std::to_string(c.CurrenciesDelta.at(0)));
  });
  CurrencyController::Add(CurrencyType::Coins, 100, "LevelComplete");
  CurrencyController::Substract(CurrencyType::Coins, 30, "RefillLives");
  CurrencyController::Substract(CurrencyType::Coins, 500);
  CurrencyController::Set(CurrencyType::Coins, 7);
  // Listeners get the signed amount that was asked for: -500 is passed on though only 110 coins
  // were left. Set passes 0, so the sum of the differences does not give the balance.
  EXPECT_EQ(diffs, (std::vector<int>{100, -30, -500, 0}));
  EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 7);
  // Only the two changes that name a source are reported. A sink is reported as a positive 30, and
  // the event type tells it from a source.
  EXPECT_EQ(reports, (std::vector<std::pair<int, std::string>>{{10, "LevelComplete:100"}, {11, "RefillLives:30"}}));
  EXPECT_TRUE(core::SaveController::IsSaveRequired());
  CurrencyController::UnsubscribeGlobalCallback(id);
  CurrencyController::Add(CurrencyType::Coins, 1);
  EXPECT_EQ(diffs.size(), 4u);
}

TEST_F(CurrencyTest, ATypeListedTwiceIsLoggedAndSharesOneBalance) {
  // The copy has the same type, so both entries must point at one save record; with two, a change
  // through one entry would not show in the other.
  db.currencies.push_back(db.currencies[0]);
  engine::LogCapture log;
  CurrencyController::Init(&db);
  EXPECT_TRUE(log.Contains("[Currency Syste]: Currency with type Coins added to database twice!"));
  EXPECT_EQ(CurrencyController::Currencies()[0].save(), CurrencyController::Currencies()[1].save());
  // A second Init must return before it looks at its argument, or the working database would be
  // replaced by null.
  CurrencyController::Init(nullptr);  // later calls do nothing
  EXPECT_TRUE(CurrencyController::IsInitialized());
}

TEST_F(CurrencyTest, APriceButtonComesAliveWhenTheBalanceReachesThePrice) {
  CurrencyController::Init(&db);
  CurrencyController::Set(CurrencyType::Coins, 899);
  auto* obj = engine::GameObject::Create("buy");
  auto* b = obj->Add<UICurrencyButton>();
  // The parts are wired by hand before Init, which writes the price and the enabled state into
  // them.
  b->button = obj->Add<engine::Button>();
  b->buttonImage = obj->Add<engine::Image>();
  b->buttonText = engine::GameObject::Create("price", obj)->Add<engine::Text>();
  b->textAndIconFader = b->buttonText->gameObject().Add<engine::WidgetGroup>();
  int bought = 0;
  b->OnPurchased([&] { ++bought; });
  b->Init(900);
  EXPECT_EQ(b->buttonText->text, "900");
  EXPECT_FALSE(b->button->interactable);
  EXPECT_FLOAT_EQ(b->textAndIconFader->alpha, 0.6f);
  b->button->Click();
  EXPECT_EQ(bought, 0);
  // 899 + 1 meets the price exactly, and no frame is stepped, so the button has to react to the
  // change event itself.
  CurrencyController::Add(CurrencyType::Coins, 1);
  EXPECT_TRUE(b->button->interactable) << "at once, through the change event";
  EXPECT_FLOAT_EQ(b->textAndIconFader->alpha, 1);
  b->button->Click();
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 0);
  // The purchase takes the balance to 0, and that same change disables the button again.
  EXPECT_FALSE(b->button->interactable);

  auto* panelObj = engine::GameObject::Create("balance");
  // The object stays inactive until the widget has its text, so whatever runs on activation finds
  // it assigned.
  panelObj->SetActive(false);
  auto* panel = panelObj->Add<CurrencyUIPanelSimple>();
  panel->text = engine::GameObject::Create("t", panelObj)->Add<engine::Text>();
  panel->useFormattedAmount = true;
  panelObj->SetActive(true);
  // The purchase above left 0 coins, so the panel shows just these 1500.
  CurrencyController::Add(CurrencyType::Coins, 1500);
  EXPECT_EQ(panel->text->text, "1.5K");
}

TEST_F(CurrencyTest, APriceButtonHiddenWhileTheBalanceChangedIsRightWhenShownAgain) {
  CurrencyController::Init(&db);
  CurrencyController::Set(CurrencyType::Coins, 0);
  auto* obj = engine::GameObject::Create("buy");
  auto* b = obj->Add<UICurrencyButton>();
  b->button = obj->Add<engine::Button>();
  b->textAndIconFader = obj->Add<engine::WidgetGroup>();
  b->Init(900);
  ASSERT_FALSE(b->button->interactable);
  // The balance passes the price in both directions while the button is hidden, so the state has
  // to be worked out again on activation and not only on change events.
  obj->SetActive(false);
  CurrencyController::Add(CurrencyType::Coins, 1000);
  obj->SetActive(true);
  EXPECT_TRUE(b->button->interactable);
  EXPECT_FLOAT_EQ(b->textAndIconFader->alpha, 1);
  obj->SetActive(false);
  CurrencyController::Set(CurrencyType::Coins, 10);
  obj->SetActive(true);
  EXPECT_FALSE(b->button->interactable) << "and the other way round";
}

}  // namespace

namespace {

TEST_F(CurrencyTest, BalancesAtTheEndsOfTheirRangeNeitherWrapNorStayOutside) {
  struct Case {
    int saved;
    int change;
    int want;
  };
  // 2147483600 + 100 would pass the int maximum by 53 and wrap, so it stops at the maximum. A
  // saved -4 is first brought to 0, hence 0 + 10 = 10. The int minimum is written as a subtraction
  // because 2147483648 does not fit an int.
  for (Case c : {Case{2147483647, 25, 2147483647}, Case{2147483600, 100, 2147483647}, Case{-4, 10, 10},
                 Case{-2147483647 - 1, 0, 0}}) {
    CurrencyController::UnloadStatic();
    core::SaveController::UnloadStatic();
    core::SaveController::Init(0, true, 0);  // each case from a new player: no last good copy to fall back on
    // Writes the raw amount past the controller's own limits. The key must be the one the
    // controller loads, or the case would test the default amount.
    core::SaveController::GetSaveObject<Currency::Save>("currency:0")->amount = c.saved;
    // Capturing starts before Restart because the repair is logged during loading.
    engine::LogCapture log;
    Restart();
    if (c.saved < 0) {
      EXPECT_TRUE(log.Contains("cannot be used as saved")) << c.saved;
    }
    CurrencyController::Add(CurrencyType::Coins, c.change);
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), c.want) << c.saved << " + " << c.change;
  }
}

}  // namespace
