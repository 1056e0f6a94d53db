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
#include "game/bot/AutoplayBot.h"
#include "game/bubbles/BubbleTemplate.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/controls/InputController.h"
#include "game/controls/TrajectoryController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/powerups/PowerUpController.h"
#include "meta/currency/CurrencyController.h"
#include "meta/currency/CurrencyWidgets.h"
#include "meta/lives/LivesIndicator.h"
#include "meta/lives/LivesSystem.h"
#include "meta/lives/UIAddLivesPanel.h"
#include "startup/AdsManager.h"
#include "startup/LoadingScreen.h"
#include "startup/SystemMessage.h"
#include "ui/KeyCommands.h"
#include "ui/Overlay.h"
#include "ui/UIController.h"
#include "ui/WidgetKit.h"
#include "ui/game/FlyingObjects.h"
#include "ui/game/UILevelNumberText.h"
#include "ui/map/MapBehavior.h"
#include "ui/pages/GamePages.h"
#include "ui/tutorial/TutorialController.h"

using namespace engine;

namespace app {

namespace {

const Color kInk = Color::FromRGBA8(255, 230, 150);
const Color kCard = Color::FromRGBA8(26, 20, 44, 235);

// The data assets live as long as the scene.
struct Assets {
  game::BubbleSettings bubbles;
  meta::LivesData lives;
  meta::CurrencyDatabase currencies;
  game::GameData gameData;
};
Assets& assets() {
  static Assets a;
  return a;
}

template <class T>
T* PageObject(GameObject* parent, const std::string& name) {
  auto* o = GameObject::Create(name, parent);
  RectTransform::Of(o)->Stretch();
  o->AddComponent<Canvas>();
  o->AddComponent<HitReceiver>();
  return o->AddComponent<T>();
}

GameObject* Card(GameObject* page, Vec2 size) {
  auto* dim = ui::Panel("Dim", page, Color{0, 0, 0, 0.55f}, false);
  RectTransform::Of(dim)->Stretch();
  auto* card = ui::Panel("Card", page, kCard);
  ui::Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
  return card;
}

void Title(GameObject* card, const std::string& text, float y, float size = 72) {
  auto* o = GameObject::Create("Title", card);
  ui::Place(o, {0, 1}, {1, 1}, {0.5f, 1}, {0, size * 1.6f}, {0, y});
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = kInk;
}

Button* CardButton(GameObject* card, const std::string& label, Color c, float y, std::function<void()> onClick) {
  Button* b = ui::MakeButton(card, label, c, std::move(onClick), {420, 120});
  ui::Place(&b->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {420, 120}, {0, y});
  return b;
}

struct Pages {
  Button *play = nullptr, *next = nullptr, *retry = nullptr;
};

Pages BuildPages(GameObject* controllerObj, const game::LevelDatabase& db) {
  Pages p;
  // Main menu: lives and coins on top, the title among floating bubbles, and a play button.
  auto* menu = PageObject<ui::UIMainMenu>(controllerObj, "Main Menu");
  GameObject* m = &menu->gameObject();
  struct Deco {
    game::Branch b;
    int stage;
    Vec2 at;
    float size;
  };
  for (Deco d : {Deco{game::Branch::Bat, 2, {-330, 640}, 190}, Deco{game::Branch::Clover, 1, {340, 560}, 160},
                 Deco{game::Branch::Eyeball, 3, {-360, -420}, 170}, Deco{game::Branch::Shroom_Red, 2, {320, -560}, 210},
                 Deco{game::Branch::Crystal_Blue, 1, {60, -760}, 130}, Deco{game::Branch::Flower_Orange, 4, {-60, -640}, 140}}) {
    auto* body = ui::Panel("Bubble", m, Color::White(), false);
    auto* img = body->GetComponent<Image>();
    img->sprite = Sprite::Whole(game::GameArt::BubbleBody());
    if (const game::EvolutionBranch* fam = db.GetBranch(d.b)) img->color = fam->backgroundColor;
    img->hitTarget = false;
    ui::Place(body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {d.size, d.size}, d.at);
    auto* icon = ui::Panel("Icon", body, Color::White(), false);
    RectTransform::Of(icon)->Stretch();
    icon->GetComponent<Image>()->sprite = game::GameArt::StageIcon(d.b, d.stage);
    icon->GetComponent<Image>()->hitTarget = false;
  }
  auto* top = ui::Panel("Top Bar", m, kCard);
  ui::Place(top, {0, 1}, {1, 1}, {0.5f, 1}, {-40, 130}, {0, -14});
  auto* heart = ui::Panel("Heart", top, Color::White(), false);
  heart->GetComponent<Image>()->sprite = ui::HeartSprite();
  ui::Place(heart, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {100, 100}, {24, 0});
  auto* livesCount = ui::Label(heart, "5", 44);
  auto* livesTime = ui::Label(top, "FULL!", 44, TextAlign::Left);
  RectTransform::Of(&livesTime->gameObject())->Stretch(140, 0, 0, 0);
  auto* indicator = top->AddComponent<meta::LivesIndicator>();
  indicator->livesCountText = livesCount;
  indicator->durationText = livesTime;
  auto* coinsObj = GameObject::Create("Coins", top);
  RectTransform::Of(coinsObj)->Stretch(0, 0, 110, 0);
  auto* coins = coinsObj->AddComponent<meta::CurrencyUIPanelSimple>();
  coins->text = ui::Label(coinsObj, "0", 52, TextAlign::Right);
  coins->Init(meta::CurrencyType::Coins);
  auto* coinIcon = ui::Panel("Coin", top, Color::White(), false);
  coinIcon->GetComponent<Image>()->sprite = ui::CoinSprite();
  ui::Place(coinIcon, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {80, 80}, {-24, 0});
  auto* title = GameObject::Create("Logo", m);
  ui::Place(title, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 220}, {0, 260});
  auto* logo = title->AddComponent<Text>();
  logo->text = "Brewpop";
  logo->fontSize = 170;
  logo->color = kInk;
  auto* sub = GameObject::Create("Subtitle", m);
  ui::Place(sub, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 90}, {0, 110});
  auto* subText = sub->AddComponent<Text>();
  subText->text = "flick, merge, brew";
  subText->fontSize = 54;
  p.play = ui::MakeButton(m, "Play", Color::FromRGBA8(120, 210, 110),
                          [] { game::GameController::OnLevelClickedCallback(game::GameController::LevelID()); }, {480, 160});
  ui::Place(&p.play->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {480, 160}, {0, -140});
  p.play->gameObject().AddComponent<ui::MainButton>();
  auto* levelLine = GameObject::Create("Level", m);
  ui::Place(levelLine, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 80}, {0, -270});
  auto* levelText = levelLine->AddComponent<Text>();
  levelText->fontSize = 48;
  levelText->color = Color{1, 1, 1, 0.8f};
  engine::Handle<Text> lt(levelText);
  auto writeLevel = [lt] {
    if (lt) lt->text = "Level " + std::to_string(game::GameController::LevelID() + 1);
  };
  core::Tween::NextFrame(writeLevel);
  game::GameController::OnLevelChanged().Subscribe(writeLevel);
  menu->OnLevelPopupRequested.Subscribe([](int level) { game::GameController::OnLevelStart(level); });

  // Game HUD: level and moves on top, the recipe below the field, an exit button.
  auto* hud = PageObject<ui::UIGame>(controllerObj, "Game");
  auto* bar = ui::Panel("Top Bar", &hud->gameObject(), kCard);
  ui::Place(bar, {0, 1}, {1, 1}, {0.5f, 1}, {-40, 130}, {0, -14});
  // One label serves the page's level text and the level number widget over the pages.
  hud->levelText = ui::Label(bar, "LEVEL 1", 56, TextAlign::Left);
  RectTransform::Of(&hud->levelText->gameObject())->Stretch(40, 0, 0, 0);
  hud->levelText->color = kInk;
  hud->levelText->gameObject().AddComponent<ui::UILevelNumberText>();
  auto* movesLabel = ui::Label(bar, "moves", 34, TextAlign::Right);
  RectTransform::Of(&movesLabel->gameObject())->Stretch(0, 0, 250, 0);
  hud->movesLeft = ui::Label(bar, "0", 68, TextAlign::Right);
  RectTransform::Of(&hud->movesLeft->gameObject())->Stretch(0, 0, 140, 0);
  engine::Handle<ui::UIGame> hudHandle(hud);
  Button* exit = ui::MakeButton(bar, "X", Color::FromRGBA8(240, 120, 120), [hudHandle] {
    if (hudHandle) hudHandle->ShowExitPopUp();
  }, {100, 100});
  ui::Place(&exit->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {100, 100}, {-16, 0});
  auto* recipe = ui::Panel("Recipe", &hud->gameObject(), kCard);
  ui::Place(recipe, {0, 0}, {1, 0}, {0.5f, 0}, {-40, 200}, {0, 14});
  auto* result = ui::Panel("Result", recipe, Color::White(), false);
  ui::Place(result, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {170, 170}, {24, 0});
  hud->requirementsResultImage = result->GetComponent<Image>();
  hud->requirementsResultImage->preserveAspect = true;
  auto* slots = GameObject::Create("Slots", recipe);
  auto* sr = RectTransform::Of(slots);
  sr->Stretch(220, 20, 20, 20);
  auto* grid = slots->AddComponent<GridLayout>();
  grid->cellSize = {160, 160};
  grid->spacing = {18, 0};
  grid->childAlignment = BoxAlign::MiddleLeft;
  hud->requirementsParent = sr;

  // Level complete.
  auto* complete = PageObject<ui::UIComplete>(controllerObj, "Level Complete");
  auto* card = Card(&complete->gameObject(), {820, 700});
  Title(card, "Brewed!", -60, 96);
  auto* reward = GameObject::Create("Reward", card);
  ui::Place(reward, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 120}, {0, 40});
  complete->rewardText = reward->AddComponent<Text>();
  complete->rewardText->fontSize = 80;
  engine::Handle<ui::UIComplete> ch(complete);
  p.next = CardButton(card, "Continue", Color::FromRGBA8(120, 210, 110), 190, [ch] {
    if (ch) ch->OnContinue();
  });
  p.next->gameObject().AddComponent<ui::MainButton>();
  CardButton(card, "Menu", Color::FromRGBA8(180, 170, 220), 50, [ch] {
    if (ch) ch->OnMenu();
  });

  // Game over.
  auto* over = PageObject<ui::UIGameOver>(controllerObj, "Game Over");
  card = Card(&over->gameObject(), {820, 620});
  Title(card, "Out of moves", -60, 84);
  engine::Handle<ui::UIGameOver> oh(over);
  p.retry = CardButton(card, "Try again", Color::FromRGBA8(255, 190, 80), 190, [oh] {
    if (oh) oh->OnTryAgain();
  });
  p.retry->gameObject().AddComponent<ui::MainButton>();
  CardButton(card, "Menu", Color::FromRGBA8(180, 170, 220), 50, [oh] {
    if (oh) oh->OnMenu();
  });

  // Leaving a level with a life at stake.
  auto* quit = PageObject<ui::UILevelQuitPopUp>(controllerObj, "Quit");
  card = Card(&quit->gameObject(), {820, 640});
  Title(card, "Leave the level?", -60, 70);
  auto* warn = GameObject::Create("Warning", card);
  ui::Place(warn, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-80, 120}, {0, 60});
  warn->AddComponent<Text>()->text = "You will lose a life.";
  quit->lifeWarning = warn;
  CardButton(card, "Leave", Color::FromRGBA8(240, 120, 120), 190, [] { ui::UILevelQuitPopUp::Answer(true); });
  CardButton(card, "Stay", Color::FromRGBA8(120, 210, 110), 50, [] { ui::UILevelQuitPopUp::Answer(false); })
      ->gameObject()
      .AddComponent<ui::MainButton>();

  // No lives left.
  auto* lives = PageObject<meta::UIAddLivesPanel>(controllerObj, "Add Lives");
  card = Card(&lives->gameObject(), {820, 560});
  Title(card, "No lives left", -60, 76);
  auto* wait = GameObject::Create("Wait", card);
  ui::Place(wait, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-80, 120}, {0, 30});
  wait->AddComponent<Text>()->text = "A new life is brewing.";
  CardButton(card, "OK", Color::FromRGBA8(180, 170, 220), 60, [] { meta::UIAddLivesPanel::Close(meta::LivesSystem::Lives() > 0); })
      ->gameObject()
      .AddComponent<ui::MainButton>();
  return p;
}


// The dummy provider serves every ad type; the bot plays on without ad breaks.
void StartAds(const GameSceneOptions& options) {
  startup::SystemMessage::Build()->Init();
  startup::MonetizationSettings monetization;
  if (options.autoplay) monetization.adsSettings.DisableInterstitial();
  startup::Monetization::Init(monetization);
  startup::AdsManager::Init(monetization);
  startup::AdsManager::InterstitialConditions.push_back(
      [] { return game::GameController::LevelID() + 1 >= startup::AdsManager::MinLevel(); });
}

}  // namespace

bool BuildGameScene(const GameSceneOptions& options, const GameContent& content, GameSceneHandles& out,
                    std::string* error) {
  core::SaveController::Init(10, false, 0);
  content.tween.Apply();
  core::AudioController::Init(content.clips, 8);
  assets().bubbles = content.bubbles;
  if (!game::PhysicsHelper::Init(error)) return false;
  PhysicsWorld::Get().settings.gravity = {0, 0};
  core::Haptic::Init();
  meta::Currency coins;
  coins.icon = ui::CoinSprite();
  assets().currencies.currencies = {coins};
  meta::CurrencyController::Init(&assets().currencies);
  meta::LivesSystem::Init(&assets().lives);
  const std::shared_ptr<game::LevelDatabase>& db = content.levels;
  ui::RegisterTextSprites();
  StartAds(options);

  auto* camObj = GameObject::Create("Main Camera");
  camObj->transform().SetLocalPosition({0, -0.05f, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 6.2f;
  cam->backgroundColor = Color::FromRGBA8(18, 14, 32);

  // The music loops under everything at its own volume and follows the music switch.
  auto* music = GameObject::Create("Music");
  music->AddComponent<AudioSource>()->SetVolume(0.45f);
  music->AddComponent<core::MusicSource>();

  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasFit>();
  canvas->AddComponent<HitReceiver>();
  auto* uiObj = GameObject::Create("UI Controller", canvas);
  RectTransform::Of(uiObj)->Stretch();
  Pages pages = BuildPages(uiObj, *db);
  auto* uic = uiObj->AddComponent<ui::UIController>();
  auto* flying = GameObject::Create("Flying Objects")->AddComponent<ui::FlyingObjects>();
  flying->defaultCase.flyingObjectTemplate = ui::FlyingObjects::DefaultTemplate();
  flying->Init();

  auto* controllers = GameObject::Create("Game Controller");
  controllers->SetActive(false);
  auto* particles = controllers->AddComponent<core::ParticlesController>();
  particles->particles.push_back(game::GameArt::Fizzloom());
  controllers->AddComponent<game::FloatingTextController>();
  auto* lc = controllers->AddComponent<game::LevelController>();
  lc->database = db;
  lc->bubbleTemplate = assets().bubbles.BubbleTemplate();
  lc->bubblesPhysicsData = &assets().bubbles.physics;
  lc->controlsData = &assets().bubbles.controls;
  game::TrajectoryController::Build(controllers, 4);
  controllers->AddComponent<ui::TutorialController>();
  controllers->AddComponent<ui::MapBehavior>();
  controllers->AddComponent<game::PowerUpController>();
  controllers->AddComponent<game::InputController>();
  controllers->AddComponent<ui::KeyCommands>();
  auto* gc = controllers->AddComponent<game::GameController>();
  gc->gameData = &assets().gameData;
  gc->uiController = uic;
  if (options.autoplay) {
    out.bot = controllers->AddComponent<game::AutoplayBot>();
    out.bot->playButton = pages.play;
    out.bot->continueButton = pages.next;
    out.bot->tryAgainButton = pages.retry;
  }
  controllers->SetActive(true);
  if (options.startLevel >= 0) {
    int level = options.startLevel;
    core::Tween::NextFrame([level] { game::GameController::OnLevelClickedCallback(level); }, 1);
  }
  return true;
}

void UnloadGameScene() {
  game::GameController::UnloadStatic();
  game::LevelController::UnloadStatic();
  game::TrajectoryController::UnloadStatic();
  game::ControlsData::UnloadStatic();
  game::BubblesPhysicsData::UnloadStatic();
  game::PowerUpController::UnloadStatic();
  game::FloatingTextController::UnloadStatic();
  ui::UIController::UnloadStatic();
  ui::FlyingObjects::UnloadStatic();
  ui::UILevelNumberText::UnloadStatic();
  ui::UILevelQuitPopUp::UnloadStatic();
  meta::UIAddLivesPanel::UnloadStatic();
  meta::LivesSystem::UnloadStatic();
  meta::CurrencyController::UnloadStatic();
  core::ParticlesController::UnloadStatic();
  core::AudioController::UnloadStatic();
  core::MusicSource::UnloadStatic();
  core::Haptic::UnloadStatic();
  startup::AdsManager::UnloadStatic();
  startup::SystemMessage::UnloadStatic();
  startup::LoadingScreen::UnloadStatic();
  core::Tween::UnloadStatic();
  core::Ease::UnloadStatic();
  core::SaveController::UnloadStatic();
  core::PoolManager::UnloadStatic();
  game::GameArt::UnloadStatic();
}

}  // namespace app
