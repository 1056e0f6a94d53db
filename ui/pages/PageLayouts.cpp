#include "ui/pages/PageLayouts.h"

#include <functional>
#include <string>

#include "core/tween/Tween.h"
#include "ui/game/IntroCards.h"
#include "engine/platform/Language.h"
#include "engine/render/Painter.h"
#include "engine/scene/StaticState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/NotchSaveArea.h"
#include "engine/ui/WidgetKit.h"
#include "game/art/GameArt.h"
#include "game/flow/LevelStars.h"
#include "game/flow/GameController.h"
#include "game/levels/LevelData.h"
#include "meta/currency/CurrencyWidgets.h"
#include "meta/lives/LivesIndicator.h"
#include "meta/lives/LivesSystem.h"
#include "meta/lives/UIAddLivesPanel.h"
#include "startup/NetworkCheck.h"
#include "ui/IconSprites.h"
#include "ui/KeyCommands.h"
#include "ui/game/UILevelNumberText.h"
#include "ui/pages/CardBacking.h"
#include "ui/pages/CardColor.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/PopupLayouts.h"
#include "ui/pages/UILevelPopUp.h"
#include "ui/pages/UILevelQuitPopUp.h"
#include "ui/powerups/PowerUpLayouts.h"
#include "ui/settings/SettingsPages.h"

using namespace engine;

namespace ui {

namespace {

const Color kInk = Color::FromRGBA8(255, 230, 150);

template <class T>
T* PageObject(GameObject* parent, const std::string& name) {
  auto* o = GameObject::Create(name, parent);
  UIRect::Of(o)->Stretch();
  o->Add<Canvas>();
  o->Add<HitReceiver>();
  return o->Add<T>();
}

// The part of a page clear of the notch and the banner; the safe-area fit keeps it so.
GameObject* SafeContent(GameObject* page) {
  auto* o = GameObject::Create("Safe Area", page);
  auto* r = UIRect::Of(o);
  r->Stretch();
  engine::NotchSaveArea::RegisterRect(r);
  return o;
}

GameObject* Card(GameObject* page, Vec2 size) {
  auto* dim = Panel("Dim", page, Color{0, 0, 0, 0.55f}, false);
  UIRect::Of(dim)->Stretch();
  GameObject* safe = SafeContent(page);
  Place(CardBacking::Make(safe, page), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
  auto* card = Panel("Card", safe, kCardColor);
  Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
  return card;
}

void Title(GameObject* card, const std::string& text, float y, float size = 72) {
  auto* o = GameObject::Create("Title", card);
  Place(o, {0, 1}, {1, 1}, {0.5f, 1}, {0, size * 1.6f}, {0, y});
  auto* t = o->Add<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = kInk;
}

// `y` is the distance from the card's bottom edge to the button's. With a height of 120, buttons
// at 50, 190 and 330 cover 50-170, 190-310 and 330-450, which leaves gaps of 20; keep steps of 140
// when adding one.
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
    bool back = false;  // Escape presses it
  };
  Choice choices[2];
};

// The coin count right-aligned before a coin at the right edge of `bar`; returns the coin.
UIRect* CoinBalance(GameObject* bar, float countRight, float coinSize, float coinInset) {
  auto* amount = GameObject::Create("Coins", bar);
  UIRect::Of(amount)->Stretch(20, 0, countRight, 0);
  auto* coins = amount->Add<meta::CurrencyUIPanelSimple>();
  coins->text = Label(amount, "0", 52, TextAlign::Right);
  coins->Init(meta::CurrencyType::Coins);
  auto* coin = Panel("Coin", bar, Color::White(), false);
  coin->Get<Image>()->sprite = CoinSprite();
  Place(coin, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {coinSize, coinSize}, {-coinInset, 0});
  return UIRect::Of(coin);
}

struct BuiltCard {
  GameObject* card = nullptr;
  GameObject* line = nullptr;
  Button* main = nullptr;
  Button* second = nullptr;
};

// Builds the card of `spec` on `page` (a choice without a label adds no button).
BuiltCard BuildCard(UIPage* page, const CardPage& spec) {
  BuiltCard built;
  built.card = Card(&page->gameObject(), spec.size);
  Title(built.card, Tr(spec.title), -60, spec.titleSize);
  if (spec.line) {
    built.line = GameObject::Create(spec.lineName, built.card);
    Place(built.line, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-80, 120}, {0, spec.lineY});
    built.line->Add<Text>()->text = Tr(spec.line);
  }
  Handle<UIPage> h(page);
  for (int i = 0; i < 2; ++i) {
    if (!spec.choices[i].label) continue;
    auto pick = spec.choices[i].pick;
    Button* b = CardButton(built.card, Tr(spec.choices[i].label), spec.choices[i].color, spec.choices[i].y, [h, pick] {
      if (h) pick(*h);
    });
    if (i == 0) {
      b->gameObject().Add<MainButton>();
      built.main = b;
    } else {
      built.second = b;
    }
    if (spec.choices[i].back) b->gameObject().Add<BackButton>();
  }
  return built;
}

// These colours must stay above the tables that copy them. Constants of one file are initialised
// from top to bottom, so a table placed earlier could pick up colours that are not set yet.
const Color kGo = Color::FromRGBA8(120, 210, 110);
const Color kBack = Color::FromRGBA8(180, 170, 220);
const Color kStop = Color::FromRGBA8(240, 120, 120);

const CardPage kComplete{"Level Complete", {820, 1120}, N_("Brewed!"), 96, nullptr, nullptr, 0,
                         {{N_("Continue"), kGo, 180, [](UIPage& p) { static_cast<UIComplete&>(p).OnContinue(); }},
                          {N_("Menu"), kBack, 40, [](UIPage& p) { static_cast<UIComplete&>(p).OnMenu(); }, true}}};
const CardPage kGameOver{"Game Over", {820, 720}, N_("Out of moves"), 84, nullptr, nullptr, 0,
                         {{N_("Try again"), Color::FromRGBA8(255, 190, 80), 190,
                           [](UIPage& p) { static_cast<UIGameOver&>(p).OnTryAgain(); }},
                          {N_("Menu"), kBack, 50, [](UIPage& p) { static_cast<UIGameOver&>(p).OnMenu(); }, true}}};
const CardPage kQuit{"Quit", {820, 640}, N_("Leave the level?"), 70, "Warning", N_("You will lose a life."), 60,
                     {{N_("Stay"), kGo, 50, [](UIPage&) { UILevelQuitPopUp::Answer(false); }},
                      {N_("Leave"), kStop, 190, [](UIPage&) { UILevelQuitPopUp::Answer(true); }}}};
// A cog: eight teeth round a ring, drawn once.
std::shared_ptr<Sprite> GearSprite() {
  static std::shared_ptr<Sprite> gear;
  static const bool reset [[maybe_unused]] = StaticState::Register([] { gear.reset(); });
  if (gear) return gear;
  gear = Sprite::Whole(Paint(96, 96, "gear", [](cairo_t* cr) {
    cairo_translate(cr, 48, 48);
    for (int i = 0; i < 8; ++i) {
      cairo_save(cr);
      cairo_rotate(cr, i * 3.14159265 / 4);
      cairo_rectangle(cr, -8, -44, 16, 16);
      cairo_restore(cr);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 32, 0, 6.2832);
    cairo_set_source_rgb(cr, 0.16, 0.12, 0.26);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, 12, 0, 6.2832);
    cairo_set_source_rgb(cr, 0.71, 0.67, 0.86);
    cairo_fill(cr);
  }));
  return gear;
}

}  // namespace

// The lives on `bar`: the heart with the count at its left end, the time to the next life (or
// FULL!) after it; the indicator keeps both current. Returns the heart.
GameObject* LivesBadge(GameObject* bar, float heartSize, float inset, float textSize, float timeLeft, float timeRight) {
  auto* heart = Panel("Heart", bar, Color::White(), false);
  heart->Get<Image>()->sprite = HeartSprite();
  Place(heart, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {heartSize, heartSize}, {inset, 0});
  auto* count = Label(heart, "5", textSize);
  auto* time = Label(bar, Tr(meta::LivesSystem::TEXT_FULL), textSize, TextAlign::Left);
  UIRect::Of(&time->gameObject())->Stretch(timeLeft, 0, timeRight, 0);
  auto* indicator = bar->Add<meta::LivesIndicator>();
  indicator->livesCountText = count;
  indicator->durationText = time;
  return heart;
}

Button* BuildMainMenu(GameObject* parent) {
  auto* menu = PageObject<UIMainMenu>(parent, "Main Menu");
  GameObject* m = SafeContent(&menu->gameObject());
  auto* top = Panel("Top Bar", m, kCardColor);
  Place(top, {0, 1}, {1, 1}, {0.5f, 1}, {-40, 130}, {0, -14});
  GameObject* heart = LivesBadge(top, 100, 24, 44, 140, 0);
  menu->coinsLabelScalable = &CoinBalance(top, 110, 80, 24)->gameObject();
  menu->indicator = heart;
  // The settings under the bar's right end, round like the map's buttons.
  Handle<UIMainMenu> mh(menu);
  Button* settings = MakeButton(m, "", Color::FromRGBA8(180, 170, 220), [mh] {
    if (mh) mh->SettingsButton();
  }, {110, 110});
  settings->gameObject().Get<Image>()->sprite = RoundedSprite(96, 48);
  Place(&settings->gameObject(), {1, 1}, {1, 1}, {1, 1}, {110, 110}, {-24, -160});
  auto* gear = Panel("Gear", &settings->gameObject(), Color::White(), false);
  gear->Get<Image>()->sprite = GearSprite();
  gear->Get<Image>()->hitTarget = false;
  UIRect::Of(gear)->Stretch(14, 14, 14, 14);
  menu->settingsButton = &settings->gameObject();
  menu->settingsPage = typeid(UISettings);
  BuildMenuGift(m, {-24, -300});
  // Playing without the network: a small mark in the bar's middle, between the lives and the
  // coins; under the bar it sat on the map's pictures as they scrolled by.
  auto* offline = Panel("Offline Mark", top, Color::FromRGBA8(60, 50, 96, 230));
  Place(offline, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {240, 64}, {0, 0});
  Label(offline, Tr("Offline"), 34)->color = Color::FromRGBA8(255, 230, 150);
  offline->SetActive(false);
  m->Add<startup::OfflineMark>()->mark = offline;
  // Tap to play: the level to play next, at the bottom, clear of the map's first levels.
  Button* play = MakeButton(m, Tr("Play"), Color::FromRGBA8(120, 210, 110), [mh] {
    if (mh) mh->TapToPlayButtonTemp();
  }, {440, 150});
  Place(&play->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {440, 150}, {0, 40});
  play->gameObject().Add<MainButton>();
  if (auto* t = play->gameObject().GetInTree<Text>()) {
    t->fontSize = 54;
    UIRect::Of(&t->gameObject())->Stretch(0, 62, 0, 6);
  }
  auto* levelText = Label(&play->gameObject(), Format(Tr("Level {0}"), 1), 30);
  UIRect::Of(&levelText->gameObject())->Stretch(0, 6, 0, 104);
  levelText->color = Color::FromRGBA8(28, 20, 44, 200);
  menu->tapToPlayRect = &play->gameObject();
  // The stars won over all levels, in the bar beside the Offline mark: under the bar it sat on
  // the map's levels.
  auto* starsPanel = Panel("Stars Total", top, Color::FromRGBA8(60, 50, 96, 230));
  Place(starsPanel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 64}, {200, 0});
  auto* starsText = Label(starsPanel, "", 34);
  starsText->color = Color::FromRGBA8(255, 206, 64);
  Handle<Text> lt(levelText), st(starsText);
  auto writeLevel = [lt, st] {
    if (lt) lt->text = Format(Tr("Level {0}"), UIMainMenu::LevelToPlay() + 1);
    if (st) st->text = "\u2605 " + std::to_string(game::LevelStars::Total());
  };
  core::Tween::NextFrame(writeLevel);
  game::GameController::OnLevelChanged().Subscribe(writeLevel);
  return play;
}

Button* BuildLevelPopUp(GameObject* parent) {
  auto* popup = PageObject<UILevelPopUp>(parent, "Level Pop-Up");
  Handle<UILevelPopUp> h(popup);
  auto* card = Card(&popup->gameObject(), {760, 1000});
  // A tap on the dimmed background closes the pop-up, silently.
  auto* dim = popup->gameObject().GetChild(0);
  dim->Add<Button>()->AddListener([h] {
    if (h) h->OnBackgroundClicked();
  });
  auto* title = GameObject::Create("Title", card);
  Place(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, -50});
  popup->levelText = title->Add<Text>();
  popup->levelText->text = Format(Tr(UILevelNumberText::LEVEL_LABEL), 1);
  popup->levelText->fontSize = 92;
  popup->levelText->color = kInk;
  // TRANSLATORS: on the level card, under "LEVEL n", over the picture of the potion the level makes.
  auto* brew = Label(card, Tr("Brew this potion"), 40);
  Place(&brew->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 50}, {0, -170});
  brew->color = Color{1, 1, 1, 0.7f};
  // The picture of the brew, on a soft glow.
  auto* glow = Panel("Glow", card, Color::FromRGBA8(255, 220, 140, 60));
  glow->Get<Image>()->sprite = RoundedSprite(96, 48);
  glow->Get<Image>()->hitTarget = false;
  Place(glow, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {300, 300}, {0, -380});
  auto* preview = Panel("Preview", glow, Color::White(), false);
  UIRect::Of(preview)->Stretch(20, 20, 20, 20);
  popup->resultPreview = preview->Get<Image>();
  popup->resultPreview->preserveAspect = true;
  popup->resultPreview->hitTarget = false;
  // What goes into it, one icon and amount per line.
  auto* lines = GameObject::Create("Recipe", card);
  Place(lines, {0, 0}, {1, 0}, {0.5f, 0}, {-60, 150}, {0, 320});
  auto* grid = lines->Add<GridLayout>();
  grid->cellSize = {120, 150};
  grid->spacing = {14, 0};
  grid->childAlignment = BoxAlign::MiddleCenter;
  popup->recipeLines = lines;
  // Said only when a hand is due, between the recipe and Play.
  popup->helpText = Label(card, "", 36);
  Place(&popup->helpText->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-80, 130}, {0, 180});
  popup->helpText->color = Color::FromRGBA8(255, 220, 140);
  popup->helpText->wrap = true;
  popup->helpText->gameObject().SetActive(false);
  Button* play = CardButton(card, Tr("Play"), kGo, 50, [h] {
    if (h) h->PlayButton();
  });
  play->gameObject().Add<MainButton>();
  popup->playButton = &play->gameObject();
  Button* close = MakeButton(card, "X", kStop, [h] {
    if (h) h->CloseButton();
  }, {96, 96});
  Place(&close->gameObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {96, 96}, {-20, -20});
  return play;
}

// The first-time card over the recipe bar, the one band beside the field that play can spare
// for a few seconds: the picture at its left, the name and the line beside it. Taps go through.
IntroCards* BuildIntroCard(GameObject* safe) {
  auto* card = Panel("Intro Card", safe, Color::FromRGBA8(36, 28, 62, 245));
  Place(card, {0, 0}, {1, 0}, {0.5f, 0}, {-40, 200}, {0, 14});
  auto* group = card->Add<WidgetGroup>();
  group->takesHits = false;
  auto* picture = Panel("Picture", card, Color::White(), false);
  Place(picture, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {160, 160}, {24, 0});
  auto* title = Label(card, "", 56, TextAlign::Left);
  Place(&title->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-236, 74}, {206, -14});
  title->color = kInk;
  auto* line = Label(card, "", 38, TextAlign::Left);
  Place(&line->gameObject(), {0, 0}, {1, 0}, {0, 0}, {-246, 100}, {206, 12});
  line->wrap = true;
  line->verticalAlignment = Text::VAlign::Top;
  card->SetActive(false);
  auto* cards = safe->Add<IntroCards>();
  cards->card = card;
  cards->picture = picture->Get<Image>();
  cards->title = title;
  cards->line = line;
  return cards;
}

void BuildGameHud(GameObject* parent) {
  auto* hud = PageObject<UIGame>(parent, "Game");
  GameObject* safe = SafeContent(&hud->gameObject());
  auto* bar = Panel("Top Bar", safe, kCardColor);
  Place(bar, {0, 1}, {1, 1}, {0.5f, 1}, {-40, 112}, {0, -14});
  // One label serves the page's level text and the level number widget over the pages.
  hud->levelText = Label(bar, Format(Tr(UILevelNumberText::LEVEL_LABEL), 1), 56, TextAlign::Left);
  UIRect::Of(&hud->levelText->gameObject())->Stretch(40, 0, 0, 0);
  hud->levelText->color = kInk;
  hud->levelText->gameObject().Add<UILevelNumberText>();
  hud->movesLabel = Label(bar, UIGame::MovesWord(0), 34, TextAlign::Right);
  UIRect::Of(&hud->movesLabel->gameObject())->Stretch(0, 0, 250, 0);
  hud->movesLeft = Label(bar, "0", 68, TextAlign::Right);
  UIRect::Of(&hud->movesLeft->gameObject())->Stretch(0, 0, 140, 0);
  // The settings hold the way out of the level.
  Button* settings = MakeButton(bar, "", kBack, [] { UIController::ShowPage<UIGameSettings>(); }, {100, 100});
  settings->gameObject().Get<Image>()->sprite = RoundedSprite(96, 48);
  Place(&settings->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {100, 100}, {-16, 0});
  auto* gear = Panel("Gear", &settings->gameObject(), Color::White(), false);
  gear->Get<Image>()->sprite = GearSprite();
  gear->Get<Image>()->hitTarget = false;
  UIRect::Of(gear)->Stretch(12, 12, 12, 12);
  // The combo counter under the bar, transparent until something shows it.
  hud->comboText = Label(safe, "", 64);
  Place(&hud->comboText->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {400, 90}, {0, -250});
  hud->comboText->color = Color::FromRGBA8(255, 236, 120, 0);
  auto* recipe = Panel("Recipe", safe, kCardColor);
  Place(recipe, {0, 0}, {1, 0}, {0.5f, 0}, {-40, 200}, {0, 14});
  hud->recipeBar = UIRect::Of(recipe);
  auto* result = Panel("Result", recipe, Color::White(), false);
  Place(result, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {170, 170}, {24, 0});
  hud->requirementsResultImage = result->Get<Image>();
  hud->requirementsResultImage->preserveAspect = true;
  auto* slots = GameObject::Create("Slots", recipe);
  auto* sr = UIRect::Of(slots);
  sr->Stretch(220, 20, 20, 20);
  auto* grid = slots->Add<GridLayout>();
  grid->cellSize = {160, 160};
  grid->spacing = {18, 0};
  grid->childAlignment = BoxAlign::MiddleLeft;
  hud->requirementsParent = sr;
  BuildPowerUpBar(safe, hud);
  hud->introCards = BuildIntroCard(safe);
}

static BuiltCard BuildLevelComplete(GameObject* parent) {
  auto* complete = PageObject<UIComplete>(parent, kComplete.name);
  BuiltCard built = BuildCard(complete, kComplete);
  // Top to bottom: the heading, what the level brewed, the coins won, then the ways on.
  complete->levelCompleteLabel = built.card->GetChild(0);
  auto* glow = Panel("Result", built.card, Color::FromRGBA8(255, 220, 140, 60));
  glow->Get<Image>()->sprite = RoundedSprite(96, 48);
  glow->Get<Image>()->hitTarget = false;
  Place(glow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {230, 230}, {0, 225});
  auto* result = Panel("Picture", glow, Color::White(), false);
  UIRect::Of(result)->Stretch(16, 16, 16, 16);
  complete->resultImage = result->Get<Image>();
  complete->resultImage->preserveAspect = true;
  complete->resultImage->hitTarget = false;
  auto* reward = GameObject::Create("Reward", built.card);
  Place(reward, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {520, 120}, {0, 40});
  complete->rewardText = reward->Add<Text>();
  complete->rewardText->fontSize = 80;
  for (size_t i = 0; i < complete->stars.size(); ++i) {
    auto* star = GameObject::Create("Star", built.card);
    Place(star, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 120}, {(static_cast<float>(i) - 1) * 150, 115});
    complete->stars[i] = star->Add<Text>();
    complete->stars[i]->text = "\u2605";
    complete->stars[i]->fontSize = 110;
  }
  // The balance the coins fly into, on the card's top edge.
  auto* balance = Panel("Balance", built.card, kCardColor);
  Place(balance, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {300, 96}, {0, 0});
  complete->currencyPanel = CoinBalance(balance, 100, 72, 16);
  Handle<UIComplete> h(complete);
  Button* triple = CardButton(built.card, Tr("Video: x3"), Color::FromRGBA8(255, 200, 90), 410, [h] {
    if (h) h->MultiplyRewardButton();
  });
  complete->multiplyRewardButton = &triple->gameObject();
  // A plain line under the offer: going on without the video.
  Button* noThanks = MakeButton(built.card, Tr("No, thanks"), Color::Clear(), [h] {
    if (h) h->OnNoThanks();
  }, {420, 80});
  Place(&noThanks->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {420, 80}, {0, 318});
  if (auto* label = noThanks->gameObject().GetInTree<Text>()) label->color = Color{1, 1, 1, 0.75f};
  complete->noThanksButton = &noThanks->gameObject();
  complete->continueButton = &built.main->gameObject();
  return built;
}

Button* BuildGameOver(GameObject* parent) {
  auto* over = PageObject<UIGameOver>(parent, kGameOver.name);
  BuiltCard built = BuildCard(over, kGameOver);
  // The recipe as it ended, one slot per line, between the title and the buttons.
  auto* results = GameObject::Create("Results", built.card);
  Place(results, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-80, 170}, {0, 90});
  auto* grid = results->Add<GridLayout>();
  grid->cellSize = {150, 150};
  grid->spacing = {18, 0};
  grid->childAlignment = BoxAlign::MiddleCenter;
  over->levelResultsHolder = results;
  over->tryAgainButton = &built.main->gameObject();
  over->levelFailed = built.card->GetChild(0);
  // The lives on the card's top edge: what a try costs, and when the next one comes.
  auto* lives = Panel("Lives", built.card, kCardColor);
  Place(lives, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {340, 96}, {0, 0});
  LivesBadge(lives, 84, 12, 40, 112, 12);
  over->livesIndicator = lives;
  return built.main;
}

void BuildQuitPopUp(GameObject* parent) {
  auto* quit = PageObject<UILevelQuitPopUp>(parent, kQuit.name);
  quit->lifeWarning = BuildCard(quit, kQuit).line;
  // A tap on the dimmed background answers "stay", silently.
  quit->gameObject().GetChild(0)->Add<Button>()->AddListener([] { UILevelQuitPopUp::Answer(false); });
}

PageButtons BuildGamePages(GameObject* parent) {
  PageButtons p;
  p.play = BuildMainMenu(parent);
  BuildGameHud(parent);
  BuiltCard complete = BuildLevelComplete(parent);
  p.next = complete.main;
  p.completeMenu = complete.second;
  p.retry = BuildGameOver(parent);
  // Under the pop-ups they open: the quit question shows over the in-level settings.
  BuildSettings(parent);
  BuildGameSettings(parent);
  BuildQuitPopUp(parent);
  BuildAddLives(parent);
  BuildRewardsConfirmation(parent);
  p.levelPlay = BuildLevelPopUp(parent);
  BuildPUPurchasePanel(parent);
  return p;
}

}  // namespace ui
