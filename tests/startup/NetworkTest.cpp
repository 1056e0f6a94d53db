/*
 * Checks the connection probe, the in-game network watch and the fetch of the configuration
 * against a real HTTP server on the loopback interface. Engine time moves only when a test steps
 * it, 0.02 s a frame by default, while requests are answered on other threads in wall time. Waits
 * on engine time therefore use Step with a fixed count, and waits on a reply use StepUntil, which
 * does both. The static switches for the device's network and for forced probing decide whether a
 * request goes out at all, and the server's hit counter shows whether one arrived.
 */
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/tween/Tween.h"
#include "engine/platform/Http.h"
#include "engine/platform/Workers.h"
#include "engine/scene/Time.h"
#include "startup/NetworkCheck.h"
#include "startup/RemoteConfig.h"
#include "startup/RemoteConfigHandler.h"
#include "startup/Routine.h"
#include "tests/support/TestKit.h"

using namespace startup;

namespace {

// A server on the loopback interface that answers the way each path says.
class LocalServer {
 public:
  // The handlers run on the server's own threads, which is why hits is atomic. config is a plain
  // string, so a test sets it before it sends a request.
  LocalServer() {
    svr_.Get("/ok", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.status = 200;
      res.set_content(config, "application/json");
    });
    svr_.Get("/empty", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.status = 204;
    });
    svr_.Get("/portal", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.status = 200;
      // Answers 200 like a good reply but carries a web page, so a reader of the configuration
      // cannot go by the status alone.
      res.set_content("<html><body>Sign in to this network</body></html>", "text/html");
    });
    svr_.Get("/cut", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.status = 200;
      // Two braces open and one closes. The inner object is complete, yet its 7 must not be used,
      // since the reply as a whole was cut short.
      res.set_content(R"({"lives": {"maxCount": 7})", "application/json");
    });
    svr_.Get("/moved", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      // The target answers 200, so a probe that followed the redirect would wrongly report a
      // connection.
      res.set_redirect("/ok");
    });
    port_ = svr_.bind_to_any_port("127.0.0.1");
    // The constructor returns only once the server is running, so a test's first request is not
    // refused for coming too early.
    thread_ = std::thread([this] { svr_.listen_after_bind(); });
    while (!svr_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalServer() {
    // Stopping comes first: it makes the listening call return, and without that the join would
    // wait forever.
    svr_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::atomic<int> hits{0};
  std::string config = "{}";

 private:
  httplib::Server svr_;
  int port_ = 0;
  std::thread thread_;
};

class NetworkTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    setenv("NO_PROXY", "127.0.0.1", 1);  // the local server is reached directly
    // Makes the result independent of whether the machine running the tests has a network; tests
    // that need none switch it off themselves.
    NetworkConnection::deviceNetworkOverride = true;
  }
  // Steps frames until `done` holds, giving worker threads wall time; false after 4 s.
  template <class F>
  bool StepUntil(F done) {
    // The limit is wall time, because engine time could race ahead of a slow worker. The condition
    // is tested before the first step, so one that already holds costs no frame.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Empty if no answer came in time. An empty optional equals neither true nor false, so a silent
  // probe fails either expectation.
  std::optional<bool> Probe(const std::string& url) {
    NetworkConnection probe(url);
    std::optional<bool> answer;
    probe.CheckConnection([&](bool c) { answer = c; });
    StepUntil([&] { return answer.has_value(); });
    return answer;
  }
  // A member, so each test gets a fresh server with its hit count at 0.
  LocalServer server;
};

TEST_F(NetworkTest, OnlyA200CountsAsConnected) {
  struct Case {
    std::string url;
    bool connected;
  };
  // A 204 is a success in HTTP and still counts as no connection. The last case has a scheme that
  // is not HTTP and must be answered with no as well, not left open.
  for (const Case& c : {Case{server.Url("/ok"), true}, Case{server.Url("/empty"), false},
                        Case{server.Url("/moved"), false}, Case{server.Url("/missing"), false},
                        Case{testkit::RefusedUrl(), false}, Case{"ftp://127.0.0.1/", false}}) {
    EXPECT_EQ(Probe(c.url), c.connected) << c.url;
  }
}

TEST_F(NetworkTest, WithoutANetworkTheAnswerIsNoAfterHalfASecondAndNoRequest) {
  NetworkConnection::deviceNetworkOverride = false;
  NetworkConnection probe(server.Url("/ok"));
  std::optional<bool> answer;
  probe.CheckConnection([&](bool c) { answer = c; });
  Step(20);  // 0.4 s
  EXPECT_FALSE(answer);
  // Now at 0.6 s, past the half second. The two counts below look at both ends: no request was
  // sent and none arrived.
  Step(10);
  EXPECT_EQ(answer, false);
  EXPECT_EQ(NetworkConnection::RequestsSent(), 0);
  EXPECT_EQ(server.hits, 0);
}

TEST_F(NetworkTest, AnAbandonedCheckIsReleasedAndNeverAnswers) {
  int answers = 0;
  {
    // The scope ends while the request is still out, so the probe is destroyed before any reply
    // can be delivered.
    NetworkConnection probe(server.Url("/ok"));
    probe.CheckConnection([&](bool) { ++answers; });
    EXPECT_EQ(engine::HttpRequestsInFlight(), 1);
  }
  EXPECT_EQ(engine::HttpRequestsInFlight(), 0) << "released with the probe";
  // Waits for the worker and then steps frames, so that a late reply has every chance to arrive.
  // Without this, a count of 0 could just mean it was read too soon.
  engine::Workers::WaitAll();
  Step(5);
  EXPECT_EQ(answers, 0);
}

TEST_F(NetworkTest, TheWatchSendsNothingWhileTheDeviceHasANetwork) {
  auto* popup = NetworkCheckPopup::Build(server.Url("/ok"));
  // Several times the 5.5 s or so in which the watch would notice a missing network.
  Step(1000);  // 20 s
  EXPECT_EQ(server.hits, 0);
  EXPECT_FALSE(popup->IsShown());
}

TEST_F(NetworkTest, OfflineTheWatchStopsTheGameUntilARetryWorks) {
  core::Tween::Create(20, 5, 5);
  auto* popup = NetworkCheckPopup::Build(server.Url("/ok"));
  bool fired = false;
  // Between 5.4 and 5.6 s pass before the pop-up stops time, and 5 s more while it is up. That is
  // over 10 s of stepping for an 8 s timer, so a timer on unscaled time would have fired.
  core::Tween::DelayedCall(8, [&] { fired = true; });  // a game timer on scaled time
  NetworkConnection::deviceNetworkOverride = false;
  Step(270);
  EXPECT_FALSE(popup->IsShown());
  Step(10);  // 5.6 s
  ASSERT_TRUE(popup->IsShown()) << "offline is seen within about 5.5 s";
  EXPECT_EQ(engine::Time::timeScale(), 0);
  Step(250);
  EXPECT_FALSE(fired) << "the game's timers stand still";

  NetworkConnection::deviceNetworkOverride = true;
  // Cleared so that the count below holds the retry's requests alone.
  server.hits = 0;
  popup->OnRetryButtonClicked();
  popup->OnRetryButtonClicked();
  popup->retryButton->Click();
  EXPECT_TRUE(popup->IsLoading());
  ASSERT_TRUE(StepUntil([&] { return !popup->IsLoading(); }));
  EXPECT_EQ(server.hits, 1) << "several taps during one probe start one retry";
  Step(1);
  EXPECT_FALSE(popup->IsShown());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // Three more seconds on top of at least 5.4 s bring the scaled time past 8 s, so the timer fires
  // late but is not lost.
  Step(150);
  EXPECT_TRUE(fired);
}

// After a retry that worked, the next time the pop-up comes it says there is no connection; it
// does not claim a check runs.
TEST_F(NetworkTest, APopUpAfterAGoodRetryShowsItsIdleText) {
  auto* popup = NetworkCheckPopup::Build(server.Url("/ok"));
  NetworkConnection::deviceNetworkOverride = false;
  // Six seconds, enough for the watch to notice. The same wait is used again below after the good
  // retry.
  Step(300);
  ASSERT_TRUE(popup->IsShown());
  NetworkConnection::deviceNetworkOverride = true;
  popup->OnRetryButtonClicked();
  ASSERT_TRUE(StepUntil([&] { return !popup->IsShown(); }));
  NetworkConnection::deviceNetworkOverride = false;
  Step(300);
  ASSERT_TRUE(popup->IsShown());
  EXPECT_TRUE(popup->textObject->activeSelf());
  EXPECT_FALSE(popup->loadingObject->activeSelf()) << "nothing runs";
}

TEST_F(NetworkTest, AFailedRetryKeepsThePopUp) {
  // This path answers 204, which the probe takes as no connection, so both the watch and the retry
  // fail although the server is reachable.
  auto* popup = NetworkCheckPopup::Build(server.Url("/empty"));
  NetworkCheckPopup::forceCheck = true;  // probe although the device reports a network
  ASSERT_TRUE(StepUntil([&] { return popup->IsShown(); }));
  double tapped = engine::Time::realTime();
  popup->OnRetryButtonClicked();
  ASSERT_TRUE(StepUntil([&] { return !popup->IsLoading(); }));
  EXPECT_GE(engine::Time::realTime() - tapped, NetworkCheckPopup::MINIMUM_RETRY_TIME - 1e-6)
      << "a quick refusal still shows the check";
  EXPECT_TRUE(popup->IsShown());
  EXPECT_TRUE(popup->textObject->activeSelf());
  EXPECT_FALSE(popup->loadingObject->activeSelf());
}

// Nothing in the game needs the network: playing offline gives the game its time back for good,
// also when the tap comes while a retry is still out.
TEST_F(NetworkTest, PlayingOfflineEndsTheWatchAndDropsARunningRetry) {
  // Each round builds its own pop-up. Time scale and forced probing are static, so they are set at
  // the start of a round and the pop-up is destroyed at its end.
  for (bool retrying : {false, true}) {
    SCOPED_TRACE(retrying ? "during a retry" : "idle");
    engine::Time::SetTimeScale(1);
    auto* popup = NetworkCheckPopup::Build(server.Url("/empty"));
    NetworkCheckPopup::forceCheck = true;
    ASSERT_TRUE(StepUntil([&] { return popup->IsShown(); }));
    ASSERT_EQ(engine::Time::timeScale(), 0);
    ASSERT_TRUE(popup->offlineButton && popup->offlineButton->gameObject().activeInHierarchy());
    if (retrying) {
      popup->OnRetryButtonClicked();
      ASSERT_TRUE(popup->IsLoading());
    }
    // The retry's request may not have reached the server yet when this is read. That is why one
    // more hit is allowed in that round and none in the idle one.
    int hitsBefore = server.hits;
    popup->offlineButton->Click();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(popup->IsLoading());
    EXPECT_FALSE(popup->IsWatching());
    Step(1);
    EXPECT_EQ(engine::Time::timeScale(), 1) << "the game runs again";
    Step(1500);  // 30 s with a probe answering "offline"
    EXPECT_FALSE(popup->IsShown()) << "neither the dropped retry nor the watch brings it back";
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_LE(server.hits, hitsBefore + (retrying ? 1 : 0)) << "no probe after playing offline";
    engine::Destroy(&popup->gameObject());
    Step(1);
    NetworkCheckPopup::forceCheck = false;
  }
}

TEST_F(NetworkTest, TheConfigurationComesOverHttpOrFallsBackToTheAuthoredText) {
  server.config = R"({"lives":{"maxCount":7}})";
  struct Case {
    std::string url;
    int maxCount;
  };
  // The fetched text says 7 and the authored one 4, so the number alone tells which was used. Only
  // the first address gives a complete JSON reply with status 200.
  for (const Case& c : {Case{server.Url("/ok"), 7}, Case{server.Url("/empty"), 4}, Case{testkit::RefusedUrl(), 4},
                        Case{server.Url("/portal"), 4}, Case{server.Url("/cut"), 4}}) {
    // Drops the records of the previous case; otherwise an old "lives" could satisfy the checks
    // when the new load had delivered nothing.
    RemoteConfigController::UnloadStatic();
    engine::LogCapture log;
    RemoteConfigHttpHandler handler(c.url, R"({"lives":{"maxCount":4}})");
    std::optional<bool> loaded;
    handler.LoadConfig([&](bool l) { loaded = l; });
    ASSERT_TRUE(StepUntil([&] { return loaded.has_value(); })) << c.url;
    // Falling back still counts as loaded, so the start of the game goes on. The warning checked
    // below is the trace that it leaves.
    EXPECT_TRUE(*loaded);
    auto lives = RemoteConfigController::TryGetConfig<LivesRemoteConfigData>("lives");
    ASSERT_TRUE(lives) << c.url;
    EXPECT_EQ(lives->maxCount, c.maxCount) << c.url;
    bool warned = false;
    // Level and address have to meet in the same line; a warning about something else does not
    // count.
    for (auto& l : log.Lines()) warned |= l.level == engine::LogLevel::Warning && l.text.find(c.url) != std::string::npos;
    EXPECT_EQ(warned, c.maxCount == 4) << c.url << ": a fallback is a warning that names the address";
  }
}

TEST_F(NetworkTest, TheDebugHandlerDeliversAfterHalfASecondAndAStuckOneTimesOut) {
  RemoteConfigDebugHandler debug(R"({"ads":{"minLevel":2}})");
  std::optional<bool> loaded;
  debug.LoadConfig([&](bool l) { loaded = l; });
  Step(20);
  EXPECT_FALSE(loaded);
  Step(10);
  EXPECT_EQ(loaded, true);
  EXPECT_EQ(RemoteConfigController::TryGetConfig<AdsRemoteConfigData>("ads")->minLevel, 2);

  // Reports not loaded each time it is asked and counts its time-outs, so the limit in LoadConfig
  // is what ends the wait.
  struct Stuck : RemoteConfigHandler {
    void Init() override {}
    void OnConfigLoaded() override {}
    void OnTimeout() override { ++timeouts; }
    bool IsLoaded() override { return false; }
    int timeouts = 0;
  } stuck;
  std::optional<bool> answer;
  stuck.LoadConfig([&](bool l) { answer = l; });
  Step(995);  // 19.9 s
  EXPECT_FALSE(answer);
  // 1005 frames of 0.02 s make 20.1 s, just past the limit of 20 s. The answer is then false, and
  // OnTimeout has run once.
  Step(10);
  EXPECT_EQ(answer, false);
  EXPECT_EQ(stuck.timeouts, 1);
}

}  // namespace
