#include "ui/pages/PageLayouts.h"

#include <functional>
#include <string>

#include "core/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "game/art/GameArt.h"
#include "game/flow/GameController.h"
#include "game/levels/LevelData.h"
#include "meta/currency/CurrencyWidgets.h"
#include "meta/lives/LivesIndicator.h"
#include "meta/lives/LivesSystem.h"
#include "meta/lives/UIAddLivesPanel.h"
#include "ui/KeyCommands.h"
#include "ui/NotchSaveArea.h"
#include "ui/WidgetKit.h"
#include "ui/game/UILevelNumberText.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/PopupLayouts.h"
#include "ui/pages/UILevelQuitPopUp.h"

using namespace engine;

namespace ui {

namespace {

const Color kInk = Color::FromRGBA8(255, 230, 150);
const Color kCard = Color::FromRGBA8(26, 20, 44, 235);

template <class T>
T* PageObject(GameObject* parent, const std::string& name) {
  auto* o = GameObject::Create(name, parent);
  RectTransform::Of(o)->Stretch();
  o->AddComponent<Canvas>();
  o->AddComponent<HitReceiver>();
  return o->AddComponent<T>();
}

// The part of a page clear of the notch and the banner; the safe-area fit keeps it so.
GameObject* SafeContent(GameObject* page) {
  auto* o = GameObject::Create("Safe Area", page);
  auto* r = RectTransform::Of(o);
  r->Stretch();
  NotchSaveArea::RegisterRect(r);
  return o;
}

GameObject* Card(GameObject* page, Vec2 size) {
  auto* dim = Panel("Dim", page, Color{0, 0, 0, 0.55f}, false);
  RectTransform::Of(dim)->Stretch();
  auto* card = Panel("Card", SafeContent(page), kCard);
  Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
  return card;
}

void Title(GameObject* card, const std::string& text, float y, float size = 72) {
  auto* o = GameObject::Create("Title", card);
  Place(o, {0, 1}, {1, 1}, {0.5f, 1}, {0, size * 1.6f}, {0, y});
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = kInk;
}

Button* CardButton(GameObject* card, const std::string& label, Color c, float y, std::function<void()> onClick) {
  Button* b = MakeButton(card, label, c, std::move(onClick), {420, 120});
  Place(&b->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {420, 120}, {0, y});
  return b;
}

// A dimmed page with one card: a title, an optional line of text and two choices, the first
// of them the page's main button (the one Enter presses).
struct CardPage {
  const char* name;
  Vec2 size;
  const char* title;
  float titleSize;
  const char* lineName = nullptr;  // a sentence under the title
  const char* line = nullptr;
  float lineY = 0;
  struct Choice {
    const char* label;
    Color color;
    float y;
    void (*pick)(UIPage& page);
  };
  Choice choices[2];
};

// The coin count right-aligned before a coin at the right edge of `bar`; returns the coin.
RectTransform* CoinBalance(GameObject* bar, float countRight, float coinSize, float coinInset) {
  auto* amount = GameObject::Create("Coins", bar);
  RectTransform::Of(amount)->Stretch(20, 0, countRight, 0);
  auto* coins = amount->AddComponent<meta::CurrencyUIPanelSimple>();
  coins->text = Label(amount, "0", 52, TextAlign::Right);
  coins->Init(meta::CurrencyType::Coins);
  auto* coin = Panel("Coin", bar, Color::White(), false);
  coin->GetComponent<Image>()->sprite = CoinSprite();
  Place(coin, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {coinSize, coinSize}, {-coinInset, 0});
  return RectTransform::Of(coin);
}

struct BuiltCard {
  GameObject* card = nullptr;
  GameObject* line = nullptr;
  Button* main = nullptr;
};

// Builds the card of `spec` on `page` (a choice without a label adds no button).
BuiltCard BuildCard(UIPage* page, const CardPage& spec) {
  BuiltCard built;
  built.card = Card(&page->gameObject(), spec.size);
  Title(built.card, spec.title, -60, spec.titleSize);
  if (spec.line) {
    built.line = GameObject::Create(spec.lineName, built.card);
    Place(built.line, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-80, 120}, {0, spec.lineY});
    built.line->AddComponent<Text>()->text = spec.line;
  }
  Handle<UIPage> h(page);
  for (int i = 0; i < 2; ++i) {
    if (!spec.choices[i].label) continue;
    auto pick = spec.choices[i].pick;
    Button* b = CardButton(built.card, spec.choices[i].label, spec.choices[i].color, spec.choices[i].y, [h, pick] {
      if (h) pick(*h);
    });
    if (i == 0) {
      b->gameObject().AddComponent<MainButton>();
      built.main = b;
    }
  }
  return built;
}

const Color kGo = Color::FromRGBA8(120, 210, 110);
const Color kBack = Color::FromRGBA8(180, 170, 220);
const Color kStop = Color::FromRGBA8(240, 120, 120);

const CardPage kComplete{"Level Complete", {820, 820}, "Brewed!", 96, nullptr, nullptr, 0,
                         {{"Continue", kGo, 190, [](UIPage& p) { static_cast<UIComplete&>(p).OnContinue(); }},
                          {"Menu", kBack, 50, [](UIPage& p) { static_cast<UIComplete&>(p).OnMenu(); }}}};
const CardPage kGameOver{"Game Over", {820, 720}, "Out of moves", 84, nullptr, nullptr, 0,
                         {{"Try again", Color::FromRGBA8(255, 190, 80), 190,
                           [](UIPage& p) { static_cast<UIGameOver&>(p).OnTryAgain(); }},
                          {"Menu", kBack, 50, [](UIPage& p) { static_cast<UIGameOver&>(p).OnMenu(); }}}};
const CardPage kQuit{"Quit", {820, 640}, "Leave the level?", 70, "Warning", "You will lose a life.", 60,
                     {{"Stay", kGo, 50, [](UIPage&) { UILevelQuitPopUp::Answer(false); }},
                      {"Leave", kStop, 190, [](UIPage&) { UILevelQuitPopUp::Answer(true); }}}};
}  // namespace

Button* BuildMainMenu(GameObject* parent, const game::LevelDatabase& db) {
  auto* menu = PageObject<UIMainMenu>(parent, "Main Menu");
  GameObject* m = SafeContent(&menu->gameObject());
  struct Deco {
    game::Branch b;
    int stage;
    Vec2 at;
    float size;
  };
  for (Deco d : {Deco{game::Branch::Bat, 2, {-330, 640}, 190}, Deco{game::Branch::Clover, 1, {340, 560}, 160},
                 Deco{game::Branch::Eyeball, 3, {-360, -420}, 170}, Deco{game::Branch::Shroom_Red, 2, {320, -560}, 210},
                 Deco{game::Branch::Crystal_Blue, 1, {60, -760}, 130}, Deco{game::Branch::Flower_Orange, 4, {-60, -640}, 140}}) {
    auto* body = Panel("Bubble", m, Color::White(), false);
    auto* img = body->GetComponent<Image>();
    img->sprite = Sprite::Whole(game::GameArt::BubbleBody());
    if (const game::EvolutionBranch* fam = db.GetBranch(d.b)) img->color = fam->backgroundColor;
    img->hitTarget = false;
    Place(body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {d.size, d.size}, d.at);
    auto* icon = Panel("Icon", body, Color::White(), false);
    RectTransform::Of(icon)->Stretch();
    icon->GetComponent<Image>()->sprite = game::GameArt::StageIcon(d.b, d.stage);
    icon->GetComponent<Image>()->hitTarget = false;
  }
  auto* top = Panel("Top Bar", m, kCard);
  Place(top, {0, 1}, {1, 1}, {0.5f, 1}, {-40, 130}, {0, -14});
  auto* heart = Panel("Heart", top, Color::White(), false);
  heart->GetComponent<Image>()->sprite = HeartSprite();
  Place(heart, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {100, 100}, {24, 0});
  auto* livesCount = Label(heart, "5", 44);
  auto* livesTime = Label(top, "FULL!", 44, TextAlign::Left);
  RectTransform::Of(&livesTime->gameObject())->Stretch(140, 0, 0, 0);
  auto* indicator = top->AddComponent<meta::LivesIndicator>();
  indicator->livesCountText = livesCount;
  indicator->durationText = livesTime;
  CoinBalance(top, 110, 80, 24);
  auto* title = GameObject::Create("Logo", m);
  Place(title, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 220}, {0, 260});
  auto* logo = title->AddComponent<Text>();
  logo->text = "Brewpop";
  logo->fontSize = 170;
  logo->color = kInk;
  auto* sub = GameObject::Create("Subtitle", m);
  Place(sub, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 90}, {0, 110});
  auto* subText = sub->AddComponent<Text>();
  subText->text = "flick, merge, brew";
  subText->fontSize = 54;
  Button* play = MakeButton(m, "Play", Color::FromRGBA8(120, 210, 110),
                            [] { game::GameController::OnLevelClickedCallback(game::GameController::LevelID()); }, {480, 160});
  Place(&play->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {480, 160}, {0, -140});
  play->gameObject().AddComponent<MainButton>();
  auto* levelLine = GameObject::Create("Level", m);
  Place(levelLine, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 80}, {0, -270});
  auto* levelText = levelLine->AddComponent<Text>();
  levelText->fontSize = 48;
  levelText->color = Color{1, 1, 1, 0.8f};
  Handle<Text> lt(levelText);
  auto writeLevel = [lt] {
    if (lt) lt->text = "Level " + std::to_string(game::GameController::LevelID() + 1);
  };
  core::Tween::NextFrame(writeLevel);
  game::GameController::OnLevelChanged().Subscribe(writeLevel);
  menu->OnLevelPopupRequested.Subscribe([](int level) { game::GameController::OnLevelStart(level); });
  return play;
}

void BuildGameHud(GameObject* parent) {
  auto* hud = PageObject<UIGame>(parent, "Game");
  GameObject* safe = SafeContent(&hud->gameObject());
  auto* bar = Panel("Top Bar", safe, kCard);
  Place(bar, {0, 1}, {1, 1}, {0.5f, 1}, {-40, 130}, {0, -14});
  // One label serves the page's level text and the level number widget over the pages.
  hud->levelText = Label(bar, "LEVEL 1", 56, TextAlign::Left);
  RectTransform::Of(&hud->levelText->gameObject())->Stretch(40, 0, 0, 0);
  hud->levelText->color = kInk;
  hud->levelText->gameObject().AddComponent<UILevelNumberText>();
  auto* movesLabel = Label(bar, "moves", 34, TextAlign::Right);
  RectTransform::Of(&movesLabel->gameObject())->Stretch(0, 0, 250, 0);
  hud->movesLeft = Label(bar, "0", 68, TextAlign::Right);
  RectTransform::Of(&hud->movesLeft->gameObject())->Stretch(0, 0, 140, 0);
  Handle<UIGame> hudHandle(hud);
  Button* exit = MakeButton(bar, "X", kStop, [hudHandle] {
    if (hudHandle) hudHandle->ShowExitPopUp();
  }, {100, 100});
  Place(&exit->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {100, 100}, {-16, 0});
  // The combo counter under the bar, transparent until something shows it.
  hud->comboText = Label(safe, "", 64);
  Place(&hud->comboText->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {400, 90}, {0, -150});
  hud->comboText->color = Color::FromRGBA8(255, 236, 120, 0);
  auto* recipe = Panel("Recipe", safe, kCard);
  Place(recipe, {0, 0}, {1, 0}, {0.5f, 0}, {-40, 200}, {0, 14});
  auto* result = Panel("Result", recipe, Color::White(), false);
  Place(result, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {170, 170}, {24, 0});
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
}

Button* BuildLevelComplete(GameObject* parent) {
  auto* complete = PageObject<UIComplete>(parent, kComplete.name);
  BuiltCard built = BuildCard(complete, kComplete);
  auto* reward = GameObject::Create("Reward", built.card);
  Place(reward, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {520, 120}, {0, 110});
  complete->rewardText = reward->AddComponent<Text>();
  complete->rewardText->fontSize = 80;
  // The balance the coins fly into, on the card's top edge.
  auto* balance = Panel("Balance", built.card, kCard);
  Place(balance, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {300, 96}, {0, 0});
  complete->currencyPanel = CoinBalance(balance, 100, 72, 16);
  Handle<UIComplete> h(complete);
  Button* triple = CardButton(built.card, "Video: x3", Color::FromRGBA8(255, 200, 90), 330, [h] {
    if (h) h->MultiplyRewardButton();
  });
  complete->multiplyRewardButton = &triple->gameObject();
  return built.main;
}

Button* BuildGameOver(GameObject* parent) {
  auto* over = PageObject<UIGameOver>(parent, kGameOver.name);
  BuiltCard built = BuildCard(over, kGameOver);
  // The recipe as it ended, one slot per line, between the title and the buttons.
  auto* results = GameObject::Create("Results", built.card);
  Place(results, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-80, 170}, {0, 90});
  auto* grid = results->AddComponent<GridLayout>();
  grid->cellSize = {150, 150};
  grid->spacing = {18, 0};
  grid->childAlignment = BoxAlign::MiddleCenter;
  over->levelResultsHolder = results;
  over->tryAgainButton = &built.main->gameObject();
  return built.main;
}

void BuildQuitPopUp(GameObject* parent) {
  auto* quit = PageObject<UILevelQuitPopUp>(parent, kQuit.name);
  quit->lifeWarning = BuildCard(quit, kQuit).line;
}

PageButtons BuildGamePages(GameObject* parent, const game::LevelDatabase& db) {
  PageButtons p;
  p.play = BuildMainMenu(parent, db);
  BuildGameHud(parent);
  p.next = BuildLevelComplete(parent);
  p.retry = BuildGameOver(parent);
  BuildQuitPopUp(parent);
  BuildAddLives(parent);
  BuildRewardsConfirmation(parent);
  return p;
}

}  // namespace ui
