/*
 * Builds the playing scene from content that was read beforehand. The services start first, either
 * earlier in the loading scene or here when no Initializer is registered; then come physics,
 * camera, music, the canvas with its pages, and the controllers. Both ways in use the same module
 * list, so the services start in the same order. Controllers get pointers into one static set of
 * data, which is filled before they are switched on. A start level, if given, is opened a frame
 * after the scene is built.
 */
#include "app/GameScene.h"

#include "core/audio/AudioController.h"
#include "core/haptic/Haptic.h"
#include "core/particles/ParticlesController.h"
#include "core/pool/Pool.h"
#include "core/save/SaveController.h"
#include "core/tween/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Particles.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "game/art/GameArt.h"
#include "game/art/TutorialArt.h"
#include "drivers/AutoplayBot.h"
#include "game/bubbles/BubbleTemplate.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/controls/InputController.h"
#include "game/controls/TrajectoryController.h"
#include "game/flow/FloatingTextController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/obstacles/ObstacleArt.h"
#include "game/obstacles/ObstacleTemplates.h"
#include "game/powerups/PowerUpController.h"
#include "meta/currency/CurrencyController.h"
#include "meta/currency/CurrencyWidgets.h"
#include "meta/lives/LivesIndicator.h"
#include "meta/lives/LivesSystem.h"
#include "meta/lives/UIAddLivesPanel.h"
#include "startup/AdsManager.h"
#include "startup/AnalyticsModules.h"
#include "startup/RemoteConfig.h"
#include "startup/GameLoading.h"
#include "startup/Initializer.h"
#include "startup/NetworkCheck.h"
#include "startup/Routine.h"
#include "startup/SystemMessage.h"
#include "ui/KeyCommands.h"
#include "ui/UIController.h"
#include "ui/IconSprites.h"
#include "ui/game/FieldFit.h"
#include "ui/game/FlyingObjects.h"
#include "ui/game/UILevelNumberText.h"
#include "ui/map/MapArt.h"
#include "ui/map/MapBehavior.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/PageLayouts.h"
#include "ui/pages/PopupLayouts.h"
#include "ui/pages/UILevelQuitPopUp.h"
#include "ui/FloatingCloud.h"
#include "ui/GameScreens.h"
#include "meta/rewards/RewardsHolder.h"
#include "ui/tutorial/TutorialCanvasController.h"
#include "ui/tutorial/TutorialController.h"

using namespace engine;

namespace app {

namespace {

// The data assets live as long as the scene.
struct Assets {
  game::BubbleSettings bubbles;
  game::ComboDatabase combos;
  meta::LivesData lives;
  meta::CurrencyDatabase currencies;
  game::GameData gameData;
  ui::MapData map;
  game::PUDatabase powerUps;
};
// Made on the first call and kept until the program ends, so the addresses handed to controllers
// and init modules stay valid. A second scene build writes into the same object, and whatever
// still holds a pointer sees the new values.
Assets& assets() {
  static Assets a;
  return a;
}

}  // namespace

// Both ways of starting go through here, so the loading scene and a direct start serve the same
// ads. Three provider choices come from the options; the other settings keep their defaults, apart
// from interstitials under autoplay.
startup::MonetizationSettings GameMonetization(const GameSceneOptions& options) {
  startup::MonetizationSettings monetization;
  monetization.adsSettings.bannerType = options.ads.bannerType;
  monetization.adsSettings.interstitialType = options.ads.interstitialType;
  monetization.adsSettings.rewardedVideoType = options.ads.rewardedVideoType;
  if (options.autoplay) monetization.adsSettings.DisableInterstitial();  // the bot plays on without ad breaks
  return monetization;
}

// Puts the list together without starting it. The tween and audio steps capture `content` by
// reference, so it must still exist when they run. The currency and lives data in `assets()` are
// filled here too, ahead of the modules that point to them.
std::shared_ptr<startup::ProjectInitSettings> GameModules(const GameContent& content, const std::string& watchUrl) {
  auto s = std::make_shared<startup::ProjectInitSettings>();
  using startup::ActionInitModule;
  // The save comes first: every later service asks it for its records.
  s->modules.push_back(std::make_shared<ActionInitModule>("Save Controller", true, 900, [] { core::SaveController::Init(10, false, 0); }));
  s->modules.push_back(std::make_shared<ActionInitModule>("Tween", true, 800, [&content] { content.tween.Apply(); }));
  s->modules.push_back(std::make_shared<ActionInitModule>("Audio Controller", true, 0, [&content] { core::AudioController::Init(content.clips, 8); }));
  s->modules.push_back(std::make_shared<ActionInitModule>("Haptic", false, 0, [] { core::Haptic::Init(); }));
  auto currencies = std::make_shared<meta::CurrencyInitModule>();
  currencies->currenciesDatabase = &assets().currencies;
  meta::Currency coins;
  coins.icon = ui::CoinSprite();
  // Won coins fly to the balance: a pop as they burst out, a tick as each lands.
  coins.floatingCloud.addToCloud = true;
  // Content without clips leaves both sounds null instead of reading through a null pointer.
  coins.floatingCloud.appearAudioClip = content.clips ? content.clips->bubblePopSound : nullptr;
  coins.floatingCloud.collectAudioClip = content.clips ? content.clips->bubbleHitSound : nullptr;
  // Assigned, not appended: a second call leaves one coin entry rather than two. The module above
  // already holds this database's address and finds the list there when it starts.
  assets().currencies.currencies = {coins};
  s->modules.push_back(currencies);
  auto lives = std::make_shared<meta::LivesSystemInitModule>();
  // Lives on the rewards page: the heart, and for infinite lives the heart with its mark.
  assets().lives.rewardPreviewSprite = ui::HeartSprite();
  assets().lives.rewardInfiniteModePreviewTemplate = ui::InfiniteLivesTile;
  lives->livesData = &assets().lives;
  s->modules.push_back(lives);
  auto watch = std::make_shared<startup::NetworkCheckInitModule>();
  // The module joins the list even with an empty address, which is what a direct start passes, and
  // the loading scene too when its check is off.
  watch->probeUrl = watchUrl;
  s->modules.push_back(watch);
  s->modules.push_back(std::make_shared<startup::ScreenSettings>());
  return s;
}

// Leaves the choice of when to play to the caller: BuildGameScene turns automatic play back on for
// a source of its own, while the loading scene hands its source to the initializer.
core::MusicSource* MakeMusic(engine::GameObject* parent) {
  // The music loops under everything at its own volume and follows the music switch.
  auto* music = GameObject::Create("Music", parent);
  music->Add<AudioSource>()->SetVolume(0.45f);
  auto* source = music->Add<core::MusicSource>();
  source->activateAutomatically = false;  // it plays once the audio service holds the saved volume
  return source;
}

// The order is services, physics, then objects. False comes from the physics step alone, before
// the camera, pages or controllers are made, though the services may already be running by then.
bool BuildGameScene(const GameSceneOptions& options, const GameContent& content, GameSceneHandles& out,
                    std::string* error) {
  // Without the loading scene (tests, the bot's runs) the services start here.
  if (!startup::Initializer::Registered()) {
    // The modules run before messages and ads because the save is among them.
    GameModules(content, "")->Init(nullptr);
    startup::SystemMessage::Build()->Init();
    startup::MonetizationSettings monetization = GameMonetization(options);
    startup::Monetization::Init(monetization);
    startup::AdsManager::Init(monetization);
  }
  // Level ids count from 0, hence the +1: with a MinLevel of 5, id 3 gives 4 and fails the
  // condition, while id 4 gives 5 and passes. The level is read when the condition is asked, not
  // now.
  startup::AdsManager::InterstitialConditions.push_back(
      [] { return game::GameController::LevelID() + 1 >= startup::AdsManager::MinLevel(); });
  // Copied so that the pointers given to the level controller below refer to static storage and
  // not to the caller's `content`.
  assets().bubbles = content.bubbles;
  assets().combos = content.combos;
  // GameContent::Load runs this in a scratch world when no runtime exists, so it has to run again
  // for the world the game is played in.
  if (!game::PhysicsHelper::Init(error)) return false;
  PhysicsWorld::Get().settings.gravity = {0, 0};
  const std::shared_ptr<game::LevelDatabase>& db = content.levels;
  ui::RegisterTextSprites();
  // The player hears of writes that keep failing, with the cause.
  core::SaveController::OnCannotSave().Subscribe([](const std::string& message) {
    // An empty message has no cause to tell and is passed over.
    if (!message.empty()) startup::SystemMessage::ShowMessage(message, 8);
  });
  // And of a save that was damaged: found while the services started, or later.
  if (!core::SaveController::DamageNotice().empty())
    startup::SystemMessage::ShowMessage(core::SaveController::DamageNotice(), 8);
  core::SaveController::OnDamageNotice().Subscribe([](const std::string& message) {
    startup::SystemMessage::ShowMessage(message, 8);
  });

  auto* camObj = GameObject::Create("Main Camera");
  camObj->transform().SetLocalPosition({0, -0.05f, -10});
  auto* cam = camObj->Add<Camera>();
  cam->orthographicSize = 6.2f;
  cam->backgroundColor = Color::FromRGBA8(18, 14, 32);
  camObj->Add<ui::FieldFit>();

  // Started from the loading scene, the music plays on from there; else the scene brings its own.
  startup::Initializer* init = startup::Initializer::Registered();
  // Two cases need a source here: no initializer at all, or one that carries no music. Automatic
  // play can be switched on at once, since the services have been started by this point.
  if (!init || !init->globalMusicSource) MakeMusic(nullptr)->activateAutomatically = true;

  auto* canvas = GameObject::Create("Canvas");
  canvas->Add<Canvas>();
  canvas->Add<CanvasFit>();
  canvas->Add<HitReceiver>();
  auto* uiObj = GameObject::Create("UI Controller", canvas);
  UIRect::Of(uiObj)->Stretch();
  ui::PageButtons pages = ui::BuildGamePages(uiObj);
  // The menu's gift holds what content gives, every so often; it starts on its first frame.
  if (auto* gift = uiObj->GetInTree<meta::TimerRewardsHolder>(true)) {
    // Pages without a timed gift have no holder and skip this. Both values have to be in place
    // before that first frame.
    gift->rewardSet = content.menuGift.MakeSet();
    gift->timerDurationInMinutes = content.menuGift.everyMinutes;
  }
  auto* uic = uiObj->Add<ui::UIController>();
  uiObj->Add<ui::FloatingCloud>()->Init();
  auto* flying = GameObject::Create("Flying Objects")->Add<ui::FlyingObjects>();
  flying->defaultCase.flyingObjectTemplate = ui::FlyingObjects::DefaultTemplate();
  flying->Init();

  auto* controllers = GameObject::Create("Game Controller");
  // Switched off while components are added and given their data. One that started as soon as it
  // was added would find null pointers in the fields set on the lines after it.
  controllers->SetActive(false);
  auto* particles = controllers->Add<core::ParticlesController>();
  particles->particles.push_back(game::GameArt::Fizzloom());
  for (auto& p : game::ObstacleArt::Particles()) particles->particles.push_back(std::move(p));
  particles->particles.push_back(game::TutorialArt::TutorialHighlight());
  controllers->Add<game::FloatingTextController>();
  auto* lc = controllers->Add<game::LevelController>();
  lc->database = db;
  lc->bubbleTemplate = assets().bubbles.BubbleTemplate();
  // This and the pointers like it below lead into `assets()`, not to locals, because the
  // controllers go on using them after this function returns.
  lc->bubblesPhysicsData = &assets().bubbles.physics;
  lc->comboDatabase = &assets().combos;
  lc->controlsData = &assets().bubbles.controls;
  game::ObstacleTemplates::Install(*lc, content.obstacles);
  game::TrajectoryController::Build(controllers, 4);
  controllers->Add<ui::TutorialController>()->tutorialCanvasController = ui::TutorialCanvasController::Build(nullptr);
  assets().map = ui::MapArt::GameMapData();
  controllers->Add<ui::MapBehavior>()->data = &assets().map;
  assets().powerUps = content.powerUps;
  auto* powerUps = controllers->Add<game::PowerUpController>();
  powerUps->database = &assets().powerUps;
  powerUps->activateSound = content.clips ? content.clips->powerUpSound : nullptr;
  controllers->Add<game::InputController>();
  controllers->Add<ui::KeyCommands>();
  controllers->Add<ui::GameScreens>()->pages = uic;
  auto* gc = controllers->Add<game::GameController>();
  // A missing database counts as one without infinite levels.
  assets().gameData.infiniteLevels = db && db->infiniteLevels;
  gc->gameData = &assets().gameData;
  // The tape of a bot's run already holds the bot's input, so a second bot would press on top of
  // it. In that case `out.bot` is left as the caller passed it.
  if (options.autoplay && !options.replaying) {
    out.bot = controllers->Add<drivers::AutoplayBot>();
    out.bot->playButton = pages.play;
    out.bot->levelPlayButton = pages.levelPlay;
    out.bot->completeMenuButton = pages.completeMenu;
    out.bot->continueButton = pages.next;
    out.bot->tryAgainButton = pages.retry;
  }
  // Must stay after the last field set above, the bot's buttons included.
  controllers->SetActive(true);
  if (options.startLevel >= 0) {
    int level = options.startLevel;
    // Put off by a frame so the controllers just switched on come first. The level is captured by
    // value, since this function has returned when the call runs. Level 0 is a real level, which
    // is why a negative number stands for none.
    core::Tween::NextFrame([level] { game::GameController::OnLevelClickedCallback(level); }, 1);
  }
  return true;
}

}  // namespace app
