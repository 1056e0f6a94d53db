/*
 * Drives the ads service through its dummy screens and its local break panel, and checks when a
 * caller gets its answer and what that answer is. A request leaves a callback behind, a button or
 * another thread reports a result, and an executor runs the callback on the main loop, so a Step
 * has to come before the result can be read. A frame lasts 0.02 s, which lets the tests count
 * delays as 50 frames to the second. Other tests cover the pacing of interstitials, the remote
 * record, the banner height, and the messages and loading panel that callers see meanwhile.
 */
#include <cmath>
#include <cstdlib>
#include <thread>

#include "core/tween/Tween.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Time.h"
#include "startup/AdDummy.h"
#include "startup/AdDummyScreens.h"
#include "startup/AdLocal.h"
#include "startup/RewardedVideoPanel.h"
#include "startup/AdsManager.h"
#include "startup/Analytics.h"
#include "startup/RemoteConfig.h"
#include "startup/SystemMessage.h"
#include "tests/support/TestKit.h"
#include "engine/ui/NotchSaveArea.h"
#include "engine/input/Keys.h"

using namespace startup;

namespace {

class AdsTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    core::Tween::Create(50, 5, 5);
    SystemMessage::Build()->Init();
    // In seconds: 10 before an interstitial on the very first launch, 5 on later launches, and 3
    // between one ad and the next.
    settings.adsSettings.interstitialFirstStartDelay = 10;
    settings.adsSettings.interstitialStartDelay = 5;
    settings.adsSettings.interstitialShowingDelay = 3;
  }
  // Kept out of SetUp so that a test can still change the settings, the preferences or the remote
  // record before the service reads them.
  void Start() {
    Monetization::Init(settings);
    AdsManager::Init(settings);
    Step(80);  // the first load waits a second
  }
  // Null while the service has no dummy provider, as when banners and interstitials are disabled
  // and videos run on the local panel.
  AdDummyController* Dummy() { return AdsManager::Dummy() ? AdsManager::Dummy()->Controller() : nullptr; }
  MonetizationSettings settings;
};

TEST_F(AdsTest, TheRewardArrivesOnceOnTheMainLoop) {
  Start();
  ASSERT_TRUE(AdsManager::IsFirstAdLoaded());
  ASSERT_TRUE(AdsManager::IsRewardBasedVideoLoaded());
  std::vector<std::string> clicked;
  AnalyticsController::Subscribe([&](AnalyticsEventType t, const IAnalyticsEventData& d) {
    if (t == AnalyticsEventType::RVClicked) clicked.push_back(static_cast<const AnalyticsRVData&>(d).Source);
  });
  std::vector<bool> results;
  std::thread::id mainId = std::this_thread::get_id(), seenOn;
  AdsManager::ShowRewardBasedVideo([&](bool r) {
    results.push_back(r);
    seenOn = std::this_thread::get_id();
  }, "RestoreLife", true);
  ASSERT_TRUE(Dummy()->IsRewardedVideoShown());
  EXPECT_EQ(clicked, std::vector<std::string>{"RestoreLife"});
  Dummy()->GetRewardButton()->Click();
  EXPECT_TRUE(results.empty()) << "results wait for the main loop's executor";
  EXPECT_FALSE(Dummy()->IsRewardedVideoShown());
  // A late second result from the provider's thread is dropped.
  std::thread([] { AdsManager::ExecuteRewardVideoCallback(false); }).join();
  // Both results have been reported by now, the click's true first and then the false, as join
  // waited for the thread. One request takes one answer, so the second must not reach the
  // callback.
  Step(2);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(seenOn, mainId);
}

// Drawn, the test video covers the screen in its own tint with both choices on top of it.
TEST_F(AdsTest, TheRewardedScreenDrawsItsTwoChoicesOverTheScreen) {
  OpenGraphics(270, 480);
  // Black differs from the screen's tint, so finding the tint shows that the ad screen was drawn
  // and not just the background.
  engine::GameObject::Create("Camera")->Add<engine::Camera>()->backgroundColor = engine::Color::Black();
  Start();
  AdsManager::ShowRewardBasedVideo([](bool) {});
  ASSERT_TRUE(Dummy()->IsRewardedVideoShown());
  Step(1);
  // 0.04 per channel is about 10 steps out of 255, which leaves room for rounding in the drawn
  // pixels.
  auto near = [](engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.04f && std::abs(a.g - b.g) < 0.04f && std::abs(a.b - b.b) < 0.04f;
  };
  float sx = 270.f / engine::Screen::width(), sy = 480.f / engine::Screen::height();
  // A point inside a widget just in from its left edge, clear of its centred label.
  auto inside = [&](engine::GameObject* o) {
    // Bounds are measured up from the bottom and pixel rows down from the top, hence the flip; sx
    // and sy then scale to the 270 by 480 target. For a widget as wide as the screen, 3% of 270 is
    // 8.1, so column 8 + 1 = 9 is read.
    engine::Rect r = engine::UIRect::Of(o)->ScreenBounds();
    return std::pair<int, int>{static_cast<int>((r.x + r.w * 0.03f) * sx) + 1,
                               static_cast<int>((engine::Screen::height() - (r.y + r.h * 0.5f)) * sy)};
  };
  auto [tx, ty] = inside(Dummy()->RewardedScreen());
  EXPECT_TRUE(near(Pixel(tx, 20), engine::Color::FromRGBA8(90, 40, 110))) << "the screen's tint at the top";
  for (engine::Button* b : {Dummy()->GetRewardButton(), Dummy()->RewardedCloseButton()}) {
    auto [x, y] = inside(&b->gameObject());
    engine::Color got = Pixel(x, y), want = b->gameObject().Get<engine::Image>()->color;
    EXPECT_TRUE(near(got, want)) << b->gameObject().name() << " at " << x << "," << y << " reads " << got.r << " " << got.g
                                 << " " << got.b;
  }
  // A picture is saved only when this variable is set; the checks above do not depend on it.
  if (const char* shots = std::getenv("BREWPOP_TEST_SHOTS")) engine::Graphics::SaveScreenshot(std::string(shots) + "/dummy-rewarded.png");
}

// The game's own break: Claim only once its countdown has run, Close at any time gives nothing.
// The keys answer the panel (Escape closes, Enter claims when ready), not the page below it.
TEST_F(AdsTest, TheLocalBreakPaysOnlyAClaimAfterItsCountdown) {
  settings.adsSettings.bannerType = settings.adsSettings.interstitialType = AdProvider::Disable;
  settings.adsSettings.rewardedVideoType = AdProvider::Local;
  Start();
  EXPECT_FALSE(Dummy()) << "no test screens";
  EXPECT_FALSE(AdsManager::IsBannerActive());
  ASSERT_TRUE(AdsManager::IsRewardBasedVideoLoaded());
  RewardedVideoPanel* panel = AdsManager::Local()->Panel();
  ASSERT_TRUE(panel);
  std::vector<bool> results;
  auto show = [&] { AdsManager::ShowRewardBasedVideo([&](bool r) { results.push_back(r); }, "RestoreLife"); };
  auto press = [&](engine::Command c) {
    // Push only queues the command. Two frames cover both the panel's handling of it and the
    // callback that waits for the main loop.
    engine::Keys::Push(c);
    Step(2);
  };
  show();
  ASSERT_TRUE(panel->IsShown());
  EXPECT_TRUE(engine::Keys::IsHeld()) << "the page below takes no keys";
  EXPECT_EQ(panel->countdownText->text, "5");
  press(engine::Command::Confirm);
  panel->claimButton->Click();
  // The two frames inside press count too: 202 frames are 4.04 s and the next 55 make 5.14 s, on
  // either side of the 5 s countdown.
  Step(200);  // 4 s
  EXPECT_TRUE(results.empty()) << "nothing is claimed before the countdown ends";
  EXPECT_TRUE(panel->IsShown());
  Step(55);  // 5.1 s
  ASSERT_TRUE(panel->IsReady());
  EXPECT_EQ(panel->titleText->text, "Reward ready");
  press(engine::Command::Confirm);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FALSE(engine::Keys::IsHeld());

  // Each show starts a new countdown. The second break is closed with the key after 0.2 s, the
  // third with the button after 6 s, when a claim would already have paid.
  show();
  Step(10);
  press(engine::Command::Back);
  show();
  Step(300);
  panel->closeButton->Click();
  Step(1);
  EXPECT_EQ(results, (std::vector<bool>{true, false, false})) << "a close, early or late, gives nothing";
  EXPECT_FALSE(panel->IsShown());
}

TEST_F(AdsTest, ResultsFromAnotherThreadRunOnTheMainLoop) {
  Start();
  std::thread::id mainId = std::this_thread::get_id(), seenOn;
  int calls = 0;
  AdsManager::ShowRewardBasedVideo([&](bool) {
    ++calls;
    seenOn = std::this_thread::get_id();
  });
  std::thread([] { AdsManager::ExecuteRewardVideoCallback(true); }).join();
  // The reporting thread has ended by now, so a count of 0 shows that the callback was put aside
  // for the main loop and not run over there.
  EXPECT_EQ(calls, 0);
  Step(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenOn, mainId);
}

TEST_F(AdsTest, ClosingTheRewardedScreenGrantsNothing) {
  Start();
  int granted = 0, refused = 0;
  AdsManager::ShowRewardBasedVideo([&](bool r) { r ? ++granted : ++refused; });
  Dummy()->RewardedCloseButton()->Click();
  Step(1);
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(refused, 1);
}

TEST_F(AdsTest, ANewerRewardedRequestTakesTheResult) {
  Start();
  std::vector<std::string> got;
  // This caller gets no answer, not even a no: the next request takes over the one pending
  // callback.
  AdsManager::ShowRewardBasedVideo([&](bool r) { got.push_back(std::string("first ") + (r ? "yes" : "no")); });
  AdsManager::ShowRewardBasedVideo([&](bool r) { got.push_back(std::string("second ") + (r ? "yes" : "no")); });
  Dummy()->GetRewardButton()->Click();
  // The click has already answered the request, so this late false must not add a second entry.
  AdsManager::ExecuteRewardVideoCallback(false);
  Step(1);
  EXPECT_EQ(got, std::vector<std::string>{"second yes"});
}

TEST_F(AdsTest, WithoutAVideoTheCallerHearsNoAndMaySeeTheNetworkMessage) {
  Monetization::Init(settings);  // the service itself never started
  engine::LogCapture log;
  int refused = 0;
  // The last argument asks for the network message, which appears at once, while the answer itself
  // needs a frame.
  AdsManager::ShowRewardBasedVideo([&](bool r) { refused += !r; }, "Default", true);
  EXPECT_EQ(SystemMessage::CurrentMessage(), "Network error. Please try again later");
  EXPECT_TRUE(SystemMessage::IsMessageVisible());
  EXPECT_EQ(refused, 0) << "answers wait for the main loop";
  Step(1);
  EXPECT_EQ(refused, 1) << "a caller hears no even when the service never started";
  // With the module off, the service logs that and offers no video, but the refusal still arrives,
  // so a caller that waits for its answer can go on.
  settings.isModuleActive = false;
  Monetization::Init(settings);
  AdsManager::Init(settings);
  AdsManager::ShowRewardBasedVideo([&](bool r) { refused += !r; });
  EXPECT_TRUE(log.Contains("[IAP Manager]: Mobile monetization is disabled!"));
  Step(2);
  EXPECT_EQ(refused, 2);
}

TEST_F(AdsTest, InterstitialsArePaced) {
  Start();  // 1.6 s after the start of the very first launch
  std::vector<bool> results;
  auto ask = [&](bool ignore = false) { AdsManager::ShowInterstitial([&](bool r) { results.push_back(r); }, "Default", ignore); };
  ask();
  EXPECT_FALSE(Dummy()->IsInterstitialShown()) << "the first-start delay holds";
  // 450 frames are 9 s, and with the 1.6 s from Start that makes 10.6 s, past the first-start
  // delay of 10.
  Step(450);  // past 10 s
  ask();
  ASSERT_TRUE(Dummy()->IsInterstitialShown());
  Dummy()->InterstitialCloseButton()->Click();
  Step(1);
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  ask();
  EXPECT_FALSE(Dummy()->IsInterstitialShown()) << "the showing delay follows a closed ad";
  // 3.2 s outlasts the showing delay of 3, so the next refusal comes from the condition and not
  // from the pacing.
  Step(160);
  bool allowed = false;
  AdsManager::InterstitialConditions.push_back([&] { return allowed; });
  ask();
  EXPECT_FALSE(Dummy()->IsInterstitialShown()) << "a registered condition says no";
  ask(true);
  EXPECT_TRUE(Dummy()->IsInterstitialShown()) << "unless conditions are ignored";
  Dummy()->InterstitialCloseButton()->Click();
  // A rewarded video also holds the next interstitial back.
  Step(160);
  allowed = true;
  // The 3.2 s before this and the opened condition have cleared the other two holds, so the
  // refusal below is down to the video, which starts the showing delay again.
  AdsManager::ShowRewardBasedVideo(nullptr);
  Dummy()->RewardedCloseButton()->Click();
  ask();
  EXPECT_FALSE(Dummy()->IsInterstitialShown());
  Step(2);
  // Six requests bring six answers: a refused interstitial reports false through the same callback
  // and does not stay silent.
  EXPECT_EQ(results.size(), 6u);
}

TEST_F(AdsTest, LaterLaunchesUseTheStartDelayAndTheRemoteRecord) {
  // The stored value marks this as a later launch, so the start delay applies and not the
  // first-start one, which would hold for 40 s here.
  engine::Preferences::SetInt("FIRST_LAUNCH", 1);
  // The record has to be in place before Start. It replaces the fixture's values, 2 for 5 and 7
  // for 3, and a key it lacks does not fall back to them: the first-start delay becomes 40, not
  // 10. A false useBanner turns the banner's provider to Disable.
  RemoteConfigController::Init(R"({"ads": {"intSDelay": 2, "intDelay": 7, "useBanner": false, "minLevel": 4}})");
  Start();
  EXPECT_FLOAT_EQ(AdsManager::IntStartDelay(), 2);
  EXPECT_FLOAT_EQ(AdsManager::IntShowingDelay(), 7);
  EXPECT_FLOAT_EQ(AdsManager::IntFirstStartDelay(), 40) << "the record's default";
  EXPECT_EQ(AdsManager::MinLevel(), 4);
  EXPECT_EQ(AdsManager::Settings()->bannerType, AdProvider::Disable);
  EXPECT_FALSE(Dummy()->IsBannerShown());
  AdsManager::ShowInterstitial(nullptr);
  EXPECT_FALSE(Dummy()->IsInterstitialShown()) << "1.6 s after start";
  // 25 frames add 0.5 s to the 1.6 s from Start, and 2.1 s is just past the record's 2.
  Step(25);
  AdsManager::ShowInterstitial(nullptr);
  EXPECT_TRUE(Dummy()->IsInterstitialShown()) << "2 s after start on a later launch";
}

TEST_F(AdsTest, TheBannerHeightFeedsTheSafeAreaFit) {
  Start();
  EXPECT_TRUE(Dummy()->IsBannerShown());
  EXPECT_TRUE(AdsManager::IsBannerActive());
  // BannerHeight is a callable that the layout asks for the height. The test stops here if it is
  // empty, as the next line calls it.
  ASSERT_TRUE(engine::NotchSaveArea::BannerHeight);
  EXPECT_FLOAT_EQ(engine::NotchSaveArea::BannerHeight(), AdDummyController::BANNER_HEIGHT);
  AdsManager::HideBanner();
  EXPECT_FLOAT_EQ(engine::NotchSaveArea::BannerHeight(), 0);
  EXPECT_FALSE(Dummy()->IsBannerShown());
}

TEST_F(AdsTest, TheLoadingPanelStaysForTheLoadingTimeAndANewRequestCancelsTheOld) {
  settings.adsSettings.loadingAdDuration = 1;
  Start();
  int firstCalls = 0;
  AdsManager::ShowRewardBasedVideo([&](bool) { ++firstCalls; });
  EXPECT_TRUE(SystemMessage::IsLoadingActive());
  Step(25);  // 0.5 s
  int second = 0;
  AdsManager::ShowRewardBasedVideo([&](bool r) { second += r; });
  Step(40);  // 1.3 s after the first, 0.8 after the second
  EXPECT_TRUE(SystemMessage::IsLoadingActive());
  EXPECT_FALSE(Dummy()->IsRewardedVideoShown());
  // 55 frames, 1.1 s, have now passed since the second request, so its own full second is over.
  // The first request's timer would have ended the panel 0.5 s after the second request.
  Step(15);
  EXPECT_FALSE(SystemMessage::IsLoadingActive());
  ASSERT_TRUE(Dummy()->IsRewardedVideoShown());
  Dummy()->GetRewardButton()->Click();
  Step(1);
  // The cancelled request is dropped without an answer, so its caller does not even hear a no.
  EXPECT_EQ(firstCalls, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(AdsTest, MessagesGiveWayToTheLoadingPanelAndReplaceEachOther) {
  SystemMessage::ShowMessage("one", 1);
  Step(40);  // 0.8 s
  SystemMessage::ShowMessage("two", 1);
  EXPECT_EQ(SystemMessage::CurrentMessage(), "two");
  // This is 1.6 s after "one" but 0.8 s after "two"; on the first message's timer the text would
  // already be gone.
  Step(40);
  EXPECT_TRUE(SystemMessage::IsMessageVisible()) << "the second message restarted the timer";
  Step(60);
  EXPECT_FALSE(SystemMessage::IsMessageVisible());
  SystemMessage::ShowLoadingPanel();
  SystemMessage::ShowMessage("dropped", 1);
  EXPECT_FALSE(SystemMessage::IsMessageVisible());
  SystemMessage::HideLoadingPanel();
  Step(10);
  EXPECT_FALSE(SystemMessage::IsMessageVisible()) << "a message shown under the loading panel never appears";

  SystemMessage::UnloadStatic();
  engine::LogCapture log;
  // Without the module the text goes to the log in place of the screen, followed by a line that
  // names the call.
  SystemMessage::ShowMessage("lost");
  EXPECT_TRUE(log.Contains("[System Message]: lost"));
  EXPECT_TRUE(log.Contains("[System Message]: ShowMessage() method has called, but module isn't initialized!"));
}

}  // namespace
