/*
 * Builds the add-lives pop-up as a tree of widgets and hands the ones that change to its
 * UIAddLivesPanel component. A dimmed background fills the screen, while the card sits inside the
 * safe area and holds the title, heart, timer line, full line and two offer buttons. Texts such as
 * the count, time and price are placeholders here, and no button gets its action in this code.
 */
#include "engine/ui/Canvas.h"
#include "engine/platform/Language.h"
#include "engine/ui/NotchSaveArea.h"
#include "engine/ui/WidgetKit.h"
#include "meta/lives/UIAddLivesPanel.h"
#include "ui/IconSprites.h"
#include "ui/KeyCommands.h"
#include "ui/pages/CardColor.h"
#include "ui/pages/PageLayouts.h"
#include "ui/pages/PopupLayouts.h"

using namespace engine;

namespace ui {

namespace {
const Color kInk = Color::FromRGBA8(255, 230, 150);
const Color kDark = Color::FromRGBA8(28, 20, 44);
}  // namespace

// Makes a button centred in its parent, with an optional dark label. Callers that want another
// anchor call Place again on the result, which replaces the centring.
Button* PopupButton(GameObject* parent, const std::string& label, Color color, Vec2 size, Vec2 at, float textSize) {
  auto* o = Panel("Button " + label, parent, color);
  Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, at);
  auto* b = o->Add<Button>();
  // A text size of 0 means 40 percent of the button's height, so 130 high gives 52. An empty label
  // creates no text object, leaving room for the caller's own contents.
  if (!label.empty()) Label(o, label, textSize > 0 ? textSize : size.y * 0.4f)->color = kDark;
  return b;
}

void BuildAddLives(GameObject* parent) {
  auto* o = GameObject::Create("Add Lives", parent);
  UIRect::Of(o)->Stretch();
  o->Add<Canvas>();
  o->Add<HitReceiver>();
  auto* page = o->Add<meta::UIAddLivesPanel>();
  auto* back = Panel("Background", o, Color{0, 0, 0, 0.6f}, false);
  UIRect::Of(back)->Stretch();
  page->backgroundImage = back->Get<Image>();
  auto* safe = GameObject::Create("Safe Area", o);
  UIRect::Of(safe)->Stretch();
  // Registered separately from the background, so the card keeps clear of a notch while the
  // dimming still covers the whole screen.
  engine::NotchSaveArea::RegisterRect(UIRect::Of(safe));
  auto* box = Panel("Panel", safe, kCardColor);
  Place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {860, 950}, {0, 0});
  page->panel = UIRect::Of(box);
  // The card is 950 high, so 2000 below its place is well away from the centre.
  page->hidePos = {0, -2000, 0};

  auto* title = Label(box, Tr("More lives"), 84);
  Place(&title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 130}, {0, -40});
  title->color = kInk;
  page->closeButton = PopupButton(box, "X", Color::FromRGBA8(240, 120, 120), {100, 100}, {0, 0}, 52);
  // Anchored to the card's top right corner, 40 in from both edges.
  Place(&page->closeButton->gameObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {100, 100}, {-40, -40});

  // The heart carries the count; the line under it says when the next one comes.
  auto* heart = Panel("Heart", box, Color::White(), false);
  heart->Get<Image>()->sprite = HeartSprite();
  heart->Get<Image>()->hitTarget = false;
  Place(heart, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {260, 260}, {0, -330});
  page->livesAmountText = Label(heart, "0", 110);
  page->timerObject = GameObject::Create("Timer", box);
  Place(page->timerObject, {0, 1}, {1, 1}, {0.5f, 0.5f}, {0, 100}, {0, -520});
  auto* next = Label(page->timerObject, Tr("Next life in"), 50, TextAlign::Right);
  // The two texts meet around the middle of the 860 wide card: this one ends 430 from the right
  // edge and the time starts 450 from the left, which leaves a gap of 20.
  UIRect::Of(&next->gameObject())->Stretch(0, 0, 430, 0);
  page->timeText = Label(page->timerObject, "00:00", 60, TextAlign::Left);
  UIRect::Of(&page->timeText->gameObject())->Stretch(450, 0, 0, 0);
  page->timeText->color = kInk;
  page->fullObject = GameObject::Create("Full", box);
  // The same strip as the timer line, so the two would overlap if both were active.
  Place(page->fullObject, {0, 1}, {1, 1}, {0.5f, 0.5f}, {0, 100}, {0, -520});
  Label(page->fullObject, Tr("Your lives are full!"), 54)->color = kInk;

  page->rvButton = PopupButton(box, Tr("Watch a video: +1"), Color::FromRGBA8(255, 200, 90), {640, 130}, {0, 0}, 50);
  Place(&page->rvButton->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {640, 130}, {0, -660});
  page->rvButton->gameObject().Add<MainButton>();
  // Made without a label because it carries three parts of its own: the word on the left, then the
  // price and the coin on the right.
  page->coinsButton = PopupButton(box, "", Color::FromRGBA8(120, 210, 110), {640, 130}, {0, 0}, 0);
  Place(&page->coinsButton->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {640, 130}, {0, -830});
  auto* refill = Label(&page->coinsButton->gameObject(), Tr("Refill"), 52, TextAlign::Left);
  UIRect::Of(&refill->gameObject())->Stretch(60, 0, 0, 0);
  refill->color = kDark;
  page->coinsRefillPriceText = Label(&page->coinsButton->gameObject(), "900", 52, TextAlign::Right);
  // The price ends 150 from the right edge. The coin is 84 wide and starts 50 in, so it reaches
  // 134 and leaves 16 between them.
  UIRect::Of(&page->coinsRefillPriceText->gameObject())->Stretch(0, 0, 150, 0);
  page->coinsRefillPriceText->color = kDark;
  auto* coin = Panel("Coin", &page->coinsButton->gameObject(), Color::White(), false);
  Place(coin, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {84, 84}, {-50, 0});
  page->currencyImage = coin->Get<Image>();
  page->currencyImage->sprite = CoinSprite();
  page->currencyImage->hitTarget = false;
}

}  // namespace ui
