/*
 * Runs the start of the game from the loading scene into the game scene, stepping frames by hand
 * until the game's controller object appears in the active scene. The fixture loads the content
 * and prepares the options, and each test passes both to the loading scene. The tests then look at
 * what carries over: lives configured by a local HTTP server, the music and its switch, and the
 * level that Play names. Two of them save, destroy the runtime and create another over the same
 * data directory, which stands for a second start of the game.
 */
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/GameScene.h"
#include "app/LoadingScene.h"
#include "core/audio/AudioController.h"
#include "core/save/SaveController.h"
#include "core/save/SaveFormat.h"
#include "engine/platform/Files.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIRect.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "meta/lives/LivesSystem.h"
#include "startup/GameLoading.h"
#include "startup/Initializer.h"
#include "tests/support/TestKit.h"
#include "ui/UIController.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/UILevelPopUp.h"

namespace {

class LoadingScene : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::vector<std::string> faults;
    content = app::GameContent::Load(faults);
    // The message is evaluated only on failure, so faults.front() isn't touched when loading
    // succeeds with an empty list. It relies on a failed load having reported at least one fault.
    ASSERT_TRUE(content) << faults.front();
    options.settings = content->startup;
    options.headless = true;  // no probe given: no connection check
  }
  bool GameIsUp() const { return runtime->scenes().ActiveScene().Find("Game Controller") != nullptr; }
  // Steps frames, giving worker threads wall time, until `done` holds; false after 5 s.
  template <class F>
  bool StepUntil(F done) {
    // The limit is in real time, not frames, because the work waited for runs on other threads.
    // The condition is tested before the first step, so one that already holds costs no frame.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  std::shared_ptr<const app::GameContent> content;
  app::LoadingOptions options;
};

TEST_F(LoadingScene, AFreshStartTakesTheLivesFromTheConfigurationServer) {
  // By common convention hosts listed here are reached directly, so a proxy set in the environment
  // doesn't get between the game and the local server. The variable stays set for the rest of the
  // process.
  setenv("NO_PROXY", "127.0.0.1", 1);
  httplib::Server server;
  server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"lives":{"maxCount":7}})", "application/json");
  });
  // The system picks a free port. Binding before the thread starts makes the number known for the
  // URL, while listen_after_bind() blocks its thread until stop() is called.
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  options.configUrl = "http://127.0.0.1:" + std::to_string(port) + "/config";
  app::BuildLoadingScene(options, {}, content);
  // The result is deliberately not asserted yet: a failed ASSERT would return with the thread
  // still joinable, and destroying such a std::thread ends the process. The server is stopped and
  // joined first, then the outcome is checked.
  StepUntil([&] { return GameIsUp(); });
  server.stop();
  serving.join();
  ASSERT_TRUE(GameIsUp()) << "the game scene loaded";
  EXPECT_TRUE(startup::Initializer::Registered());
  EXPECT_EQ(meta::LivesSystem::MaxLivesCount(), 7);
  EXPECT_EQ(meta::LivesSystem::Lives(), 7) << "a fresh save starts full";
  // Saves and decodes the file again, so the check covers what reached the disk and not just the
  // values in memory.
  core::SaveController::Save(true, false);
  auto bytes = engine::ReadBinaryFile(dir->File("save"));
  ASSERT_TRUE(bytes);
  core::SaveFileData file;
  std::string err;
  ASSERT_TRUE(core::DecodeSaveFile(bytes->data(), bytes->size(), file, err)) << err;
  // Entries in the file are found by the hash of their name.
  auto lives = std::find_if(file.entries.begin(), file.entries.end(),
                            [](const auto& e) { return e.hash == core::SaveController::Hash("Lives"); });
  ASSERT_NE(lives, file.entries.end());
  ASSERT_TRUE(lives->json);
  // The default of 0 turns a missing key into a plain mismatch with 7.
  EXPECT_EQ(nlohmann::json::parse(*lives->json).value("MaxLivesCount", 0), 7) << *lives->json;
}

// One music plays from the loading screen into the game, unbroken, and follows the music switch.
TEST_F(LoadingScene, TheMusicStartsUnderTheLoadingBarAndPlaysOnInTheGame) {
  // The history belongs to the device, not to this test, so earlier plays are cleared before the
  // looping ones are counted below.
  engine::AudioDevice::ClearHistory();
  app::BuildLoadingScene(options, {}, content);
  ASSERT_TRUE(StepUntil([] { return core::MusicSource::ActiveSource() != nullptr; }));
  EXPECT_FALSE(GameIsUp()) << "the music starts while the bar fills";
  core::MusicSource* music = core::MusicSource::ActiveSource();
  // The handle tells whether the object still exists, which the raw pointer can't. It is asserted
  // before music is dereferenced again.
  engine::Handle<core::MusicSource> kept(music);
  ASSERT_TRUE(StepUntil([&] { return GameIsUp(); }));
  Step(60);
  ASSERT_TRUE(kept) << "the music outlives the loading scene";
  EXPECT_EQ(core::MusicSource::ActiveSource(), music) << "the game brings no music of its own";
  auto* source = music->gameObject().Get<engine::AudioSource>();
  ASSERT_TRUE(source);
  EXPECT_TRUE(source->isPlaying());
  const auto& history = engine::AudioDevice::History();
  // Counts looping plays only, so one-shot sounds don't disturb the result.
  EXPECT_EQ(std::count_if(history.begin(), history.end(), [](const engine::PlayRecord& p) { return p.loop; }), 1)
      << "the music started once and was never restarted";
  EXPECT_FLOAT_EQ(source->volume(), 0.45f);

  core::AudioController::SetVolume(core::AudioType::Music, 0);
  EXPECT_EQ(source->volume(), 0) << "the music switch off silences it at once";
  // Gives per-frame updates the chance to raise the volume again; it has to stay at 0.
  Step(30);
  EXPECT_EQ(source->volume(), 0);
  core::AudioController::SetVolume(core::AudioType::Music, 1);
  EXPECT_FLOAT_EQ(source->volume(), 0.45f);
}

// A music switch saved off keeps the music silent from the first frame of the loading screen.
TEST_F(LoadingScene, AMusicSwitchSavedOffKeepsTheStartSilent) {
  app::BuildLoadingScene(options, {}, content);
  ASSERT_TRUE(StepUntil([&] { return GameIsUp(); }));
  core::AudioController::SetVolume(core::AudioType::Music, 0);
  core::SaveController::Save(true, false);
  // Reset on its own line so the old runtime is destroyed before the new one is constructed. A
  // single assignment would build the second while the first was still alive.
  runtime.reset();
  runtime = std::make_unique<engine::Runtime>();  // a new start over the same data directory
  app::BuildLoadingScene(options, {}, content);
  ASSERT_TRUE(StepUntil([] { return core::MusicSource::ActiveSource() != nullptr; }));
  // Fetched from the new runtime; a pointer kept from the first run would dangle.
  auto* source = core::MusicSource::ActiveSource()->gameObject().Get<engine::AudioSource>();
  for (int i = 0; i < 300 && !GameIsUp(); ++i) {
    Step(1);
    ASSERT_EQ(source->volume(), 0) << "frame " << i;
  }
  EXPECT_TRUE(GameIsUp());
  EXPECT_TRUE(source->isPlaying()) << "silent, not stopped: the switch turns it up again";
}

// A returning player starts through the loading scene: the menu's Play names the level it opens,
// the one the map shows as reached, from its first frame on.
TEST_F(LoadingScene, ARestartedGamesPlayNamesTheLevelItOpens) {
  app::BuildLoadingScene(options, {}, content);
  ASSERT_TRUE(StepUntil([&] { return GameIsUp(); }));
  // Levels are counted from 0 here, so a saved 3 is the level the player sees as "Level 4".
  core::SaveController::GetSaveObject<core::SimpleIntSave>("levelSave")->value = 3;
  core::SaveController::GetSaveObject<core::SimpleIntSave>("levelNumber")->value = 3;
  core::SaveController::Save(true, false);
  runtime.reset();
  runtime = std::make_unique<engine::Runtime>();  // the game is started again over the same data
  app::BuildLoadingScene(options, {}, content);
  ASSERT_TRUE(StepUntil([&] { return GameIsUp() && ui::UIController::IsDisplayed<ui::UIMainMenu>(); }));
  auto* menu = ui::UIController::GetPage<ui::UIMainMenu>();
  std::vector<engine::Text*> texts;
  menu->tapToPlayRect->GetAllInTree<engine::Text>(texts);
  // Picks the label by its prefix alone; the loop below checks the number.
  auto label = std::find_if(texts.begin(), texts.end(), [](engine::Text* t) { return t->text.starts_with("Level "); });
  ASSERT_NE(label, texts.end());
  // Checked on each frame, so a label that starts with another number and corrects itself later
  // still fails.
  for (int frame = 0; frame < 120; ++frame) {
    ASSERT_EQ((*label)->text, "Level 4") << "frame " << frame;
    Step(1);
  }
  EXPECT_EQ(game::LevelController::MaxLevelReached(), 3) << "the map glows the fourth level";
  // The player taps Play once the loading screen has gone from over it.
  ASSERT_TRUE(StepUntil([&] {
    // Layouts are applied first so the button's bounds are current. The hit test then returns
    // whatever lies on top at its centre, and until that is the button itself a tap would land on
    // something else.
    engine::UISystem::Get().ApplyLayouts();
    engine::GameObject* hit = engine::WidgetInput::HitTest(engine::UIRect::Of(menu->tapToPlayRect)->ScreenBounds().center());
    return hit == menu->tapToPlayRect;
  }));
  EXPECT_EQ((*label)->text, "Level 4");
  Tap(menu->tapToPlayRect);
  Step(10);
  auto* popup = ui::UIController::GetPage<ui::UILevelPopUp>();
  ASSERT_TRUE(popup && ui::UIController::IsDisplayed<ui::UILevelPopUp>());
  EXPECT_EQ(popup->LevelId(), 3) << "Play opens the level it names";
}

}  // namespace
