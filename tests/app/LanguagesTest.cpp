// The game in each of its languages, on the real game scene: the settings page's language row,
// and every page's texts inside their boxes.
#include <algorithm>
#include <fstream>
#include <set>

#include "drivers/AutoplayBot.h"
#include "engine/platform/Language.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/powerups/PowerUpController.h"
#include "meta/lives/LivesSystem.h"
#include "meta/lives/UIAddLivesPanel.h"
#include "tests/support/GameSceneTest.h"
#include "tests/support/PageShot.h"
#include "ui/UIController.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/UILevelPopUp.h"
#include "ui/pages/UILevelQuitPopUp.h"
#include "ui/powerups/PUUIPurchasePanel.h"
#include "ui/settings/SettingsButtons.h"
#include "ui/settings/SettingsPages.h"

namespace {

using engine::Language;

// Both suites below build on this fixture. Tests call Build() themselves, since one of them has to
// choose the language before the scene exists.
class Languages : public testkit::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    OpenGraphics(540, 960);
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
  // Compares whole strings, so "Music" is not found in a longer text that merely contains it.
  static bool Has(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  }
};

TEST_F(Languages, TheSettingsRowGoesThroughEveryLanguageAndKeepsTheChoice) {
  ASSERT_NO_FATAL_FAILURE(Build());
  Step(90);
  ui::UIController::ShowPage<ui::UISettings>();
  Step(30);
  auto* settings = ui::UIController::GetPage<ui::UISettings>();
  std::vector<ui::SettingsLanguageButton*> rows;
  settings->gameObject().GetAllInTree(rows);
  // Stops the test here unless there is exactly one row, because rows[0] is tapped from now on.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(Has(Shown(settings->gameObject()), "English"));

  Tap(&rows[0]->gameObject());
  Step(2);
  EXPECT_EQ(Language::Current(), "de");
  EXPECT_EQ(engine::Preferences::GetString(Language::kPreference), "de") << "kept for the next start";
  // The settings page stays open across the tap, so German words found here can only come from
  // rewriting texts that already exist.
  std::vector<std::string> shown = Shown(settings->gameObject());
  EXPECT_TRUE(Has(shown, "Deutsch"));
  EXPECT_TRUE(Has(shown, "Einstellungen")) << "the page's texts are written again at once";
  EXPECT_TRUE(Has(shown, "Musik"));
  EXPECT_TRUE(Has(Shown(ui::UIController::GetPage<ui::UIMainMenu>()->gameObject()), "Spielen")) << "and the menu's under it";

  // With the tap above this makes five: de, es, fr, pt_BR, and then back round to en, where the
  // test began.
  for (const char* next : {"es", "fr", "pt_BR", "en"}) {
    Tap(&rows[0]->gameObject());
    Step(2);
    EXPECT_EQ(Language::Current(), next);
  }
  // Gathered again because the earlier list holds copies of the German strings.
  shown = Shown(settings->gameObject());
  EXPECT_TRUE(Has(shown, "Settings"));
  EXPECT_TRUE(Has(shown, "Music"));
}

// The messages of the catalogues' template.
std::set<std::string> TemplateMessages() {
  // If the template can't be opened the loop below never runs and the set comes back empty; the
  // caller's size check catches that.
  std::ifstream in(testkit::DataPath("../../po/brewpop.pot"));
  std::set<std::string> out;
  std::string line;
  // An empty msgid "" is exactly 8 characters long, so the size test drops the catalogue header. A
  // message wrapped over several lines opens the same way and is dropped too.
  while (std::getline(in, line))
    if (line.rfind("msgid \"", 0) == 0 && line.size() > 8) {
      std::string id;
      // Index 7 is the first character after the opening quote, and the loop stops before the
      // closing one. For msgid "Play", 12 characters long, i runs from 7 to 10.
      for (size_t i = 7; i + 1 < line.size(); ++i) {
        // Skips the backslash of an escape and keeps the character after it, so \" becomes a plain
        // quote. The bound keeps that character from being the closing quote.
        if (line[i] == '\\' && i + 2 < line.size()) ++i;
        id += line[i];
      }
      out.insert(id);
    }
  return out;
}

class EveryLanguage : public Languages, public ::testing::WithParamInterface<const char*> {
 protected:
  // Every text that shows on the screen now lies inside its box; the page is kept as a picture.
  void Check(const std::string& page) {
    engine::Graphics::Render();
    // Counts the texts really compared, so a page that shows none fails instead of passing
    // unexamined.
    int measured = 0;
    for (const testkit::CanvasText& c : testkit::CanvasTexts(*runtime, false)) {
      engine::Text* t = c.text;
      // Texts on a disabled canvas, empty ones and almost fully transparent ones can't be seen, so
      // their size doesn't matter.
      if (!c.canvas->enabled() || t->text.empty() || t->color.a <= 0.01f) continue;
      ++measured;
      engine::Vec2 extent = t->DrawnExtent(), box = t->uiRect()->rect().size();
      // Allows 2% plus one unit of overhang: a box 200 wide accepts a text up to 205. EXPECT
      // rather than ASSERT lets one run report every text that doesn't fit.
      EXPECT_LE(extent.x, box.x * 1.02f + 1) << page << ": " << c.path << " '" << t->text << "' is wider than its box (" << extent.x << " in " << box.x << ")";
      EXPECT_LE(extent.y, box.y * 1.02f + 1) << page << ": " << c.path << " '" << t->text << "' is taller than its box (" << extent.y << " in " << box.y << ")";
    }
    EXPECT_GT(measured, 0) << page;
    testkit::PageShot(*dir, std::string(GetParam()) + "-" + page + ".png");
  }
};

TEST_P(EveryLanguage, EveryPageKeepsItsTextsInsideTheirBoxesAndLooksUpOnlyTemplateMessages) {
  // Chosen before Build(), so the scene is created in this language rather than switched to it.
  ASSERT_TRUE(Language::Use(GetParam()));
  app::GameSceneOptions o;
  o.startLevel = 0;
  o.autoplay = true;
  ASSERT_NO_FATAL_FAILURE(Build(o));
  Step(90);
  Check("level");
  ASSERT_TRUE(ui::UIGameSettings::ShowAsPause());
  Step(30);
  Check("pause");
  ui::UIController::GetPage<ui::UIGameSettings>()->closeButton->Click();
  Step(30);
  ui::UIController::ShowPage<ui::UILevelQuitPopUp>();
  Step(30);
  Check("quit");
  // Declines to quit: the level must go on, as the bot has to finish it for the next page.
  ui::UILevelQuitPopUp::Answer(false);
  Step(30);
  // Leaves as soon as the level is complete; 6000 frames is only the upper limit, and the
  // assertion after it reports a bot that didn't get there.
  for (int i = 0; i < 6000 && !ui::UIController::IsDisplayed<ui::UIComplete>(); ++i) Step(1);
  ASSERT_TRUE(ui::UIController::IsDisplayed<ui::UIComplete>());
  scene.bot->SetEnabled(false);  // the player reads the page
  Step(150);
  Check("complete");
  ui::UIController::GetPage<ui::UIComplete>()->OnMenu();
  Step(120);
  Check("menu");
  ui::UIController::ShowPage<ui::UISettings>();
  Step(30);
  Check("settings");
  ui::UIController::GetPage<ui::UISettings>()->closeButton->Click();
  Step(30);
  game::GameController::OnLevelClickedCallback(1);
  Step(30);
  Check("level-card");
  ui::UIController::GetPage<ui::UILevelPopUp>()->CloseButton();
  Step(30);
  // With these lives gone, the same click that opened the level card above now brings up the
  // add-lives panel.
  meta::LivesSystem::TakeLife(5);
  game::GameController::OnLevelClickedCallback(1);
  Step(30);
  ASSERT_TRUE(ui::UIController::IsDisplayed<meta::UIAddLivesPanel>());
  Check("add-lives");
  ui::UIController::ShowPage<ui::UIGameOver>();
  Step(60);
  Check("game-over");
  ui::UIController::HidePage<ui::UIGameOver>();
  Step(60);
  // Each power-up's offer, the longest texts of the content.
  for (game::PUType type : {game::PUType::MoreMoves, game::PUType::OnePair, game::PUType::Magnet, game::PUType::Bombs}) {
    game::PUBehavior* b = game::PowerUpController::GetPowerUpBehavior(type);
    ASSERT_TRUE(b && b->Settings());
    ui::PUUIPurchasePanel::Show(b->Settings());
    Step(40);
    Check(std::string("offer-") + game::PUTypeName(type));
    ui::UIController::HidePage<ui::PUUIPurchasePanel>();
    Step(40);
  }

  // Runs last, once the pages above have looked up their messages. An unreadable template stops
  // the test here with one failure instead of one for each message.
  const std::set<std::string> known = TemplateMessages();
  ASSERT_GT(known.size(), 50u);
  // Checked in one direction only: a template message that no page looked up is not an error.
  for (const std::string& m : Language::MessagesLookedUp()) EXPECT_TRUE(known.count(m)) << "'" << m << "' is not in po/brewpop.pot";
}

// The language code becomes the end of the test's name. GoogleTest accepts only letters, digits
// and underscores there, so pt_BR works where a hyphen would not.
INSTANTIATE_TEST_SUITE_P(Languages, EveryLanguage, ::testing::Values("en", "de", "es", "fr", "pt_BR"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
