/*
 * Plays the start of the game frame by frame and checks what the loading screen shows, when it
 * shows it, and what has been started by then. Make wires an initializer, its modules, the consent
 * steps and a loading controller together. Run then advances time in steps of 1/60 s and records
 * each change of message and percentage. The tests compare that record, the module and consent
 * counters and the handles to the screen with what is expected. Make has to come before Run, and
 * last settings go on the returned controller between the two. The final three tests use the
 * initializer, the services and the screen settings without a loading screen.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/tween/Tween.h"
#include "engine/input/Keys.h"
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "startup/AdsManager.h"
#include "startup/GameLoading.h"
#include "startup/Initializer.h"
#include "startup/NetworkCheck.h"
#include "startup/RemoteConfig.h"
#include "startup/RemoteConfigHandler.h"
#include "startup/Routine.h"
#include "startup/SystemMessage.h"
#include "tests/support/TestKit.h"

using namespace startup;

namespace {

// Writes through a pointer into the fixture, so the count can be read without reaching into the
// behavior. The int pointed to has to outlive the behavior.
struct Counter : SDKBehavior {
  int* consents;
  explicit Counter(int* c) : consents(c) {}
  void OnUserConsentReceived() override { ++*consents; }
};

class LoadingTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SceneDefinition game;
    // Each step captures i by value, because it runs when the scene loads, long after this loop is
    // over.
    for (int i = 0; i < 3; ++i)  // a fast machine: three light steps
      game.steps.push_back([this, i](engine::Scene&) { engine::GameObject::Create("Game Part " + std::to_string(i)); });
    runtime->scenes().Register("Game", std::move(game));
  }
  // Builds the whole start-up and returns before any frame has run. That gap lets a test still
  // swap the probe address or add a configuration handler on the returned controller. With manual
  // set, the screen waits for MarkAsReadyToHide instead of closing by itself.
  GameLoading* Make(bool check, bool manual = false) {
    auto* host = engine::GameObject::Create("[INITIALIZER]");
    init = host->Add<Initializer>();
    init->initSettings = std::make_shared<ProjectInitSettings>();
    // The null entry sits before the counting module on purpose: modulesRun can only reach 1 if
    // the walk over the list gets past the gap.
    init->initSettings->modules = {
        std::make_shared<ActionInitModule>("Tween", true, 800, [] { core::Tween::Create(50, 5, 5); }), nullptr,
        std::make_shared<ActionInitModule>("Count", false, 0, [this] { ++modulesRun; }), watch};
    // Both probe addresses lie on the loopback interface, so no test depends on an outside host.
    watch->probeUrl = "http://127.0.0.1:9/";
    sdk = host->Add<SDKInitializer>();
    sdk->behaviors.push_back(std::make_shared<Counter>(&consents));
    sdk->tasksBehaviors.push_back(std::make_shared<UMPTaskBehavior>());
    sdk->tasksBehaviors.push_back(std::make_shared<ATTTaskBehavior>());
    init->sdkInitializer = sdk;
    auto* loading = engine::GameObject::Create("[GAME LOADING]")->Add<GameLoading>();
    loading->initializer = init;
    loading->loadingGraphics = LoadingGraphics::Build();
    graphics = loading->loadingGraphics;
    loading->checkNetworkConnection = check;
    loading->probeUrl = "http://127.0.0.1:9/";
    loading->useManualControl = manual;
    return loading;
  }
  // Steps one frame at a time, writing down each new (message, percentage) shown.
  void Run(int frames) {
    // One frame per turn, because a single long step would hide the states in between. Sixty
    // frames make one second, so Run(200) covers about 3.3 s.
    for (int i = 0; i < frames; ++i) {
      Step(1, 1.f / 60);
      // The screen is destroyed after its fade while tests go on stepping. The handle then reads
      // false and the texts must not be touched.
      if (!graphics) continue;
      std::pair<std::string, std::string> now{graphics->loadingMessageText->text, graphics->loadingPercentageText->text};
      // A state is stored only when it differs from the last one, with the time of the first frame
      // that showed it. Sixty frames of "Loading.." at 10% therefore give one entry, not sixty.
      if (states.empty() || states.back().first != now) states.push_back({now, engine::Time::realTime()});
    }
  }
  // Gives the time of the first match, or -1 if the pair was never shown. Callers test for 0 or
  // more before they subtract two of these times.
  double FirstTime(const std::string& message, const std::string& percent) const {
    for (auto& [s, t] : states)
      if (s.first == message && s.second == percent) return t;
    return -1;
  }
  Initializer* init = nullptr;
  SDKInitializer* sdk = nullptr;
  // A handle and not a raw pointer, since the screen goes away during a test and its absence is
  // itself checked.
  engine::Handle<LoadingGraphics> graphics;
  std::vector<std::pair<std::pair<std::string, std::string>, double>> states;
  int modulesRun = 0, consents = 0;
  // Held here as well as in the module list, so that Make can set its probe address after the list
  // is built.
  std::shared_ptr<NetworkCheckInitModule> watch = std::make_shared<NetworkCheckInitModule>();
};

TEST_F(LoadingTest, AFastMachineStillShowsTheScreenTwoSecondsFromTheSceneLoad) {
  GameLoading* loading = Make(false);
  engine::Handle<GameLoading> alive(loading);
  Run(60);
  ASSERT_TRUE(alive);
  // Taken now, as the controller is destroyed during the next Run and its pointer must not be used
  // after that.
  std::vector<std::string> shownBefore = loading->Shown();
  Run(140);
  ASSERT_GE(shownBefore.size(), 2u);
  EXPECT_EQ(shownBefore[0], "Checking connection..");
  EXPECT_EQ(shownBefore[1], "Loading..") << "no check, no handler";
  EXPECT_EQ(states.back().first.first, "Completed");
  EXPECT_GE(FirstTime("Loading..", "10%"), 0);
  // The minimum time counts from the start of the scene load at 20%, not from the first frame, so
  // the earlier check and module steps do not shorten it.
  double start = FirstTime("Loading..", "20%"), end = FirstTime("Completed", "100%");
  ASSERT_GE(start, 0) << "20% when the scene load starts";
  ASSERT_GE(end, 0);
  EXPECT_GE(end - start, GameLoading::MINIMUM_LOADING_TIME - 1e-6);
  // The allowance of 0.05 s equals three frames of 1/60 s. The lower bound above needs only a
  // margin for rounding.
  EXPECT_LT(end - start, GameLoading::MINIMUM_LOADING_TIME + 0.05);
  // The last entry is "Completed" with 100%, so the one before it shows where the bar stood while
  // the minimum time ran out.
  EXPECT_EQ(states[states.size() - 2].first.second, "90%") << "the bar waits at the end of the load";
  EXPECT_TRUE(runtime->scenes().ActiveScene().Find("Game Part 2")) << "the game scene loaded behind the screen";
  EXPECT_EQ(modulesRun, 1) << "the empty entry is skipped";
  EXPECT_TRUE(NetworkCheckPopup::Instance()) << "the watch module ran";
  EXPECT_EQ(consents, 1) << "both consent steps skip, then the services start";
  EXPECT_FALSE(alive) << "the controller goes once the screen fades";
  Run(40);
  EXPECT_FALSE(graphics) << "the screen is gone after its fade";
}

TEST_F(LoadingTest, ManualControlWaitsForTheGameAndWarnsAfterTenSeconds) {
  engine::LogCapture log;
  GameLoading* loading = Make(false, true);
  engine::Handle<GameLoading> alive(loading);
  Run(60 * 5);
  EXPECT_TRUE(alive) << "waits for MarkAsReadyToHide";
  EXPECT_FALSE(log.Contains("MarkAsReadyToHide method"));
  // Fifteen seconds have now passed in all, well beyond the ten. A count of exactly one shows that
  // the warning is not repeated on every later frame.
  Run(60 * 10);
  EXPECT_EQ(log.Count("[Loading]: Seems like you forget to call MarkAsReadyToHide method to finish the loading process."), 1u);
  GameLoading::MarkAsReadyToHide();
  Run(2);
  EXPECT_FALSE(alive);
}

TEST_F(LoadingTest, ConnectionErrorOffersRetryAndOfflinePlayAndStartsNothing) {
  NetworkConnection::deviceNetworkOverride = false;  // the probe answers no after half a second
  GameLoading* loading = Make(true);
  // One second is enough for the half-second answer and for the error to be drawn.
  Run(60);
  ASSERT_EQ(graphics->loadingMessageText->text, "Connection error");
  EXPECT_TRUE(graphics->retryButton->gameObject().activeSelf());
  EXPECT_TRUE(graphics->offlineButton->gameObject().activeSelf());
  EXPECT_FALSE(graphics->loadingbarObject->activeSelf());
  EXPECT_EQ(modulesRun, 0);

  graphics->retryButton->Click();
  graphics->retryButton->Click();  // while the retry runs: nothing
  // A third request, made past the button, has to be ignored as well. The count of 2 below is the
  // first check plus a single retry.
  loading->RetryConnection();
  Run(60);
  auto shown = loading->Shown();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "Checking connection.."), 2) << "one retry for several taps";
  EXPECT_EQ(graphics->loadingMessageText->text, "Connection error");
  EXPECT_EQ(modulesRun, 0);

  engine::Keys::Push(engine::Command::Confirm);  // Enter is Retry
  Run(60);
  shown = loading->Shown();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "Checking connection.."), 3) << "Enter retried";

  graphics->offlineButton->Click();
  // More than three seconds, so the two seconds of minimum screen time are over and the game scene
  // is the active one.
  Run(200);
  EXPECT_EQ(modulesRun, 1) << "offline play starts the game without the check";
  EXPECT_TRUE(Connectivity::PlayingOffline());
  EXPECT_FALSE(NetworkCheckPopup::Instance()) << "and without the in-game watch";
  EXPECT_TRUE(runtime->scenes().ActiveScene().Find("Game Part 0"));
}

// Nothing the game uses needs the network: a failed check is said, then the game goes on by
// itself, marked offline, and the watch does not stop it either.
TEST_F(LoadingTest, AGameWholeWithoutTheNetworkGoesOnOfflineAfterTheMessage) {
  Connectivity::networkRequired = false;
  NetworkConnection::deviceNetworkOverride = false;
  GameLoading* loading = Make(true);
  Run(60);
  EXPECT_EQ(graphics->loadingMessageText->text, "Connection error");
  EXPECT_FALSE(graphics->retryButton->gameObject().activeSelf()) << "no choice to make";
  EXPECT_EQ(modulesRun, 0);
  // The message stays up for a while before the game goes on, which is why nothing had run after
  // the first second and the module has run by the third.
  Run(60 * 2);
  EXPECT_EQ(modulesRun, 1);
  EXPECT_TRUE(Connectivity::PlayingOffline());
  EXPECT_TRUE(loading->IsRunning());
  Run(60 * 4);
  EXPECT_TRUE(runtime->scenes().ActiveScene().Find("Game Part 0"));
  ASSERT_TRUE(NetworkCheckPopup::Instance());
  // The watch notices a missing network within about 5.5 s. Seven more seconds would have brought
  // the pop-up if the network were required.
  Run(60 * 7);  // the watch finds no network
  EXPECT_FALSE(NetworkCheckPopup::Instance()->IsShown());
  EXPECT_EQ(engine::Time::timeScale(), 1) << "the game runs on";
  EXPECT_TRUE(Connectivity::PlayingOffline());
}

// Offline means no request at all: the configuration's address is never asked.
TEST_F(LoadingTest, PlayingOfflineFetchesNoConfiguration) {
  // A server that takes the connection and never answers: a fetch would stay out.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  // The address starts zeroed, so the port is 0 and bind picks a free one. getsockname below reads
  // back which port that was.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), len), 0);
  // The system completes connections into the backlog without any accept call. A client would thus
  // connect and then wait for a reply that does not come, which keeps a wrongly sent fetch visible
  // in the in-flight count.
  listen(fd, 4);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  std::string silent = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/config";
  NetworkConnection::deviceNetworkOverride = false;
  GameLoading* loading = Make(true);
  // The second argument is the authored text that serves when nothing is fetched; its maxCount of
  // 4 is looked for below.
  loading->remoteConfigHandler = std::make_unique<RemoteConfigHttpHandler>(silent, R"({"lives":{"maxCount":4}})");
  Run(60);
  ASSERT_EQ(graphics->loadingMessageText->text, "Connection error");
  graphics->offlineButton->Click();
  Run(5);
  EXPECT_EQ(engine::HttpRequestsInFlight(), 0) << "a fetch went out";
  EXPECT_EQ(modulesRun, 1) << "the authored configuration serves at once";
  ASSERT_TRUE(RemoteConfigController::TryGetConfig<LivesRemoteConfigData>("lives"));
  EXPECT_EQ(RemoteConfigController::TryGetConfig<LivesRemoteConfigData>("lives")->maxCount, 4);
  close(fd);
}

// A refused connection answers at once; the check still shows long enough to be seen.
TEST_F(LoadingTest, AQuickRefusalStillShowsTheCheckBeforeTheError) {
  NetworkConnection::deviceNetworkOverride = true;
  GameLoading* loading = Make(true);
  // Set before the first frame, so the first check already uses it.
  loading->probeUrl = testkit::RefusedUrl();  // refused at once
  // The first round is the check at start-up, the second the one begun by the retry button. Both
  // have to keep the message up for the minimum time.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt) graphics->retryButton->Click();
    double began = -1;
    // The limit of 300 frames is five seconds of game time, so a check that hangs fails the
    // assertion below instead of looping forever.
    for (int i = 0; i < 300 && graphics->loadingMessageText->text != "Connection error"; ++i) {
      if (began < 0 && graphics->loadingMessageText->text == "Checking connection..") began = engine::Time::realTime();
      Run(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the refusal comes from a worker
    }
    ASSERT_EQ(graphics->loadingMessageText->text, "Connection error") << "attempt " << attempt;
    // The start is read after the frame that first showed the message, so the measured span can be
    // short by a frame. The margin of 0.02 s is just over one frame of about 0.0167 s.
    EXPECT_GE(engine::Time::realTime() - began, GameLoading::MINIMUM_CHECK_TIME - 0.02) << "attempt " << attempt;
  }
}

TEST_F(LoadingTest, AConfigurationThatNeverArrivesFailsAfterTwentySeconds) {
  // Stays unloaded for good, which leaves the time limit in the base class as the only way out of
  // the wait.
  struct Never : RemoteConfigHandler {
    void Init() override {}
    void OnConfigLoaded() override {}
    void OnTimeout() override {}
    bool IsLoaded() override { return false; }
  };
  GameLoading* loading = Make(false);
  loading->remoteConfigHandler = std::make_unique<Never>();
  // Nineteen seconds is still inside the limit and the two that follow pass it, so the change of
  // message is pinned to between 19 and 21 s.
  Run(60 * 19);
  EXPECT_EQ(graphics->loadingMessageText->text, "Loading Data..");
  EXPECT_EQ(graphics->loadingPercentageText->text, "10%");
  Run(60 * 2);
  EXPECT_EQ(graphics->loadingMessageText->text, "Failed to load data");
  // Unlike a failed connection check, this failure does not offer offline play.
  EXPECT_FALSE(graphics->offlineButton->gameObject().activeSelf());
  EXPECT_EQ(modulesRun, 0);
}

TEST_F(LoadingTest, OnlyTheFirstInitializerRegisters) {
  auto* a = engine::GameObject::Create("A")->Add<Initializer>();
  auto* b = engine::GameObject::Create("B")->Add<Initializer>();
  a->initSettings = std::make_shared<ProjectInitSettings>();
  b->initSettings = std::make_shared<ProjectInitSettings>();
  a->Init();
  b->Init();
  // All three static accessors must still speak of the first one; a second Init that replaced just
  // one of them would mix two set-ups.
  EXPECT_EQ(Initializer::Registered(), a);
  EXPECT_EQ(Initializer::InitSettings(), a->initSettings.get());
  EXPECT_EQ(Initializer::HostObject(), &a->gameObject());
}

TEST_F(LoadingTest, WithoutConsentTasksTheServicesStartOnTheNextFrame) {
  auto* sdkInit = engine::GameObject::Create("SDK")->Add<SDKInitializer>();
  sdkInit->behaviors.push_back(std::make_shared<Counter>(&consents));
  sdkInit->Init();
  // Init itself does not notify the behaviors; that comes with the next frame. The five further
  // frames below show that it happens once.
  EXPECT_EQ(consents, 0);
  Step(1);
  EXPECT_EQ(consents, 1);
  Step(5);
  EXPECT_EQ(consents, 1);
}

TEST_F(LoadingTest, TheFrameRateFollowsTheDisplayOnlyWhenAsked) {
  ScreenSettings s;
  // The pair is numerator and denominator. 144000 / 1001 is about 143.86, and the expected 143
  // shows that the rate is cut down, not rounded to 144.
  ScreenSettings::refreshRateRatio = [] { return std::pair<int, int>{144000, 1001}; };
  s.CreateComponent();
  EXPECT_EQ(engine::Screen::targetFrameRate(), 60) << "the default, whatever the display";
  EXPECT_EQ(engine::Screen::sleepTimeout(), -1);
  s.setFrameRateAutomatically = true;
  s.CreateComponent();
  EXPECT_EQ(engine::Screen::targetFrameRate(), 143);
  ScreenSettings::refreshRateRatio = [] { return std::pair<int, int>{60, 0}; };
  s.CreateComponent();
  EXPECT_EQ(engine::Screen::targetFrameRate(), 60) << "a ratio with a zero falls back to the default";
  // The hook is static and outlives this test, so it is cleared for the tests that follow.
  ScreenSettings::refreshRateRatio = nullptr;
}

}  // namespace
