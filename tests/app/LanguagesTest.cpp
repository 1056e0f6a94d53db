// The game in each of its languages, on the real game scene: the settings page's language row,
// and every page's texts inside their boxes.
#include <algorithm>

#include "app/GameScene.h"
#include "engine/platform/Language.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Text.h"
#include "tests/support/TestKit.h"
#include "ui/UIController.h"
#include "ui/pages/GamePages.h"
#include "ui/settings/SettingsButtons.h"
#include "ui/settings/SettingsPages.h"

namespace {

using engine::Language;

class Languages : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    OpenGraphics(540, 960);
  }
  void Build(const app::GameSceneOptions& options = {}) {
    std::vector<std::string> faults;
    content = app::GameContent::Load(faults);
    ASSERT_TRUE(content) << faults.front();
    std::string err;
    ASSERT_TRUE(app::BuildGameScene(options, *content, scene, &err)) << err;
  }
  // The texts of `root` that show, as drawn this frame.
  static std::vector<std::string> Shown(engine::GameObject& root) {
    engine::Graphics::Render();
    std::vector<engine::Text*> texts;
    root.GetAllInTree(texts, false);
    std::vector<std::string> out;
    for (engine::Text* t : texts) out.push_back(t->text);
    return out;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  }
  std::shared_ptr<app::GameContent> content;
  app::GameSceneHandles scene;
};

TEST_F(Languages, TheSettingsRowGoesThroughEveryLanguageAndKeepsTheChoice) {
  ASSERT_NO_FATAL_FAILURE(Build());
  Step(90);
  ui::UIController::ShowPage<ui::UISettings>();
  Step(30);
  auto* settings = ui::UIController::GetPage<ui::UISettings>();
  std::vector<ui::SettingsLanguageButton*> rows;
  settings->gameObject().GetAllInTree(rows);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(Has(Shown(settings->gameObject()), "English"));

  Tap(&rows[0]->gameObject());
  Step(2);
  EXPECT_EQ(Language::Current(), "de");
  EXPECT_EQ(engine::Preferences::GetString(Language::kPreference), "de") << "kept for the next start";
  std::vector<std::string> shown = Shown(settings->gameObject());
  EXPECT_TRUE(Has(shown, "Deutsch"));
  EXPECT_TRUE(Has(shown, "Einstellungen")) << "the page's texts are written again at once";
  EXPECT_TRUE(Has(shown, "Musik"));
  EXPECT_TRUE(Has(Shown(ui::UIController::GetPage<ui::UIMainMenu>()->gameObject()), "Spielen")) << "and the menu's under it";

  for (const char* next : {"es", "fr", "pt_BR", "en"}) {
    Tap(&rows[0]->gameObject());
    Step(2);
    EXPECT_EQ(Language::Current(), next);
  }
  shown = Shown(settings->gameObject());
  EXPECT_TRUE(Has(shown, "Settings"));
  EXPECT_TRUE(Has(shown, "Music"));
}

}  // namespace
