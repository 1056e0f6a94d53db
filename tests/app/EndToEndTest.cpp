#include "app/Autoplay.h"
#include "app/GameScene.h"
#include "core/audio/AudioController.h"
#include "engine/audio/Audio.h"
#include "core/save/SaveController.h"
#include "core/save/SaveFormat.h"
#include "engine/platform/Files.h"
#include "engine/platform/Random.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "meta/currency/CurrencyController.h"
#include "meta/lives/LivesSystem.h"
#include "tests/support/TestKit.h"
#include "ui/UIController.h"
#include "ui/game/UILevelNumberText.h"
#include "ui/pages/GamePages.h"

namespace {

class EndToEnd : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    OpenGraphics(540, 960);
    engine::Random::Seed(2024);
  }
  void TearDown() override {
    app::UnloadGameScene();
    EngineTest::TearDown();
  }
  std::string JsonOf(const std::string& name) {
    auto bytes = engine::ReadBinaryFile(dir->File("save"));
    core::SaveFileData d;
    std::string err;
    if (!bytes || !core::DecodeSaveFile(bytes->data(), bytes->size(), d, err)) return "unreadable: " + err;
    for (auto& e : d.entries)
      if (e.hash == core::SaveController::Hash(name)) return e.json.value_or("null");
    return "missing";
  }
};

TEST_F(EndToEnd, TheBotWinsTheFirstLevelThroughThePointerAlone) {
  app::GameSceneOptions o;
  o.startLevel = 0;
  o.autoplay = true;
  std::vector<std::string> faults;
  auto content = app::GameContent::Load(faults);
  ASSERT_TRUE(content) << faults.front();
  app::GameSceneHandles h;
  std::string err;
  ASSERT_TRUE(app::BuildGameScene(o, *content, h, &err)) << err;
  app::AutoplayOptions ao;
  ao.levels = 1;
  app::AutoplayReport report = app::RunAutoplay(*runtime, ao);
  ASSERT_EQ(report.results.size(), 1u);
  const app::LevelResult& r = report.results[0];
  EXPECT_TRUE(r.won);
  ASSERT_TRUE(h.bot);
  EXPECT_LE(r.turns, r.turnsLimit) << "won within its turns";
  ASSERT_TRUE(core::MusicSource::ActiveSource()) << "the game plays its music";
  const auto& history = engine::AudioDevice::History();
  EXPECT_TRUE(std::any_of(history.begin(), history.end(), [&](const engine::PlayRecord& p) {
    return p.loop && p.clip == content->clips->music->name();
  })) << "the music loops";

  auto* hud = ui::UIController::GetPage<ui::UIGame>();
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->levelText->text, "LEVEL 1");
  ASSERT_TRUE(ui::UILevelNumberText::LevelText());
  EXPECT_EQ(ui::UILevelNumberText::LevelText()->text, "LEVEL 1") << "level index 0 shows LEVEL 1";
  EXPECT_EQ(hud->movesLeft->text, std::to_string(r.turnsLimit - r.turns));
  EXPECT_TRUE(ui::UIController::IsDisplayed<ui::UIComplete>());
  EXPECT_EQ(game::GameController::LevelID(), 1) << "the index moved on";
  EXPECT_EQ(game::LevelController::MaxLevelReached(), 1);
  EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), 20) << "a first completion pays in full";
  EXPECT_EQ(meta::LivesSystem::Lives(), 5) << "a won level costs no life";

  core::SaveController::Save(true, false);
  EXPECT_EQ(JsonOf("levelSave"), R"({"value":1})");
  EXPECT_EQ(JsonOf("levelNumber"), R"({"value":1})");
  EXPECT_EQ(JsonOf("currency:0"), R"({"amount":20})");
}

}  // namespace
