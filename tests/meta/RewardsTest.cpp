/*
 * Exercises rewards from the amounts they hold to the coins, lives and previews they yield,
 * together with the holders that hand them out for a timer, a watched video or a price. The
 * fixture runs currency, lives and a hosted confirmation page on a fixed clock, so LocalClock time
 * moves only where a test advances it, while Step runs the frames that start holders, drive
 * animations and deliver queued results. Holders get their set and ids before the first Step, as
 * that is when they initialize. A claim passes from the holder through its set, which may be
 * shared, to the controllers, and then to the page or straight to the subscribers.
 */
#include "core/save/SaveController.h"
#include "core/time/LocalClock.h"
#include "core/tween/Tween.h"
#include "engine/platform/Log.h"
#include "engine/scene/Time.h"
#include "meta/currency/CurrencyController.h"
#include "meta/lives/LivesSystem.h"
#include "meta/rewards/CurrencyReward.h"
#include "meta/rewards/LivesRewards.h"
#include "meta/rewards/RewardsHolder.h"
#include "meta/rewards/SkinReward.h"
#include "meta/currency/CurrencyWidgets.h"
#include "meta/rewards/UIRewardsConfirmation.h"
#include "startup/AdDummy.h"
#include "startup/AdDummyScreens.h"
#include "startup/AdsManager.h"
#include "startup/Analytics.h"
#include "startup/SystemMessage.h"
#include "tests/support/PageHost.h"
#include "tests/support/TestKit.h"
#include "ui/UIController.h"
#include "ui/pages/PopupLayouts.h"

using namespace meta;
using core::LocalClock;
using engine::GameObject;

namespace {

constexpr int64_t kSecond = LocalClock::TicksPerSecond;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kTen = 639'159'048'000'000'000;  // 2026-06-01 10:00

std::shared_ptr<engine::Sprite> Picture(const char* name) {
  return engine::Sprite::Whole(engine::Texture::FromPixels(1, 1, {0xffffffffu}, name));
}

// Puts all the amounts into one reward, so {100, 50} makes a single reward with two coin entries,
// not two rewards. An empty source keeps the reward out of the analytics.
std::shared_ptr<CurrencyReward> Coins(std::vector<int> amounts, std::string source = "") {
  auto r = std::make_shared<CurrencyReward>();
  for (int a : amounts) r->currencies.push_back({CurrencyType::Coins, a});
  r->analyticsSource = std::move(source);
  return r;
}

// Coins, lives and a page controller with the confirmation page, on a fixed clock.
class RewardsTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The clock is fixed before the systems start, so a time they take from LocalClock at start-up
    // counts from kTen and not from the real time of day.
    LocalClock::SetFixed(kTen);
    core::Tween::Create(50, 5, 5);
    core::SaveController::UnloadStatic();
    core::SaveController::Init(0, false, 0);
    Currency coins;
    coins.icon = coinIcon;
    db.currencies.push_back(coins);
    CurrencyController::Init(&db);
    lives.rewardPreviewSprite = heart;
    LivesSystem::Init(&lives);
    testkit::HostPages([&](GameObject* uiObj) { ui::BuildRewardsConfirmation(uiObj); });
    // The lookup has to follow HostPages, which builds the page it returns.
    page = ui::UIController::GetPage<UIRewardsConfirmation>();
    analytics = startup::AnalyticsController::Subscribe([this](startup::AnalyticsEventType t, const startup::IAnalyticsEventData& d) {
      // The cast relies on the type test before it: a CurrencySource event carries
      // AnalyticsCurrencyData.
      if (t == startup::AnalyticsEventType::CurrencySource) sources.push_back(static_cast<const startup::AnalyticsCurrencyData&>(d));
    });
  }
  void TearDown() override {
    // The clock is static, so a fixed time left in place would carry over into the next test.
    LocalClock::Override(nullptr);
    EngineTest::TearDown();
  }
  // The texts of the shown previews, in page order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    // An entry whose Behavior is gone is skipped, while a live one without a text counts as an
    // empty string, so a missing label shows as a mismatch and not as a shorter list.
    for (auto& e : page->Rewards())
      if (e.Behavior) out.push_back(e.Behavior->text ? e.Behavior->text->text : "");
    return out;
  }
  template <class H>
  H* Holder(std::shared_ptr<RewardsSet> set, bool showPopup = true) {
    auto* h = GameObject::Create("Holder")->Add<H>();
    h->rewardSet = std::move(set);
    h->showPopup = showPopup;
    return h;
  }

  std::shared_ptr<engine::Sprite> coinIcon = Picture("coin"), heart = Picture("heart");
  // SetUp hands both data objects to their systems by address, so they are members and last as
  // long as the fixture.
  CurrencyDatabase db;
  LivesData lives;
  UIRewardsConfirmation* page = nullptr;
  std::vector<startup::AnalyticsCurrencyData> sources;
  int analytics = 0;
};

TEST_F(RewardsTest, TwoCoinEntriesAddUpAndReportTheFirstAmountOnce) {
  RewardsSet set;
  set.rewards = {Coins({100, 50}, "Chest")};
  int received = 0;
  set.OnRewardRecieved([&] { ++received; });
  set.ApplyReward();
  // Both entries are credited, 100 + 50 = 150, though the report carries just 100: its map keeps
  // one amount per currency type and does not add the second entry to it.
  EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 150);
  ASSERT_EQ(sources.size(), 1u) << "one line for the whole reward";
  EXPECT_EQ(sources[0].Source, "Chest");
  EXPECT_EQ(sources[0].CurrenciesDelta, (std::map<int32_t, int>{{0, 100}})) << "the first entry of a type wins";
  EXPECT_EQ(received, 1);

  set.rewards = {Coins({20})};  // no source: no report
  set.ApplyReward();
  EXPECT_EQ(sources.size(), 1u);
}

TEST_F(RewardsTest, PreviewsSortLivesBeforeCoinsAndPickTheirPictures) {
  auto life = std::make_shared<LivesReward>();
  life->livesAmount = 2;
  auto infinite = std::make_shared<LivesInfiniteModeReward>();
  infinite->durationInMinutes = 90;
  RewardsSet set;
  // The coins go in first and come out last, while the two lives rewards keep their order. 90
  // minutes is cut to whole hours, "1 hr", and 1500 is shortened to "1.5K".
  set.rewards = {Coins({1500}), life, infinite};
  ASSERT_TRUE(UIRewardsConfirmation::Display(set.GetPreviews(), nullptr));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"+2", "1 hr", "1.5K"})) << "order 0 first, in the set's order; coins at 10";
  EXPECT_EQ(page->Rewards()[2].Behavior->image->sprite, coinIcon);
  EXPECT_EQ(page->Rewards()[0].Behavior->image->sprite, heart);

  // Preview settings: the first override above the amount, else the last one.
  auto small = Picture("small"), big = Picture("big");
  auto settings = std::make_shared<CurrencyRewardPreviewSettings>();
  settings->overrides = {{1000, big}, {100, small}};  // put in order when the currency starts
  CurrencyController::Currencies()[0].previewSettings = settings;
  // Init sorts the overrides to {100, small}, {1000, big}. The lookup takes the first one above
  // the amount, so in the unsorted list 50 would meet 1000 first and get the big picture.
  CurrencyController::Currencies()[0].Init();
  // 50 lies below 100 and gets small; 500 passes 100 and stops at 1000, which is big; 5000 is
  // above both and falls back to the last one, big again.
  for (auto [amount, sprite] : {std::pair{50, small}, {500, big}, {5000, big}}) {
    auto p = Coins({amount})->GetRewardPreviews();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0]->Icon(), sprite) << amount;
    EXPECT_EQ(p[0]->SortingOrder(), 10);
  }
  // The currency holds the same settings object, so clearing the list here changes the next lookup
  // without another Init.
  settings->overrides.clear();
  EXPECT_EQ(Coins({50})->GetRewardPreviews()[0]->Icon(), coinIcon) << "no overrides: the currency's icon";
  EXPECT_TRUE(Coins({})->GetRewardPreviews().empty());
}

TEST_F(RewardsTest, SevenPreviewsShrinkTheGridAndSixDoNot) {
  for (int n : {6, 7}) {
    RewardsSet set;
    for (int i = 0; i < n; ++i) set.rewards.push_back(Coins({10 + i}));
    ASSERT_TRUE(UIRewardsConfirmation::Display(set.GetPreviews(), nullptr));
    Step(1);
    EXPECT_EQ(page->rewardsGrid->cellSize.x, n >= 7 ? 200 : 300) << n;
    EXPECT_EQ(page->rewardsGrid->cellSize.y, n >= 7 ? 200 : 300) << n;
    EXPECT_FLOAT_EQ(page->Rewards()[0].Behavior->gameObject().transform().localScale().x, n >= 7 ? 0.8f : 1.f) << n;
    EXPECT_EQ(page->Rewards().size(), static_cast<size_t>(n)) << "the last display's widgets only";
    // The page is hidden and given 30 frames to close before the next display. The loop reuses one
    // page, so the count of seven shows that the new widgets replaced the six instead of joining
    // them.
    ui::UIController::HidePage(page);
    Step(30);
  }
  // An empty list is refused with false and the close callback is not run, so a caller has to go
  // by the return value to carry on.
  EXPECT_FALSE(UIRewardsConfirmation::Display({}, [] { ADD_FAILURE(); })) << "nothing to show";
}

TEST_F(RewardsTest, TheConfirmationAnimatesUnderAPauseAndClosesOnARelease) {
  RewardsSet set;
  set.rewards = {Coins({100}), std::make_shared<LivesReward>()};
  int closed = 0;
  // At scale 0 scaled time stands still, and a fade tied to it would stay at its start value. The
  // scale is global, hence the reset to 1 at the end.
  engine::Time::SetTimeScale(0);
  ASSERT_TRUE(UIRewardsConfirmation::Display(set.GetPreviews(), [&] { ++closed; }));
  Step(50);
  auto* first = page->Rewards()[0].Behavior.Get();
  EXPECT_FLOAT_EQ(first->Group()->alpha, 1) << "faded in on unscaled time";
  EXPECT_FLOAT_EQ(first->image->gameObject().transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(page->tapToClaimText->color.a, 1);
  // The release only starts the closing: after 10 frames the widgets are still folding, and by 20
  // the page is gone and the callback has run once.
  page->backgroundImage->gameObject().Get<engine::PointerCallbacks>()->OnRelease({});
  Step(10);
  EXPECT_EQ(closed, 0) << "the widgets fold first";
  Step(10);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(page->IsPageDisplayed());
  engine::Time::SetTimeScale(1);
}

TEST_F(RewardsTest, HoldersSharingASetBothHearItAndShowOnePage) {
  auto set = std::make_shared<RewardsSet>();
  set->rewards = {Coins({100})};
  auto* a = Holder<TimerRewardsHolder>(set);
  auto* b = Holder<TimerRewardsHolder>(set);
  // The claim time is saved under "TimerProduct_" plus saveID, so without an id of its own b would
  // share a's timer as well as its set.
  b->saveID = "other";
  int heardA = 0, heardB = 0;
  a->RewardReceived().Subscribe([&] { ++heardA; });
  b->RewardReceived().Subscribe([&] { ++heardB; });
  Step(1);
  // One click applies the set once, and the set tells both holders. Both have the pop-up on, so
  // the page is displayed twice and the second display replaces the first, which leaves one
  // preview on it.
  a->OnClick();
  Step(5);
  EXPECT_TRUE(page->IsPageDisplayed());
  EXPECT_EQ(page->Rewards().size(), 1u);
  EXPECT_EQ(heardA + heardB, 0) << "they wait for the page";
  ui::UIController::HidePage(page);
  Step(30);
  EXPECT_EQ(heardA, 1);
  EXPECT_EQ(heardB, 1) << "a display replaced while open still hears the page close";
  EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 100) << "applied once";

  // Without the pop-up the holder hears it at once; a holder without a set says so.
  auto* quiet = Holder<TimerRewardsHolder>(set, false);
  quiet->saveID = "quiet";
  int heard = 0;
  quiet->RewardReceived().Subscribe([&] { ++heard; });
  // The capture has to be open before the Step below, in which the holder without a set starts and
  // logs.
  engine::LogCapture log;
  auto* none = Holder<TimerRewardsHolder>(nullptr);
  Step(1);
  EXPECT_TRUE(log.Contains("Rewards Set isn't linked!"));
  EXPECT_FALSE(none->IsInitialized());
  quiet->OnClick();
  EXPECT_EQ(heard, 1);
}

TEST_F(RewardsTest, TheTimerCountsDownFromTheClaimAndSaysFree) {
  auto set = std::make_shared<RewardsSet>();
  set->rewards = {Coins({25})};
  auto* h = Holder<TimerRewardsHolder>(set, false);
  h->timerDurationInMinutes = 30;
  h->timerText = GameObject::Create("Time", &h->gameObject())->Add<engine::Text>();
  auto* buttonObj = GameObject::Create("Button", &h->gameObject());
  buttonObj->Add<engine::Image>();
  h->button = buttonObj->Add<engine::Button>();
  Step(1);
  EXPECT_EQ(h->timerText->text, "FREE") << "a new save is available at once";
  EXPECT_TRUE(h->button->interactable);
  h->button->Click();
  EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 25);
  // Half a second after the claim 29:59.5 remains, and the text drops the fraction.
  LocalClock::Advance(kSecond / 2);
  Step(1);
  EXPECT_EQ(h->timerText->text, "29:59");
  EXPECT_FALSE(h->button->interactable);
  h->button->Click();
  EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 25) << "nothing while it counts";
  EXPECT_FLOAT_EQ(engine::UIRect::Of(&h->timerText->gameObject())->sizeOffset.x, 275);
  EXPECT_FLOAT_EQ(engine::UIRect::Of(buttonObj)->sizeOffset.x, 280);
  LocalClock::Advance(30 * kMinute);
  Step(1);
  EXPECT_EQ(h->timerText->text, "FREE");

  // Long timers show their hours; a clock set back never shows more than the whole duration.
  h->timerDurationInMinutes = 90;
  // The claim is now 30 + 60 minutes and half a second old, just over the new duration of 90
  // minutes, so the reward is free under the longer timer too.
  LocalClock::Advance(60 * kMinute);
  Step(1);
  ASSERT_EQ(h->timerText->text, "FREE");
  h->button->Click();
  Step(1);
  EXPECT_EQ(h->timerText->text, "1:30:00");
  // Counted from the claim, the clock set back ten minutes would leave 1:40:00; the text is held
  // at the full duration.
  LocalClock::Advance(-10 * kMinute);
  Step(1);
  EXPECT_EQ(h->timerText->text, "1:30:00");
  // This puts the clock only 80 minutes and one second past the claim, yet the reward is free,
  // because the wait was restarted from the set-back time.
  LocalClock::Advance(90 * kMinute + kSecond);
  Step(1);
  EXPECT_EQ(h->timerText->text, "FREE") << "a clock set back holds the reward one duration, not until the old claim's time";

  // A claim stamped a year ahead (a save from elsewhere) is waited out from now, not till then.
  auto* save = core::SaveController::GetSaveObject<core::SimpleLongSave>("TimerProduct_" + h->saveID);
  // Writing the save object changes the claim under a holder that is already running, which picks
  // it up in the next frame. The wait then shows one duration, 1:30:00, instead of a year and a
  // half hour more.
  save->value = LocalClock::ToBinaryUtc(LocalClock::UtcNowTicks() + 365 * 24 * 60 * kMinute);
  Step(1);
  EXPECT_EQ(h->timerText->text, "1:30:00");
  LocalClock::Advance(90 * kMinute + kSecond);
  Step(1);
  EXPECT_EQ(h->timerText->text, "FREE");
}

TEST_F(RewardsTest, AVideoHolderGivesOnlyForAWatchedVideoAndStaysHiddenOnceObtained) {
  startup::SystemMessage::Build()->Init();
  startup::MonetizationSettings ads;
  startup::Monetization::Init(ads);
  startup::AdsManager::Init(ads);
  // The first video takes about a second to load, so these frames have to pass before a click can
  // open one.
  Step(80);
  auto set = std::make_shared<RewardsSet>();
  set->rewards = {std::make_shared<LivesReward>()};
  auto* h = Holder<AdsRewardsHolder>(set, false);
  h->rewardID = "gift";
  h->disableAfterPurchase = true;
  // The view is not handed a reward here; it finds the LivesReward in the holder's set, whose
  // default amount gives "x1".
  auto* view = h->AddView<LivesRewardView>();
  view->amountText = GameObject::Create("Amount", &h->gameObject())->Add<engine::Text>();
  Step(1);
  EXPECT_EQ(view->amountText->text, "x1") << "the view is bound to its kind of reward";
  auto* dummy = startup::AdsManager::Dummy()->Controller();
  h->OnClick();
  dummy->RewardedCloseButton()->Click();
  // The video's answer is queued for the main loop, so its effect can be checked only after frames
  // have run.
  Step(2);
  EXPECT_EQ(LivesSystem::Lives(), 5) << "not watched: nothing";
  EXPECT_TRUE(h->gameObject().activeSelf());
  h->OnClick();
  dummy->GetRewardButton()->Click();
  Step(2);
  EXPECT_EQ(LivesSystem::Lives(), 6) << "a life also above the maximum";
  EXPECT_FALSE(h->gameObject().activeSelf());
  // The obtained state is stored under the rewardID and not in the holder, which is why a new
  // holder with the same id starts hidden.
  EXPECT_TRUE(ProductFlag("gift")->value);

  auto* again = Holder<AdsRewardsHolder>(set, false);
  again->rewardID = "gift";
  again->disableAfterPurchase = true;
  Step(1);
  EXPECT_FALSE(again->gameObject().activeSelf()) << "the flag keeps it hidden";
  // This test built SystemMessage itself, outside the fixture's SetUp, so it also takes it down.
  startup::SystemMessage::UnloadStatic();
}

TEST_F(RewardsTest, ACoinHolderSellsForItsPriceOnceAndSharesItsFlagById) {
  auto set = std::make_shared<RewardsSet>();
  auto skin = std::make_shared<SkinReward>();
  skin->skinID = "gold";
  set->rewards = {std::make_shared<LivesInfiniteModeReward>(), skin};
  // Builds holders that are alike down to the rewardID, so a sale by one counts for the other. The
  // price sits on the holder, while the clickable Button is linked to the currency button by hand.
  auto buyer = [&] {
    auto* h = Holder<CurrencyRewardsHolder>(set, false);
    h->rewardID = "bundle";
    h->disableAfterPurchase = true;
    h->price = {CurrencyType::Coins, 300};
    auto* b = GameObject::Create("Buy", &h->gameObject());
    b->Add<engine::Image>();
    h->currencyButton = b->Add<UICurrencyButton>();
    h->currencyButton->button = b->Add<engine::Button>();
    return h;
  };
  auto* h = buyer();
  // A refused sale takes nothing: 299 stays 299. The comparison includes the price itself, so 300
  // is enough and leaves 0.
  CurrencyController::Set(CurrencyType::Coins, 299);
  Step(1);
  h->currencyButton->button->Click();
  EXPECT_FALSE(LivesSystem::InfiniteMode()) << "one coin short";
  EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 299);
  CurrencyController::Set(CurrencyType::Coins, 300);
  engine::LogCapture log;
  h->currencyButton->button->Click();
  EXPECT_TRUE(LivesSystem::InfiniteMode()) << "exactly the price";
  EXPECT_EQ(CurrencyController::Get(CurrencyType::Coins), 0);
  // The skin part of the bundle only logs, yet the sale stands: the infinite lives are given, the
  // price is taken and the holder hides.
  EXPECT_TRUE(log.Contains("no skin service")) << "the skin gives nothing and says so";
  EXPECT_FALSE(h->gameObject().activeSelf());
  EXPECT_EQ(set->GetPreviews().back()->Text(), "NEW SKIN!");

  auto* twin = buyer();
  Step(1);
  EXPECT_FALSE(twin->gameObject().activeSelf()) << "an equal id shares the flag";
}

// A reward that can run out, as a skin already owned does.
struct Limited : Reward {
  bool gone = false;
  void ApplyReward() override {}
  bool CheckDisableState() const override { return gone; }
};

TEST_F(RewardsTest, AHolderHidesOnceItsRewardRunsOutWhileItsPageShows) {
  auto limited = std::make_shared<Limited>();
  auto set = std::make_shared<RewardsSet>();
  // One spent reward is enough to hide the holder: the coins could still be given, but limited
  // alone decides.
  set->rewards = {Coins({10}), limited};
  auto* h = Holder<TimerRewardsHolder>(set, false);
  // The holder is initialized without a page, so the test plays the page's part by calling
  // OnPageStateChanged itself.
  h->Init(nullptr);
  Step(1);
  limited->gone = true;
  // A dirty mark waits for the page: the Step leaves the holder active and still dirty, and the
  // check runs inside OnPageStateChanged(true), with no further frame needed.
  h->MarkAsDirty();
  Step(1);
  EXPECT_TRUE(h->gameObject().activeSelf()) << "its page is not shown: no check";
  EXPECT_TRUE(h->IsDirty());
  engine::LogCapture log;
  h->OnPageStateChanged(true);
  EXPECT_FALSE(h->gameObject().activeSelf()) << "checked as the page shows";
  EXPECT_FALSE(h->IsDirty());

  auto* fresh = Holder<TimerRewardsHolder>(set, false);
  fresh->saveID = "fresh";
  Step(1);
  EXPECT_FALSE(fresh->gameObject().activeSelf()) << "a set already run out hides at start";

  // On a shown page the check runs in the frame after the view says so, and names the reward.
  limited->gone = false;
  auto* shown = Holder<TimerRewardsHolder>(set, false);
  shown->saveID = "shown";
  Step(1);
  // The reward is available again at this point, so showing the page hides nothing, and the hide
  // that follows comes from the dirty mark.
  shown->OnPageStateChanged(true);
  ASSERT_TRUE(shown->gameObject().activeSelf());
  limited->gone = true;
  shown->MarkAsDirty();
  Step(1);
  EXPECT_FALSE(shown->gameObject().activeSelf());
  EXPECT_TRUE(log.Contains("Limited can no longer be given"));
}

TEST(RewardTexts, DurationsFollowTheirRule) {
  struct Case {
    double minutes;
    const char* rule;
    const char* text;
  };
  // Doubled letters count the whole span and single ones what is left over: 61.5 minutes is 3690
  // as {ss} but 1:1:30 as {h}:{m}:{s}, and 1500 minutes is 25 hours as {hh} but 1 past a full day
  // as {h}. Fractions are cut, so 90 minutes is "1 hr".
  for (Case c : {Case{90, "{hh} hr", "1 hr"}, Case{60, "{mm} min", "60 min"}, Case{60, "{hh}hrs", "1hrs"},
                 Case{61.5, "{h}:{m}:{s} ({ss}s)", "1:1:30 (3690s)"}, Case{1500, "{hh}/{h}", "25/1"}})
    EXPECT_EQ(TimeUtils::GetFormatedTime(c.minutes, c.rule), c.text) << c.rule;
  LivesInfiniteModeReward r;
  // The preview picks the rule by length: 45 minutes stays in minutes, 120 turns into hours.
  r.durationInMinutes = 45;
  EXPECT_EQ(r.GetRewardPreviews()[0]->Text(), "45 min");
  r.durationInMinutes = 120;
  EXPECT_EQ(r.GetRewardPreviews()[0]->Text(), "2 hr");
}

}  // namespace
