#include <filesystem>

#include "drivers/Autoplay.h"
#include "core/audio/AudioController.h"
#include "engine/audio/Audio.h"
#include "engine/input/Keys.h"
#include "engine/platform/Application.h"
#include "engine/platform/Workers.h"
#include "core/save/SaveController.h"
#include "core/save/SaveFormat.h"
#include "engine/platform/Files.h"
#include "engine/platform/Random.h"
#include "drivers/AutoplayBot.h"
#include "game/controls/ControlsData.h"
#include "game/controls/TrajectoryController.h"
#include "game/flow/FloatingTextController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"
#include "meta/currency/CurrencyController.h"
#include "meta/lives/LivesSystem.h"
#include "tests/support/GameSceneTest.h"
#include "ui/KeyCommands.h"
#include "engine/ui/NotchSaveArea.h"
#include "core/ui/Overlay.h"
#include "ui/UIController.h"
#include "ui/PlayerNotes.h"
#include "ui/game/FlyingObjects.h"
#include "ui/game/UILevelNumberText.h"
#include "ui/pages/CardColor.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/UILevelPopUp.h"
#include "ui/pages/UILevelQuitPopUp.h"
#include "ui/settings/SettingsButtons.h"
#include "ui/settings/SettingsPages.h"
#include "engine/scene/Time.h"
#include "meta/lives/UIAddLivesPanel.h"
#include "startup/AdDummy.h"
#include "startup/AdDummyScreens.h"
#include "startup/AdsManager.h"
#include "startup/NetworkCheck.h"
#include "app/StartupSettings.h"
#include "startup/AdLocal.h"
#include "startup/RewardedVideoPanel.h"
#include "startup/SystemMessage.h"

namespace {

class EndToEnd : public testkit::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    OpenGraphics(540, 960);
    engine::Random::Seed(2024);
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
  ASSERT_NO_FATAL_FAILURE(Build(o));
  drivers::AutoplayOptions ao;
  ao.levels = 1;
  drivers::AutoplayReport report = drivers::RunAutoplay(*runtime, ao);
  ASSERT_EQ(report.results.size(), 1u);
  const drivers::LevelResult& r = report.results[0];
  EXPECT_TRUE(r.won);
  ASSERT_TRUE(scene.bot);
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
  EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), 0) << "the coins are paid as they land";
  runtime->Step(180, 1.f / 60);  // the count, the bump and the flight
  EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), 20) << "a first completion pays in full";
  EXPECT_EQ(meta::LivesSystem::Lives(), 5) << "a won level costs no life";

  core::SaveController::Save(true, false);
  EXPECT_EQ(JsonOf("levelSave"), R"({"value":1})");
  EXPECT_EQ(JsonOf("levelNumber"), R"({"value":1})");
  EXPECT_EQ(JsonOf("currency:0"), R"({"amount":20})");
}

}  // namespace

namespace {

// Every static the game scene sets is gone with its runtime, so nothing of one run reaches the next.
TEST_F(EndToEnd, TheRuntimesEndLeavesNoStaticOfTheGameBehind) {
  app::GameSceneOptions o;
  o.startLevel = 0;
  ASSERT_NO_FATAL_FAILURE(Build(o));
  Step(120);
  ASSERT_TRUE(game::LevelController::LevelBehavior()) << "the level is up";
  ASSERT_TRUE(game::GameController::Instance() && ui::UIController::Instance() && core::MusicSource::ActiveSource());
  runtime.reset();
  EXPECT_FALSE(game::GameController::Instance());
  EXPECT_FALSE(game::LevelController::Instance());
  EXPECT_FALSE(game::LevelController::LevelBehavior());
  EXPECT_FALSE(game::LevelController::IsGameplayActive());
  EXPECT_FALSE(game::TrajectoryController::Instance());
  EXPECT_FALSE(game::FloatingTextController::Instance());
  EXPECT_FALSE(game::ControlsData::Instance());
  EXPECT_FALSE(ui::UIController::Instance());
  EXPECT_FALSE(ui::UIController::MainCanvas());
  EXPECT_FALSE(ui::FlyingObjects::Instance());
  EXPECT_FALSE(ui::UILevelNumberText::Instance());
  EXPECT_FALSE(core::Overlay::Instance());
  EXPECT_FALSE(core::MusicSource::ActiveSource());
}

// The shipped settings: no test screen, no banner, no interstitial; a rewarded video is the
// game's own break.
TEST_F(EndToEnd, TheShippedAdsShowNoTestScreen) {
  app::GameSceneOptions o;
  o.ads = app::StartupSettings::Load().ads;
  ASSERT_NO_FATAL_FAILURE(Build(o));
  Step(150);
  EXPECT_FALSE(startup::AdsManager::Dummy());
  EXPECT_FALSE(startup::AdsManager::IsBannerActive());
  EXPECT_EQ(engine::NotchSaveArea::BannerHeight ? engine::NotchSaveArea::BannerHeight() : 0.f, 0.f);
  std::optional<bool> interstitial;
  startup::AdsManager::ShowInterstitial([&](bool r) { interstitial = r; }, "Default", true);
  Step(1);
  EXPECT_EQ(interstitial, false) << "even with its conditions ignored";
  ASSERT_TRUE(startup::AdsManager::IsRewardBasedVideoLoaded());
  startup::AdsManager::ShowRewardBasedVideo([](bool) {});
  ASSERT_TRUE(startup::AdsManager::Local() && startup::AdsManager::Local()->Panel());
  EXPECT_TRUE(startup::AdsManager::Local()->Panel()->IsShown());
}

// The recipe under the field stays clear of the banner, and follows it when it comes and goes.
TEST_F(EndToEnd, TheHudsRecipeSitsAboveTheBanner) {
  app::GameSceneOptions o;
  o.startLevel = 0;
  ASSERT_NO_FATAL_FAILURE(Build(o));
  Step(10);
  auto* hud = ui::UIController::GetPage<ui::UIGame>();
  ASSERT_TRUE(hud && hud->requirementsParent);
  engine::NotchSaveArea::BannerHeight = [] { return 120.f; };
  engine::NotchSaveArea::Refresh(true);
  Step(1);
  EXPECT_GE(hud->requirementsParent->ScreenBounds().y, 120.f) << "the recipe slots clear a 120 px banner";
  engine::NotchSaveArea::BannerHeight = [] { return 0.f; };
  engine::NotchSaveArea::Refresh(true);
  Step(1);
  EXPECT_LT(hud->requirementsParent->ScreenBounds().y, 60.f) << "without a banner the recipe drops to the edge";
}

// The desktop keys on the real game scene: Enter plays, Escape and P open the in-level settings
// as the pause (the game's time stops) and close it again, a lost focus pauses and saves, M mutes
// and unmutes.
TEST_F(EndToEnd, KeysPauseTheLevelPressTheMainButtonAndMute) {
  ASSERT_NO_FATAL_FAILURE(Build({}));
  auto press = [&](engine::Command c) {
    engine::Keys::Push(c);
    Step(30);
  };
  auto pause = [] { return ui::UIController::GetPage<ui::UIGameSettings>(); };
  auto quit = [] { return ui::UIController::GetPage<ui::UILevelQuitPopUp>(); };
  Step(60);
  ASSERT_TRUE(ui::UIController::IsDisplayed<ui::UIMainMenu>());
  press(engine::Command::Back);
  EXPECT_TRUE(ui::UIController::IsDisplayed<ui::UIMainMenu>()) << "Escape on the menu does nothing";

  press(engine::Command::Confirm);
  ASSERT_TRUE(ui::UIController::IsDisplayed<ui::UILevelPopUp>()) << "Enter pressed the menu's Play: the level's pop-up";
  press(engine::Command::Confirm);
  Step(90);
  ASSERT_TRUE(ui::UIController::IsDisplayed<ui::UIGame>()) << "Enter pressed the pop-up's Play";
  ASSERT_TRUE(game::LevelController::IsGameplayActive());
  const int lives = meta::LivesSystem::Lives();

  struct Case {
    engine::Command pause, resume;
  };
  for (Case c : {Case{engine::Command::Back, engine::Command::Back}, Case{engine::Command::Pause, engine::Command::Pause},
                 Case{engine::Command::Back, engine::Command::Confirm}}) {
    press(c.pause);
    ASSERT_TRUE(pause() && pause()->IsOpened() && pause()->IsPause());
    EXPECT_FALSE(game::LevelController::IsGameplayActive()) << "the level is paused";
    EXPECT_EQ(engine::Time::timeScale(), 0) << "and the game's time stands still";
    EXPECT_FLOAT_EQ(pause()->panelRect->anchoredPosition.y, 0) << "slid in on unscaled time";
    press(c.resume);
    EXPECT_FALSE(pause()->IsOpened()) << "closed again";
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(ui::UIController::IsDisplayed<ui::UIGame>());
    EXPECT_TRUE(game::LevelController::IsGameplayActive());
    EXPECT_EQ(meta::LivesSystem::Lives(), lives) << "pausing costs nothing";
  }

  // Leaving from the pause asks first; Escape answers stay and leaves the pause open.
  press(engine::Command::Back);
  std::vector<ui::SettingsExitButton*> exits;
  pause()->gameObject().GetAllInTree<ui::SettingsExitButton>(exits);
  ASSERT_EQ(exits.size(), 1u);
  exits[0]->Button()->Click();
  Step(30);
  ASSERT_TRUE(quit()->IsOpened()) << "a life is at stake";
  EXPECT_EQ(engine::Time::timeScale(), 0);
  press(engine::Command::Back);
  EXPECT_FALSE(quit()->IsOpened());
  EXPECT_TRUE(pause()->IsOpened());
  EXPECT_FALSE(game::LevelController::IsGameplayActive()) << "still paused under the pause";
  press(engine::Command::Back);
  EXPECT_TRUE(game::LevelController::IsGameplayActive());

  EXPECT_FALSE(std::filesystem::exists(dir->File("save")));
  engine::Application::NotifyFocus(false);
  Step(30);
  engine::Workers::WaitAll();
  EXPECT_TRUE(pause()->IsOpened()) << "a lost focus pauses the level";
  EXPECT_TRUE(std::filesystem::exists(dir->File("save"))) << "and saves";
  engine::Application::NotifyFocus(true);
  Step(30);
  EXPECT_TRUE(pause()->IsOpened()) << "coming back keeps the pause until the player closes it";
  press(engine::Command::Back);
  EXPECT_TRUE(game::LevelController::IsGameplayActive());

  // M mutes over the switches and gives back exactly those that were set: Music off stays off.
  using core::AudioController;
  using core::AudioType;
  AudioController::SetVolume(AudioType::Music, 0);
  press(engine::Command::Mute);
  EXPECT_TRUE(AudioController::IsMuted());
  EXPECT_EQ(AudioController::HeardVolume(AudioType::Sound), 0.f);
  EXPECT_EQ(startup::SystemMessage::CurrentMessage(), ui::texts::kSoundOff);
  press(engine::Command::Mute);
  EXPECT_FALSE(AudioController::IsMuted());
  EXPECT_EQ(startup::SystemMessage::CurrentMessage(), ui::texts::kSoundOn);
  EXPECT_EQ(AudioController::GetVolume(AudioType::Music), 0.f) << "Music was off and stays off";
  EXPECT_EQ(AudioController::GetVolume(AudioType::Sound), 1.f);
  EXPECT_EQ(AudioController::HeardVolume(AudioType::Sound), 1.f);
}

// The connection pop-up over a level and the pause share the game's time: whichever goes last
// decides, and while the pop-up stands the keys reach only it (Enter retries).
TEST_F(EndToEnd, TheConnectionPopUpAndThePauseHoldTheTimeTogether) {
  ASSERT_NO_FATAL_FAILURE(Build({}));
  auto press = [&](engine::Command c) {
    engine::Keys::Push(c);
    Step(30);
  };
  auto pause = [] { return ui::UIController::GetPage<ui::UIGameSettings>(); };
  Step(60);
  press(engine::Command::Confirm);
  press(engine::Command::Confirm);
  Step(90);
  ASSERT_TRUE(game::LevelController::IsGameplayActive());

  startup::NetworkConnection::deviceNetworkOverride = false;  // every probe answers no
  startup::NetworkCheckPopup::forceCheck = true;
  auto* popup = startup::NetworkCheckPopup::Build("http://127.0.0.1:9/");
  auto offline = [&] {
    for (int i = 0; i < 400 && !popup->IsShown(); ++i) Step(1);
    return popup->IsShown();
  };
  ASSERT_TRUE(offline());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  press(engine::Command::Back);
  engine::Application::NotifyFocus(false);
  Step(5);
  engine::Application::NotifyFocus(true);
  EXPECT_FALSE(pause()->IsOpened()) << "neither Escape nor a lost focus opens the pause under the pop-up";
  engine::Keys::Push(engine::Command::Confirm);
  Step(1);
  EXPECT_TRUE(popup->IsLoading()) << "Enter retries";
  Step(60);
  ASSERT_TRUE(popup->IsShown());
  popup->offlineButton->Click();
  Step(1);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  press(engine::Command::Back);
  EXPECT_TRUE(pause()->IsOpened()) << "the keys are the game's again";

  // Offline under an open pause: leaving the pop-up keeps the pause's stillness, and a pause
  // closed behind the pop-up does not start the game under it.
  for (bool closeBehind : {false, true}) {
    SCOPED_TRACE(closeBehind ? "pause closed behind" : "pause kept");
    popup = startup::NetworkCheckPopup::Build("http://127.0.0.1:9/");
    if (!pause()->IsOpened()) press(engine::Command::Back);
    ASSERT_TRUE(pause()->IsOpened());
    ASSERT_TRUE(offline());
    if (closeBehind) {
      ui::UIController::HidePage<ui::UIGameSettings>();
      Step(30);
      EXPECT_FALSE(pause()->IsOpened());
      EXPECT_EQ(engine::Time::timeScale(), 0) << "the pop-up still holds the game";
    }
    popup->offlineButton->Click();
    Step(1);
    EXPECT_EQ(engine::Time::timeScale(), closeBehind ? 1 : 0);
    engine::Destroy(&popup->gameObject());
    Step(1);
  }
  EXPECT_TRUE(game::LevelController::IsGameplayActive());
}

// The end of a level that comes while its pop-ups stand waits for them, then shows over the
// level alone, and no page of the menu is live in the level that follows. The player opens the
// settings during the last flight, or asks to leave after the last turn and stays.
class EndBehindPopUps : public EndToEnd {
 protected:
  void Play(bool toLose) {
    app::GameSceneOptions o;
    o.startLevel = toLose ? 1 : 0;  // the first level's tutorial would not let a shot be wasted
    o.autoplay = true;
    ASSERT_NO_FATAL_FAILURE(Build(o));
    if (toLose) scene.bot->giveAwayLevel = 1;
    auto ending = [] {
      return game::LevelController::IsLevelRunning() &&
             (game::LevelController::IsRecipeComplete() || game::LevelController::IsGameOverPending());
    };
    for (int i = 0; i < 6000 && !ending(); ++i) Step(1);
    ASSERT_TRUE(ending());
    ASSERT_EQ(game::LevelController::IsRecipeComplete(), !toLose);
    scene.bot->SetEnabled(false);  // the player takes over
    auto* hud = ui::UIController::GetPage<ui::UIGame>();
    std::vector<engine::Image*> images;
    hud->gameObject().GetAllInTree<engine::Image>(images);
    auto gear = std::find_if(images.begin(), images.end(), [](engine::Image* i) { return i->gameObject().name() == "Gear"; });
    ASSERT_NE(gear, images.end());
    Tap((*gear)->gameObject().parent());
    Step(20);
    settings = ui::UIController::GetPage<ui::UIGameSettings>();
    ASSERT_TRUE(settings->IsOpened());
    std::vector<ui::SettingsExitButton*> exits;
    settings->gameObject().GetAllInTree<ui::SettingsExitButton>(exits);
    ASSERT_EQ(exits.size(), 1u);
    exit = &exits[0]->gameObject();
  }
  // Nothing of the menu or the other end page shows; `end` shows over the level only when asked.
  void ExpectPages(bool endShown, ui::PageKind end, const char* when) {
    EXPECT_EQ(ui::UIController::IsDisplayed(end), endShown) << when;
    EXPECT_EQ(settings->IsPageDisplayed(), !endShown) << when;
    EXPECT_FALSE(ui::UIController::IsDisplayed<ui::UIMainMenu>()) << when;
  }
  ui::UIGameSettings* settings = nullptr;
  engine::GameObject* exit = nullptr;
};

TEST_F(EndBehindPopUps, AWinDuringTheSettingsShowsWhenTheyCloseAndLeavingShowsIt) {
  ASSERT_NO_FATAL_FAILURE(Play(false));
  Step(150);  // the last icon lands
  ExpectPages(false, typeid(ui::UIComplete), "the win waits for the settings");
  Tap(exit);  // Leave level, with the recipe met
  Step(60);
  EXPECT_FALSE(ui::UIController::GetPage<ui::UILevelQuitPopUp>()->IsOpened()) << "nothing to ask: the level is won";
  ExpectPages(true, typeid(ui::UIComplete), "leaving shows the win");
  EXPECT_EQ(game::GameController::LevelID(), 1) << "the win counted";
  EXPECT_EQ(meta::LivesSystem::Lives(), 5) << "and cost no life";
  Tap(ui::UIController::GetPage<ui::UIComplete>()->continueButton);
  Step(120);
  EXPECT_TRUE(ui::UIController::IsDisplayed<ui::UIGame>()) << "the next level";
  EXPECT_FALSE(ui::UIController::IsDisplayed<ui::UIMainMenu>()) << "with no menu page under it";
  EXPECT_FALSE(ui::UIController::IsDisplayed<ui::UIComplete>());
}

TEST_F(EndBehindPopUps, ALossWhileLeavingIsAskedShowsOnceTheSettingsCloseAfterStay) {
  ASSERT_NO_FATAL_FAILURE(Play(true));
  Tap(exit);
  Step(10);
  auto* quit = ui::UIController::GetPage<ui::UILevelQuitPopUp>();
  ASSERT_TRUE(quit->IsOpened()) << "a life is at stake";
  Step(150);  // the 2 s after the last turn run out
  std::vector<ui::MainButton*> stay;
  quit->gameObject().GetAllInTree<ui::MainButton>(stay);
  ASSERT_EQ(stay.size(), 1u);
  Tap(&stay[0]->gameObject());
  Step(30);
  EXPECT_FALSE(quit->IsOpened());
  ExpectPages(false, typeid(ui::UIGameOver), "the loss waits for the settings");
  Tap(&settings->closeButton->gameObject());
  Step(60);
  ExpectPages(true, typeid(ui::UIGameOver), "the settings closed");
  EXPECT_FALSE(ui::UIController::IsDisplayed<ui::UIGame>());
}

// A full-screen ad or a blocking notice has the keys and the controller to itself: the pages
// under it hear none of them, whichever screen stands.
TEST_F(EndToEnd, KeysUnderAFullScreenAdOrNoticeReachOnlyIt) {
  ASSERT_NO_FATAL_FAILURE(Build({}));
  auto press = [&](engine::Command c) {
    engine::Keys::Push(c);
    Step(10);
  };
  auto* ads = startup::AdsManager::Dummy() ? startup::AdsManager::Dummy()->Controller() : nullptr;
  ASSERT_TRUE(ads);
  for (int i = 0; i < 300 && !(startup::AdsManager::IsInterstitialLoaded() && startup::AdsManager::IsRewardBasedVideoLoaded()); ++i)
    Step(1);
  Step(60);
  ASSERT_TRUE(ui::UIController::IsDisplayed<ui::UIMainMenu>());

  // Enter on the menu's interstitial closes the break; only the next Enter presses Play.
  startup::AdsManager::ShowInterstitial(nullptr, "Default", true);
  Step(2);
  ASSERT_TRUE(ads->IsInterstitialShown());
  press(engine::Command::Confirm);
  EXPECT_FALSE(ads->IsInterstitialShown()) << "Enter closed the ad";
  EXPECT_FALSE(ui::UIController::IsDisplayed<ui::UILevelPopUp>()) << "and the menu behind it heard nothing";
  press(engine::Command::Confirm);
  ASSERT_TRUE(ui::UIController::IsDisplayed<ui::UILevelPopUp>()) << "the keys are the menu's again";
  press(engine::Command::Back);

  // Escape on the rewarded video of the add-lives panel ends the video, not the panel.
  std::vector<bool> answers;
  meta::UIAddLivesPanel::Show([&](bool received) { answers.push_back(received); });
  Step(30);
  auto* panel = ui::UIController::GetPage<meta::UIAddLivesPanel>();
  ASSERT_TRUE(panel && panel->IsPageDisplayed());
  Tap(&panel->rvButton->gameObject());
  Step(2);
  ASSERT_TRUE(ads->IsRewardedVideoShown());
  press(engine::Command::Back);
  EXPECT_FALSE(ads->IsRewardedVideoShown()) << "Escape closed the video unwatched";
  EXPECT_EQ(answers, std::vector<bool>{false}) << "the panel heard only the video's answer";
  Step(30);

  // A blocking notice swallows the keys: Enter does not press the menu's Play under it.
  startup::SystemMessage::ShowLoadingPanel();
  press(engine::Command::Confirm);
  EXPECT_FALSE(ui::UIController::IsDisplayed<ui::UILevelPopUp>());
  startup::SystemMessage::HideLoadingPanel();

  // Escape on the ad that opens a level closes the ad and leaves the level running, unpaused.
  press(engine::Command::Confirm);
  press(engine::Command::Confirm);
  Step(60);
  ASSERT_TRUE(game::LevelController::IsGameplayActive());
  startup::AdsManager::ShowInterstitial(nullptr, "Default", true);
  Step(2);
  ASSERT_TRUE(ads->IsInterstitialShown());
  press(engine::Command::Back);
  EXPECT_FALSE(ads->IsInterstitialShown());
  auto* pause = ui::UIController::GetPage<ui::UIGameSettings>();
  EXPECT_FALSE(pause && pause->IsOpened()) << "no pause opened behind the ad";
  EXPECT_TRUE(game::LevelController::IsGameplayActive());
  press(engine::Command::Back);
  EXPECT_TRUE(pause && pause->IsOpened()) << "Escape pauses the level once the ad is gone";
}

}  // namespace

namespace {

// Seeds recorded by the solver (level 4, solver seeds 356 and 1088): an extra stage-1 bubble made
TEST_F(EndToEnd, TheBotGoesThroughTheMapAndItsPopUpLosesWhenToldAndTriesAgain) {
  app::GameSceneOptions o;
  o.autoplay = true;
  ASSERT_NO_FATAL_FAILURE(Build(o));
  ASSERT_TRUE(scene.bot);
  scene.bot->giveAwayLevel = 1;
  drivers::AutoplayOptions ao;
  ao.levels = 4;
  const int lives = meta::LivesSystem::Lives();
  drivers::AutoplayReport report = drivers::RunAutoplay(*runtime, ao);
  ASSERT_EQ(report.results.size(), 4u);
  struct Expect {
    int level;
    bool won;
  };
  const Expect expected[] = {{0, true}, {1, false}, {1, true}, {2, true}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(report.results[i].level, expected[i].level) << "attempt " << i;
    EXPECT_EQ(report.results[i].won, expected[i].won) << "attempt " << i;
  }
  EXPECT_EQ(report.results[1].turns, report.results[1].turnsLimit) << "the given-away attempt spent every turn";
  // The first level begins from the map's pop-up, the second by continue, its retry from the
  // game-over page, and the third, after a trip back to the menu, from the map again.
  EXPECT_EQ(report.startsFromMap, 2);
  EXPECT_EQ(meta::LivesSystem::Lives(), lives - 1) << "the loss took its one life";
}

// while the first flew to its slot merged past the recipe's stage, and the field ended empty with
// moves in hand. The shortfall now goes back to the queue and the level is played to its end.
class StuckLevelRegression : public EndToEnd, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(StuckLevelRegression, ALevelThatCanNoLongerBeWonDoesNotStandStill) {
  const int level = 4;
  engine::Random::Seed(GetParam() * 7919u + level);  // as the solver seeds its plays
  app::GameSceneOptions o;
  o.startLevel = level - 1;
  o.autoplay = true;
  ASSERT_NO_FATAL_FAILURE(Build(o));
  drivers::AutoplayOptions ao;
  ao.levels = 1;
  ao.maxSecondsPerLevel = 60;
  drivers::AutoplayReport report = drivers::RunAutoplay(*runtime, ao);
  ASSERT_EQ(report.results.size(), 1u);
  EXPECT_LT(report.results[0].seconds, 60) << "the level ended by itself";
  EXPECT_TRUE(report.results[0].won);
}

INSTANTIATE_TEST_SUITE_P(SolverSeeds, StuckLevelRegression, ::testing::Values(356u, 1088u));

}  // namespace

namespace {

// The level's field stays behind the win page, even as it fades in: where its card lies, the card's
// colour and nothing of the wind band, the walls or the bubbles under it.
TEST_F(EndToEnd, TheWinPageCoversTheFieldWithAnOpaqueCard) {
  app::GameSceneOptions o;
  o.startLevel = 17;  // a wind band across the middle of the field
  ASSERT_NO_FATAL_FAILURE(Build(o));
  Step(60);
  if (!game::LevelController::IsGameplayActive()) engine::Keys::Push(engine::Command::Confirm);  // the pop-up's Play
  for (int i = 0; i < 300 && !game::LevelController::IsGameplayActive(); ++i) runtime->Step(1, 1.f / 60);
  ASSERT_TRUE(game::LevelController::IsGameplayActive());
  runtime->Step(60, 1.f / 60);
  game::LevelController::LevelComplete();
  ASSERT_TRUE(ui::UIController::IsDisplayed<ui::UIComplete>());
  // Down the card's plain left margin, over the band and the walls alike: while the page fades in,
  // and once it is in.
  const engine::Color card = ui::kCardColor;
  for (int frames : {2, 6, 90}) {
    runtime->Step(frames, 1.f / 60);
    for (int y = 220; y <= 700; y += 80) {
      engine::Color c = Pixel(82, y);
      EXPECT_NEAR(c.r, card.r, 1.5f / 255) << "y " << y << " after " << frames << " more frames";
      EXPECT_NEAR(c.g, card.g, 1.5f / 255) << "y " << y;
      EXPECT_NEAR(c.b, card.b, 1.5f / 255) << "y " << y;
    }
  }
}

}  // namespace
