/*
 * Runs the loading scene against a small local HTTP server and steps the engine until the game
 * scene appears, then checks that the maximum number of lives in the server's reply has reached
 * the lives system. The server answers on its own thread while the engine is stepped on the test's
 * thread, with a short sleep between frames and a limit of five seconds.
 */
#include <httplib.h>

#include <chrono>
#include <thread>

#include "app/GameScene.h"
#include "app/LoadingScene.h"
#include "core/save/SaveController.h"
#include "meta/lives/LivesSystem.h"
#include "startup/GameLoading.h"
#include "startup/Initializer.h"
#include "tests/support/TestKit.h"

namespace {

using LoadingScene = testkit::EngineTest;

TEST_F(LoadingScene, AFreshStartTakesTheLivesFromTheConfigurationServer) {
  setenv("NO_PROXY", "127.0.0.1", 1);
  httplib::Server server;
  server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"lives":{"maxCount":7}})", "application/json");
  });
  // Binding comes before the thread starts, so the port is known when the configuration address is
  // built.
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  std::vector<std::string> faults;
  std::shared_ptr<const app::GameContent> content = app::GameContent::Load(faults);
  ASSERT_TRUE(content) << faults.front();
  app::LoadingOptions lo;
  lo.settings = app::StartupSettings::Load();
  lo.headless = true;  // no probe given: no connection check
  lo.configUrl = "http://127.0.0.1:" + std::to_string(port) + "/config";
  app::BuildLoadingScene(lo, {}, content);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!runtime->scenes().ActiveScene().Find("Game Controller") && std::chrono::steady_clock::now() < until) {
    Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The server is stopped and joined before the next fatal assertion, since leaving the test with
  // a joinable thread would terminate the process.
  server.stop();
  serving.join();
  ASSERT_TRUE(runtime->scenes().ActiveScene().Find("Game Controller")) << "the game scene loaded";
  EXPECT_TRUE(startup::Initializer::Registered());
  EXPECT_EQ(meta::LivesSystem::MaxLivesCount(), 7);
  EXPECT_EQ(meta::LivesSystem::Lives(), 7) << "a fresh save starts full";
}

}  // namespace
