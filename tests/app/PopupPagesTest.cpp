// The pop-ups around a level on the real game scene, drawn: the rewards confirmation, the
// add-lives panel and both settings pages. Each picture is kept in the test's folder, and also
// in $BREWPOP_PAGE_SHOTS when that names a folder, to be looked at.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/time/LocalClock.h"
#include "engine/audio/Audio.h"
#include "engine/input/Keys.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "meta/currency/CurrencyController.h"
#include "meta/currency/CurrencyWidgets.h"
#include "meta/lives/LivesSystem.h"
#include "meta/lives/UIAddLivesPanel.h"
#include "meta/rewards/CurrencyReward.h"
#include "meta/rewards/LivesRewards.h"
#include "meta/rewards/UIRewardsConfirmation.h"
#include "startup/AdDummyScreens.h"
#include "startup/AdDummy.h"
#include "startup/AdsManager.h"
#include "startup/NetworkCheck.h"
#include "startup/RewardedVideoPanel.h"
#include "tests/support/PageShot.h"
#include "tests/support/GameSceneTest.h"
#include "ui/UIController.h"
#include "ui/pages/CardColor.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/UILevelPopUp.h"
#include "ui/pages/UILevelQuitPopUp.h"
#include "ui/settings/SettingsButtons.h"
#include "ui/settings/SettingsPages.h"

namespace {

class PopupPages : public testkit::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    OpenGraphics(540, 960);
  }
  void Shot(const std::string& name) { testkit::PageShot(*dir, name); }
};

TEST_F(PopupPages, TheConfirmationListsSeveralRewardsLivesFirst) {
  ASSERT_NO_FATAL_FAILURE(Build({}));
  Step(90);
  auto life = std::make_shared<meta::LivesReward>();
  life->livesAmount = 2;
  auto infinite = std::make_shared<meta::LivesInfiniteModeReward>();
  infinite->durationInMinutes = 120;
  auto coins = std::make_shared<meta::CurrencyReward>();
  coins->currencies = {{meta::CurrencyType::Coins, 1500}, {meta::CurrencyType::Coins, 250}};
  meta::RewardsSet set;
  set.rewards = {coins, life, infinite};
  ASSERT_TRUE(meta::UIRewardsConfirmation::Display(set.GetPreviews(), nullptr));
  Step(90);
  auto* page = ui::UIController::GetPage<meta::UIRewardsConfirmation>();
  ASSERT_EQ(page->Rewards().size(), 4u);
  EXPECT_EQ(page->Rewards()[0].Behavior->text->text, "+2");
  EXPECT_EQ(page->Rewards()[3].Behavior->text->text, "250");
  for (auto& e : page->Rewards()) EXPECT_FLOAT_EQ(e.Behavior->Group()->alpha, 1) << e.Behavior->text->text;
  Shot("rewards_confirmation.png");
}

// Cards over the game are opaque: the page or map under them showed through the rewards' card
// (a faint glow) and the local video break's card; only the dim around them lets it show.
TEST_F(PopupPages, TheRewardsAndTheVideoBreakStandOnOpaqueCards) {
  ASSERT_NO_FATAL_FAILURE(Build({}));
  Step(90);
  auto expectCard = [&](int x, int yFrom, int yTo, const char* what) {
    for (int y = yFrom; y <= yTo; y += 50) {
      engine::Color c = Pixel(x, y);
      EXPECT_NEAR(c.r, ui::kCardColor.r, 1.5f / 255) << what << " at " << x << "," << y;
      EXPECT_NEAR(c.g, ui::kCardColor.g, 1.5f / 255) << what << " at " << x << "," << y;
      EXPECT_NEAR(c.b, ui::kCardColor.b, 1.5f / 255) << what << " at " << x << "," << y;
    }
  };
  auto coins = std::make_shared<meta::CurrencyReward>();
  coins->currencies = {{meta::CurrencyType::Coins, 50}};
  meta::RewardsSet set;
  set.rewards = {coins};
  ASSERT_TRUE(meta::UIRewardsConfirmation::Display(set.GetPreviews(), nullptr));
  Step(90);
  expectCard(30, 130, 780, "the rewards' card");  // its left margin, from the title to the line
  Shot("rewards_card.png");
  ui::UIController::GetPage<meta::UIRewardsConfirmation>()->gameObject().SetActive(false);
  startup::RewardedVideoPanel* panel = startup::RewardedVideoPanel::Build();
  panel->Show([](bool) {});
  Step(30);
  expectCard(75, 300, 660, "the video break's card");
  Shot("video_break.png");
  panel->Close();
}

TEST_F(PopupPages, TheAddLivesPanelCountsDownToTheNextLife) {
  ASSERT_NO_FATAL_FAILURE(Build({}));
  Step(90);
  meta::LivesSystem::TakeLife(5);
  meta::CurrencyController::Set(meta::CurrencyType::Coins, 1200);
  game::GameController::OnLevelClickedCallback(0);
  Step(30);
  auto* panel = ui::UIController::GetPage<meta::UIAddLivesPanel>();
  ASSERT_TRUE(panel && panel->IsOpened());
  EXPECT_EQ(panel->livesAmountText->text, "0");
  EXPECT_TRUE(panel->timerObject->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0) << "the panel pauses the game";
  std::string first = panel->timeText->text;
  core::LocalClock::Advance(3 * core::LocalClock::TicksPerSecond);
  Step(30);
  EXPECT_NE(panel->timeText->text, first) << "the countdown runs while the game's time stands";
  Shot("add_lives.png");

  // A paid refill: the map's level pop-up opens while the panel slides out.
  panel->coinsButton->Click();
  Step(40);
  EXPECT_EQ(meta::LivesSystem::Lives(), 5);
  EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), 300);
  EXPECT_TRUE(ui::UIController::IsDisplayed<ui::UILevelPopUp>());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PopupPages, BothSettingsPages) {
  ASSERT_NO_FATAL_FAILURE(Build({}));
  Step(90);
  ui::UIController::ShowPage<ui::UISettings>();
  Step(30);
  auto* menu = ui::UIController::GetPage<ui::UISettings>();
  ASSERT_TRUE(menu->IsOpened());
  EXPECT_FLOAT_EQ(menu->panelRect->anchoredPosition.y, 0);
  Shot("settings.png");
  menu->closeButton->Click();
  Step(30);

  game::GameController::OnLevelStart(0);
  Step(120);
  ASSERT_TRUE(ui::UIController::IsDisplayed<ui::UIGame>());
  ASSERT_TRUE(ui::UIGameSettings::ShowAsPause());
  Step(30);
  auto* pause = ui::UIController::GetPage<ui::UIGameSettings>();
  EXPECT_TRUE(pause->IsOpened());
  // The menu's page has two sound rows and the language row where the pause has one row and leaving.
  EXPECT_GT(pause->panelRect->sizeOffset.y, menu->panelRect->sizeOffset.y - 400) << "its rows, measured";
  Shot("game_settings.png");
}

// The exit button of the in-level page: with infinite lives it leaves at once and costs nothing;
// with a locked life it asks, and leaving takes the life and closes the page with the level.
TEST_F(PopupPages, TheExitButtonLeavesByTheLivesRules) {
  ASSERT_NO_FATAL_FAILURE(Build({}));
  Step(90);
  auto exit = [] {
    std::vector<ui::SettingsExitButton*> found;
    ui::UIController::GetPage<ui::UIGameSettings>()->gameObject().GetAllInTree<ui::SettingsExitButton>(found);
    return found.at(0);
  };
  auto* quit = ui::UIController::GetPage<ui::UILevelQuitPopUp>();
  for (bool infinite : {true, false}) {
    if (infinite) meta::LivesSystem::EnableInfiniteMode(3600);
    else meta::LivesSystem::DisableInfiniteMode();
    const int lives = meta::LivesSystem::Lives();
    game::GameController::OnLevelStart(0);
    Step(120);
    ui::UIController::ShowPage<ui::UIGameSettings>();
    Step(30);
    exit()->Button()->Click();
    Step(30);
    if (!infinite) {
      ASSERT_TRUE(quit->IsOpened()) << "a locked life: it asks first";
      auto order = [](engine::GameObject* o) {
        auto& kids = o->parent()->children();
        return std::find_if(kids.begin(), kids.end(), [o](auto& k) { return k.get() == o; }) - kids.begin();
      };
      EXPECT_GT(order(&quit->gameObject()), order(&ui::UIController::GetPage<ui::UIGameSettings>()->gameObject()))
          << "the question draws over the settings";
      engine::Keys::Push(engine::Command::Confirm);  // Stay is the pop-up's main button
      Step(30);
      EXPECT_TRUE(ui::UIController::IsDisplayed<ui::UIGame>()) << "stayed";
      EXPECT_EQ(meta::LivesSystem::Lives(), lives);
      exit()->Button()->Click();
      Step(30);
      ui::UILevelQuitPopUp::Answer(true);
      Step(60);  // the pop-up fades, then the page slides out
    }
    EXPECT_FALSE(quit->IsOpened());
    EXPECT_FALSE(ui::UIController::IsDisplayed<ui::UIGame>()) << (infinite ? "infinite" : "locked");
    if (!infinite) {
      // Two requests while the question stands: one answer reaches both, at once, with the
      // question already gone from the open pop-ups.
      std::vector<bool> answers;
      bool openWhenAnswered = true;
      meta::LivesSystem::LockLife();
      ui::UILevelQuitPopUp::Show([&](bool leave) { answers.push_back(leave); });
      ui::UILevelQuitPopUp::Show([&](bool leave) {
        answers.push_back(leave);
        openWhenAnswered = ui::UIController::IsPopupOpened();
      });
      Step(30);
      ui::UILevelQuitPopUp::Answer(false);
      EXPECT_EQ(answers, (std::vector<bool>{false, false}));
      EXPECT_FALSE(openWhenAnswered);
      Step(60);
      ui::UILevelQuitPopUp::Show([&](bool leave) { answers.push_back(leave); });
      Step(30);
      ui::UILevelQuitPopUp::Answer(true);
      Step(60);
      EXPECT_EQ(answers, (std::vector<bool>{false, false, true})) << "answered requests are not answered again";
      meta::LivesSystem::UnlockLife(false);
    }
    EXPECT_FALSE(ui::UIController::IsDisplayed<ui::UIGameSettings>()) << "closed with the level";
    EXPECT_EQ(meta::LivesSystem::Lives(), infinite ? lives : lives - 1);
    Step(60);
  }

  // Escape away from a level closes the top pop-up: here the menu's settings.
  ui::UIController::ShowPage<ui::UISettings>();
  Step(30);
  ASSERT_TRUE(ui::UIController::GetPage<ui::UISettings>()->IsOpened());
  engine::Keys::Push(engine::Command::Back);
  Step(30);
  EXPECT_FALSE(ui::UIController::GetPage<ui::UISettings>()->IsOpened());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

int ButtonSounds(const app::GameContent& content) {
  const auto& history = engine::AudioDevice::History();
  return static_cast<int>(std::count_if(history.begin(), history.end(), [&](const engine::PlayRecord& p) {
    return p.clip == content.clips->buttonSound->name();
  }));
}

// A tap on a pop-up's dimmed background, off its card, closes it without a sound: the quit
// question answers "stay", the add-lives panel closes without a life.
TEST_F(PopupPages, ATapOnTheDimmedBackgroundClosesThePopUpSilently) {
  ASSERT_NO_FATAL_FAILURE(Build({}));
  Step(90);
  const engine::Vec2 corner{20, 960 * 0.9f};  // above either card, clear of the banner at the bottom
  game::GameController::OnLevelStart(0);
  Step(120);
  std::vector<bool> answers;
  ui::UILevelQuitPopUp::Show([&](bool leave) { answers.push_back(leave); });
  Step(10);
  auto* quit = ui::UIController::GetPage<ui::UILevelQuitPopUp>();
  ASSERT_TRUE(quit->IsOpened()) << "a life is at stake";
  int sounds = ButtonSounds(*content);
  Tap(corner);
  Step(10);
  EXPECT_FALSE(quit->IsOpened());
  EXPECT_EQ(answers, std::vector<bool>{false}) << "the dim answers stay";
  EXPECT_TRUE(ui::UIController::IsDisplayed<ui::UIGame>());
  EXPECT_EQ(ButtonSounds(*content), sounds) << "silently";

  game::GameController::CloseLevel();
  meta::LivesSystem::UnlockLife(false);
  Step(60);
  answers.clear();
  meta::UIAddLivesPanel::Show([&](bool received) { answers.push_back(received); });
  Step(30);
  auto* panel = ui::UIController::GetPage<meta::UIAddLivesPanel>();
  ASSERT_TRUE(panel->IsOpened());
  Tap(corner);
  Step(30);
  EXPECT_FALSE(panel->IsPageDisplayed());
  EXPECT_EQ(answers, std::vector<bool>{false}) << "closed without a life";
  EXPECT_EQ(ButtonSounds(*content), sounds) << "silently";
}

// Every tap on a page's button plays the button sound once, whichever handler it reaches.
TEST_F(PopupPages, ATapOnAPageButtonSoundsOnce) {
  ASSERT_NO_FATAL_FAILURE(Build({}));
  Step(90);
  auto* menu = ui::UIController::GetPage<ui::UIMainMenu>();
  auto* popup = ui::UIController::GetPage<ui::UILevelPopUp>();
  auto tapOnce = [&](engine::GameObject* button, const char* what) {
    int before = ButtonSounds(*content);
    Tap(button);
    Step(30);
    EXPECT_EQ(ButtonSounds(*content) - before, 1) << what;
  };
  tapOnce(menu->tapToPlayRect, "the menu's Play");
  ASSERT_TRUE(ui::UIController::IsDisplayed<ui::UILevelPopUp>());
  std::vector<engine::Button*> buttons;
  popup->gameObject().GetAllInTree<engine::Button>(buttons);
  auto close = std::find_if(buttons.begin(), buttons.end(), [](engine::Button* b) {
    auto* t = b->gameObject().GetInTree<engine::Text>();
    return t && t->text == "X";
  });
  ASSERT_NE(close, buttons.end());
  tapOnce(&(*close)->gameObject(), "the pop-up's X");
  EXPECT_FALSE(ui::UIController::IsDisplayed<ui::UILevelPopUp>());
  tapOnce(menu->tapToPlayRect, "the menu's Play again");
  tapOnce(popup->playButton, "the pop-up's Play");
  ASSERT_TRUE(ui::UIController::IsDisplayed<ui::UIGame>());
  Step(60);
  game::GameController::OnLevelCompleted();
  Step(120);
  auto* complete = ui::UIController::GetPage<ui::UIComplete>();
  ASSERT_TRUE(complete->IsPageDisplayed());
  tapOnce(complete->multiplyRewardButton, "the complete page's video");
}

// The level card reads top to bottom as a player says it: the level, what to brew, the potion's
// picture, what goes into it, then Play (it read "LEVEL 3 / brews / [flask]").
TEST_F(PopupPages, TheLevelCardReadsAsASentence) {
  ASSERT_NO_FATAL_FAILURE(Build({}));
  Step(90);
  ui::UILevelPopUp::Show(2);
  Step(30);
  engine::UISystem::Get().ApplyLayouts();  // where a player sees it
  auto* popup = ui::UIController::GetPage<ui::UILevelPopUp>();
  std::vector<engine::Text*> texts;
  popup->gameObject().GetAllInTree<engine::Text>(texts);
  std::erase_if(texts, [](engine::Text* t) { return t->text.empty() || t->text == "X"; });
  auto top = [](engine::Text* t) { return engine::UIRect::Of(&t->gameObject())->ScreenBounds().max().y; };
  std::stable_sort(texts.begin(), texts.end(), [&](engine::Text* a, engine::Text* b) { return top(a) > top(b); });
  std::vector<std::string> lines;
  for (engine::Text* t : texts)
    if (lines.empty() || t->text != lines.back()) lines.push_back(t->text);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "LEVEL 3");
  EXPECT_EQ(lines[1], "Brew this potion");
  EXPECT_EQ(lines.back(), "Play") << ::testing::PrintToString(lines);
  const engine::Rect preview = engine::UIRect::Of(&popup->resultPreview->gameObject())->ScreenBounds();
  EXPECT_GT(top(texts[1]) - 1, preview.max().y) << "the line stands over the picture";
}

// The Offline mark sat on the map's potion on a new player's first screen, the stars total on a
// level: both stand in the top bar, clear of the lives, the coins and each other, over nothing of
// the map.
class MenuAtSize : public PopupPages, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    OpenGraphics(GetParam().first, GetParam().second);
  }
};

TEST_P(MenuAtSize, TheOfflineMarkAndTheStarsSitInTheTopBarOverNothingOfTheMap) {
  {
    ASSERT_NO_FATAL_FAILURE(Build({}));
    startup::Connectivity::SetPlayingOffline(true);
    Step(90);
    engine::UISystem::Get().ApplyLayouts();
    auto* menu = ui::UIController::GetPage<ui::UIMainMenu>();
    std::vector<engine::UIRect*> rects;
    menu->gameObject().GetAllInTree<engine::UIRect>(rects, true);
    auto named = [&](const char* name) -> engine::GameObject* {
      for (engine::UIRect* r : rects)
        if (r->gameObject().name() == name) return &r->gameObject();
      return nullptr;
    };
    engine::GameObject* bar = named("Top Bar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->Get<engine::Image>()->color.a, 1.f) << "the bar hides the map under it";
    const engine::Rect b = engine::UIRect::Of(bar)->ScreenBounds();
    auto overlaps = [](engine::Rect p, engine::Rect q) {
      return p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h;
    };
    // Both marks the bar carries: the Offline mark and the stars total.
    engine::GameObject* offline = named("Offline Mark");
    engine::GameObject* stars = named("Stars Total");
    ASSERT_TRUE(offline && stars && offline->activeInHierarchy() && stars->activeInHierarchy());
    EXPECT_FALSE(overlaps(engine::UIRect::Of(offline)->ScreenBounds(), engine::UIRect::Of(stars)->ScreenBounds()));
    engine::Text* total = stars->GetInTree<engine::Text>();
    EXPECT_LE(total->preferredWidth(), engine::UIRect::Of(stars)->size().x) << "'" << total->text << "' fits its pill";
    for (engine::GameObject* mark : {offline, stars}) {
      SCOPED_TRACE(mark->name());
      const engine::Rect m = engine::UIRect::Of(mark)->ScreenBounds();
      EXPECT_TRUE(b.Contains(m.min()) && b.Contains(m.max())) << "inside the bar";
      // The bar's own texts: the lives' count and time, the coins.
      std::vector<engine::Text*> texts;
      bar->GetAllInTree<engine::Text>(texts);
      for (engine::Text* t : texts) {
        if (t->text.empty() || t->gameObject().IsChildOf(offline) || t->gameObject().IsChildOf(stars)) continue;
        engine::UIRect* own = engine::UIRect::Of(&t->gameObject());
        engine::Rect r = own->ScreenBounds();
        float wide = t->preferredWidth() * r.w / std::max(1.f, own->size().x);  // canvas units to pixels
        if (t->alignment == engine::TextAlign::Right) r.x = r.x + r.w - wide;
        if (t->alignment != engine::TextAlign::Center) r.w = wide;
        EXPECT_FALSE(overlaps(m, r)) << "over '" << t->text << "'";
      }
      // The map's pictures and level buttons on screen.
      std::vector<engine::SpriteRenderer*> pictures;
      for (auto& root : runtime->scenes().ActiveScene().roots()) root->GetAllInTree<engine::SpriteRenderer>(pictures);
      int seen = 0;
      for (engine::SpriteRenderer* r : pictures) {
        const std::string& name = r->gameObject().name();
        if (name != "Decoration" && name != "Circle") continue;
        engine::Vec3 c = r->gameObject().transform().position(), s = r->gameObject().transform().worldScale();
        engine::Vec2 half{r->sprite->SizeInUnits().x * std::abs(s.x) / 2, r->sprite->SizeInUnits().y * std::abs(s.y) / 2};
        engine::Vec3 lo = engine::Camera::main()->WorldToScreen({c.x - half.x, c.y - half.y, 0});
        engine::Vec3 hi = engine::Camera::main()->WorldToScreen({c.x + half.x, c.y + half.y, 0});
        const engine::Rect drawn{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        ++seen;
        // One passing under the opaque bar is hidden by it wherever a mark inside the bar meets it.
        if (overlaps(b, drawn)) continue;
        EXPECT_FALSE(overlaps(m, drawn)) << name << " at " << c.x << "," << c.y;
      }
      EXPECT_GT(seen, 5);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuAtSize, ::testing::Values(std::pair{540, 960}, std::pair{360, 640}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

// The complete page's last figure is what reached the balance: the level's reward, then three
// times it on top after a watched video, and the replay's share of a level already won.
TEST_F(PopupPages, TheCompletePageShowsTheCoinsItPays) {
  ASSERT_NO_FATAL_FAILURE(Build({}));
  Step(90);
  auto* popup = ui::UIController::GetPage<ui::UILevelPopUp>();
  auto* complete = ui::UIController::GetPage<ui::UIComplete>();
  auto coins = [] { return meta::CurrencyController::Get(meta::CurrencyType::Coins); };
  auto shown = [&] { return std::stoi(complete->rewardText->text.substr(1)); };
  auto balanceShown = [&] {
    // The panel points at the coin picture; its count is beside it, on the same bar.
    auto* panel = complete->currencyPanel->gameObject().parent()->GetInTree<meta::CurrencyUIPanelSimple>();
    return panel && panel->text ? panel->text->text : std::string("no balance");
  };
  auto win = [&](int level) {
    game::LevelController::SetMaxLevelReached(2);
    ui::UILevelPopUp::Show(level);
    Step(30);
    Tap(popup->playButton);
    Step(60);
    ASSERT_TRUE(ui::UIController::IsDisplayed<ui::UIGame>());
    ASSERT_EQ(game::GameController::LevelID(), level);
    game::GameController::OnLevelCompleted();
    Step(200);  // counted, bumped, flown, landed
    ASSERT_TRUE(complete->IsPageDisplayed());
  };
  // The third level won for the first time: its whole reward.
  int before = coins();
  ASSERT_NO_FATAL_FAILURE(win(2));
  EXPECT_EQ(shown(), 20);
  EXPECT_EQ(coins() - before, shown());
  EXPECT_EQ(balanceShown(), std::to_string(coins()));
  // The video: the line counts again to three times, and that much more is paid.
  before = coins();
  Tap(complete->multiplyRewardButton);
  Step(10);
  auto* dummy = startup::AdsManager::Dummy()->Controller();
  ASSERT_TRUE(dummy && dummy->IsRewardedVideoShown());
  Tap(&dummy->GetRewardButton()->gameObject());
  Step(200);
  EXPECT_EQ(shown(), 60);
  EXPECT_EQ(coins() - before, shown());
  EXPECT_EQ(balanceShown(), std::to_string(coins()));
  complete->OnMenu();
  Step(60);
  // The second level again: 30 % of its reward, shown and paid alike.
  before = coins();
  ASSERT_NO_FATAL_FAILURE(win(1));
  EXPECT_EQ(shown(), 6);
  EXPECT_EQ(coins() - before, shown());
}

// The game-over page: the heading and Try again start unseen and pop in 0.24 s into the fade, the
// button pulses after its pop, and the lives show what a try costs.
TEST_F(PopupPages, TheGameOverPagePopsItsHeadingAndTryAgainAndShowsTheLives) {
  ASSERT_NO_FATAL_FAILURE(Build({}));
  Step(90);
  game::GameController::OnLevelStart(1);
  Step(120);
  game::GameController::OnLevelFailed();
  auto* over = ui::UIController::GetPage<ui::UIGameOver>();
  ASSERT_TRUE(over->levelFailed && over->tryAgainButton && over->livesIndicator);
  auto scale = [](engine::GameObject* o) { return o->transform().localScale().x; };
  Step(1);
  EXPECT_EQ(scale(over->levelFailed), 0);
  EXPECT_EQ(scale(over->tryAgainButton), 0) << "Try again is not there at once";
  Step(10);  // 0.22 s
  EXPECT_EQ(scale(over->tryAgainButton), 0);
  Step(3);  // past 0.24 s
  EXPECT_GT(scale(over->levelFailed), 0) << "the heading pops";
  EXPECT_GT(scale(over->tryAgainButton), 0);
  Step(30);  // the pops are over
  EXPECT_FLOAT_EQ(scale(over->levelFailed), 1);
  EXPECT_GE(scale(over->tryAgainButton), 1);
  EXPECT_LE(scale(over->tryAgainButton), 1.05f);
  EXPECT_TRUE(over->livesIndicator->activeInHierarchy());
  std::vector<engine::Text*> texts;
  over->livesIndicator->GetAllInTree<engine::Text>(texts);
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](engine::Text* t) {
    return t->text == std::to_string(meta::LivesSystem::Lives());
  })) << "the lives count";
  Shot("game_over.png");
}

}  // namespace
