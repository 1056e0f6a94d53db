/*
 * Builds the power-up bar and the purchase panel in code and assigns each part to the component
 * field that drives it. The bar starts empty: it receives BuildButton as its template, and the
 * buttons appear when PUUIController::Init calls it. The purchase card is built whole, with sample
 * texts and empty pictures that PlayShowAnimation replaces. Parts that Redraw or SetLockState
 * switch on start hidden where a fresh button should not show them.
 */
#include "ui/powerups/PowerUpLayouts.h"

#include "engine/platform/Language.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/NotchSaveArea.h"
#include "engine/ui/WidgetKit.h"
#include "game/art/PowerUpArt.h"
#include "meta/currency/CurrencyWidgets.h"
#include "ui/IconSprites.h"
#include "ui/KeyCommands.h"
#include "ui/pages/CardColor.h"
#include "ui/pages/GamePages.h"
#include "ui/powerups/PUUIController.h"
#include "ui/powerups/PUUIPurchasePanel.h"

using namespace engine;

namespace ui {

namespace {

const Color kInk = Color::FromRGBA8(255, 230, 150);
const Color kDark = Color::FromRGBA8(28, 20, 44);
// Side of a square button; the slot step and the bar's width are both derived from it.
constexpr float kButtonSize = 104;

// A picture that never takes the pointer: presses belong to the button under it.
Image* Picture(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> sprite, Color color = Color::White()) {
  auto* o = Panel(name, parent, color, false);
  auto* img = o->Get<Image>();
  img->sprite = std::move(sprite);
  img->preserveAspect = true;
  img->hitTarget = false;
  return img;
}

// Takes no pointer, so a press on the letters reaches the button under them.
Text* Caption(GameObject* parent, const std::string& text, float size, Color color) {
  Text* t = Label(parent, text, size);
  t->color = color;
  t->hitTarget = false;
  return t;
}

// A button that plays no sound of its own: its actions choose when to.
Button* SilentButton(GameObject* parent, const std::string& name, Color color, Vec2 size) {
  auto* o = Panel(name, parent, color);
  UIRect::Of(o)->sizeOffset = size;
  return o->Add<Button>();
}

constexpr float kButtonSpacing = 28;

// Each new button takes the next slot of the row: placed once, so its place is right before any layout pass.
GameObject* BuildButton(GameObject* parent) {
  // Read before the new button joins the parent, so it counts the earlier ones: slots 0, 1 and 2
  // start at x = 0, 132 and 264. This holds only while the parent contains nothing but buttons.
  const float slot = static_cast<float>(parent->children().size());
  auto* root = Panel("Power Up", parent, Color::White());
  Place(root, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kButtonSize, kButtonSize}, {slot * (kButtonSize + kButtonSpacing), 0});
  // Added before PUCustomUIBehavior, whose Awake looks for a Button on the same object. The root's
  // image is the one part that takes the pointer; everything laid over it is switched off as a
  // target.
  root->Add<Button>();
  auto* solid = Panel("Solid", root, Color::White());
  // An inset of 8 leaves the background image visible as a border round an 88 wide centre.
  UIRect::Of(solid)->Stretch(8, 8, 8, 8);
  solid->Get<Image>()->hitTarget = false;
  auto* ui = root->Add<PUCustomUIBehavior>();
  ui->backgroundImage = root->Get<Image>();
  ui->backgroundSolidImage = solid->Get<Image>();

  // Groups everything an unlocked button shows, so SetLockState can hide it in one step.
  auto* elements = GameObject::Create("Default", root);
  UIRect::Of(elements)->Stretch();
  ui->defaultElementsObjects = elements;
  ui->iconImage = Picture(elements, "Icon", nullptr);
  UIRect::Of(&ui->iconImage->gameObject())->Stretch(12, 12, 12, 12);

  auto* busy = Panel("Busy", elements, Color{0.05f, 0.03f, 0.1f, 0.55f});
  UIRect::Of(busy)->Stretch(8, 8, 8, 8);
  busy->Get<Image>()->hitTarget = false;
  busy->SetActive(false);
  ui->busyStateVisualsObject = busy;

  auto* timer = GameObject::Create("Timer", elements);
  UIRect::Of(timer)->Stretch(10, 10, 10, 10);
  ui->timerBackground = Picture(timer, "Ring", game::PowerUpArt::TimerRing(), kInk);
  UIRect::Of(&ui->timerBackground->gameObject())->Stretch();
  // Filled and radial, so that fillAmount cuts the ring round its centre as the time runs down.
  ui->timerBackground->type = Image::Type::Filled;
  ui->timerBackground->fillMethod = Image::FillMethod::Radial360;
  ui->timerBackground->fillOrigin = 2;
  ui->timerText = Caption(timer, "", 46, Color::White());
  timer->SetActive(false);
  ui->timerObject = timer;

  // Both badges share one corner, since Redraw shows only one of them. The badge's centre lies 10
  // inside the corner, so its 48 reach 14 past the 104 button, half of the 28 gap to the next one.
  auto badgeAt = [&](GameObject* o) { Place(o, {1, 1}, {1, 1}, {0.5f, 0.5f}, {48, 48}, {-10, -10}); };
  auto* amount = Picture(elements, "Amount", game::PowerUpArt::Badge());
  badgeAt(&amount->gameObject());
  ui->amountContainerObject = &amount->gameObject();
  // Size 28 is what Redraw takes as the authored size, and it shrinks from there for long counts.
  ui->amountText = Caption(&amount->gameObject(), "0", 28, kDark);
  auto* buy = Picture(elements, "Buy", game::PowerUpArt::Plus());
  badgeAt(&buy->gameObject());
  ui->amountPurchaseObject = &buy->gameObject();

  auto* outline = Panel("Selected", root, kInk.WithAlpha(0.8f));
  // Negative insets push the outline 6 past each side, which makes it 116 wide round the 104
  // button.
  UIRect::Of(outline)->Stretch(-6, -6, -6, -6);
  outline->Get<Image>()->hitTarget = false;
  outline->SetActive(false);
  ui->selectedOutlineObject = outline;

  auto* lock = GameObject::Create("Lock", root);
  UIRect::Of(lock)->Stretch();
  auto* padlock = Picture(lock, "Padlock", game::PowerUpArt::Lock());
  // The insets leave a 44 by 44 picture: 104 - 30 - 30 across and 104 - 54 - 6 down.
  UIRect::Of(&padlock->gameObject())->Stretch(30, 54, 30, 6);
  // Two lines under the padlock, no wider than the button: "LEVEL 12" is wider than it in every
  // language, and on one line it came within a few pixels of the next button's caption.
  ui->lockText = Caption(lock, Format(Tr("LEVEL {0}"), 1), 24, Color::White());  // 12 px at 540x960
  ui->lockText->wrap = true;
  // The anchors span the bottom edge, so a width of 0 means the button's full 104, and that is
  // where the caption wraps.
  Place(&ui->lockText->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 56}, {0, 2});
  lock->SetActive(false);
  ui->lockStateObject = lock;

  // Over a quarter of a second the button narrows to 0.86 while it stretches to 1.1 in height,
  // then swings slightly the other way. Each curve begins and ends at 1, so the button returns to
  // its own size.
  ui->bounce.bounceDuration = 0.25f;
  ui->bounce.bounceScaleX.keys = {{0, 1, 0, 0}, {0.35f, 0.86f, 0, 0}, {0.7f, 1.06f, 0, 0}, {1, 1, 0, 0}};
  ui->bounce.bounceScaleY.keys = {{0, 1, 0, 0}, {0.35f, 1.1f, 0, 0}, {0.7f, 0.96f, 0, 0}, {1, 1, 0, 0}};
  // A single key holds the depth at 1 throughout.
  ui->bounce.bounceScaleZ.keys = {{0, 1, 0, 0}};
  return root;
}

}  // namespace

void BuildPowerUpBar(GameObject* safe, UIGame* hud) {
  // Wide enough for four buttons and the three gaps between them: 4 * 104 + 3 * 28 = 500.
  auto* barObj = GameObject::Create("Power Ups", safe);
  // Between the top bar and the field, where no bubble goes.
  Place(barObj, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {4 * kButtonSize + 3 * kButtonSpacing, kButtonSize}, {0, -134});
  // The component sits on the safe object and not on the row, whose children BuildButton counts as
  // slots.
  auto* bar = safe->Add<PUUIController>();
  bar->containerTransform = UIRect::Of(barObj);
  bar->itemTemplate = BuildButton;
  auto* box = Panel("Floating Text", safe, kCardColor);
  // Init records this width and position as the resting ones, while the height of 80 gives way to
  // that of each message. The pivot is at the top, so a taller message grows downward.
  Place(box, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {900, 80}, {0, -310});
  box->Get<Image>()->hitTarget = false;
  bar->floatingTextRect = UIRect::Of(box);
  bar->floatingText = Caption(box, "", 44, kInk);
  bar->floatingText->wrap = true;
  UIRect::Of(&bar->floatingText->gameObject())->Stretch(20, 10, 20, 10);
  hud->powerUpsUIController = bar;
}

void BuildPUPurchasePanel(GameObject* parent) {
  auto* o = GameObject::Create("Power Up Purchase", parent);
  UIRect::Of(o)->Stretch();
  o->Add<Canvas>();
  o->Add<HitReceiver>();
  auto* panel = o->Add<PUUIPurchasePanel>();
  // The dimmer covers the full page, while the card goes into the safe area object, which the
  // panel's Init registers for notch handling.
  auto* dim = Panel("Dim", o, Color{0, 0, 0, 0.55f}, false);
  UIRect::Of(dim)->Stretch();
  auto* safeObj = GameObject::Create("Safe Area", o);
  UIRect::Of(safeObj)->Stretch();
  panel->safeAreaTransform = UIRect::Of(safeObj);
  auto* card = Panel("Card", safeObj, kCardColor);
  Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {820, 980});

  // The wallet on the card's top edge.
  auto* wallet = Panel("Balance", card, kCardColor);
  // Centred on the card's top edge: 48 of its 96 stand above the card and 48 below.
  Place(wallet, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {300, 96});
  auto* coinsObj = GameObject::Create("Coins", wallet);
  // The right inset of 100 keeps the number clear of the coin, which takes 72 plus a margin of 16.
  UIRect::Of(coinsObj)->Stretch(20, 0, 100, 0);
  auto* coins = coinsObj->Add<meta::CurrencyUIPanelSimple>();
  coins->text = Label(coinsObj, "0", 48, TextAlign::Right);
  coins->Init(meta::CurrencyType::Coins);
  auto* coin = Picture(wallet, "Coin", CoinSprite());
  Place(&coin->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {72, 72}, {-16, 0});
  panel->currencyPanel = coins;

  Button* small = SilentButton(card, "Close", Color::FromRGBA8(240, 120, 120), {90, 90});
  Place(&small->gameObject(), {1, 1}, {1, 1}, {1, 1}, {90, 90}, {-20, -20});
  Caption(&small->gameObject(), "X", 44, kDark);
  panel->smallCloseButton = small;

  auto* iconGround = Panel("Preview", card, Color::FromRGBA8(60, 48, 96));
  Place(iconGround, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {260, 260}, {0, -110});
  // Empty until PlayShowAnimation sets the icon of the power-up on offer.
  panel->powerUpPurchasePreview = Picture(iconGround, "Icon", nullptr);
  UIRect::Of(&panel->powerUpPurchasePreview->gameObject())->Stretch(24, 24, 24, 24);
  panel->powerUpPurchaseAmountText = Caption(iconGround, "x1", 60, kInk);
  // Centred on the preview's right edge, so half of its 140 hangs outside the picture.
  Place(&panel->powerUpPurchaseAmountText->gameObject(), {1, 0}, {1, 0}, {0.5f, 0.5f}, {140, 80}, {0, 10});

  auto* line = GameObject::Create("Description", card);
  // The anchors span the card, so a width of -100 means 820 - 100 = 720. The top at 400 leaves 30
  // below the preview, which ends at 110 + 260 = 370.
  Place(line, {0, 1}, {1, 1}, {0.5f, 1}, {-100, 160}, {0, -400});
  panel->powerUpPurchaseDescriptionText = line->Add<Text>();
  panel->powerUpPurchaseDescriptionText->fontSize = 46;
  panel->powerUpPurchaseDescriptionText->wrap = true;

  Button* buy = SilentButton(card, "Buy", Color::FromRGBA8(120, 210, 110), {420, 130});
  // Reaches from 200 to 330 above the card's bottom, 30 clear of the lower close button, which
  // ends at 170.
  Place(&buy->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {420, 130}, {0, 200});
  panel->powerUpPurchaseIcon = Picture(&buy->gameObject(), "Currency", CoinSprite());
  Place(&panel->powerUpPurchaseIcon->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80}, {-70, 0});
  panel->powerUpPurchasePriceText = Caption(&buy->gameObject(), "100", 60, kDark);
  // Icon and price sit either side of the button's centre, so together they read as one label.
  Place(&panel->powerUpPurchasePriceText->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {50, 0});
  buy->gameObject().Add<MainButton>();
  panel->purchaseButton = buy;

  Button* video = SilentButton(card, "Watch", Color::FromRGBA8(255, 200, 90), {420, 130});
  // Takes the same place as Buy, which works because PlayShowAnimation activates only one of the
  // two.
  Place(&video->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {420, 130}, {0, 200});
  auto* film = Picture(&video->gameObject(), "Video", game::PowerUpArt::Video());
  Place(&film->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {90, 90}, {-110, 0});
  auto* watch = Caption(&video->gameObject(), Tr("Watch"), 54, kDark);
  Place(&watch->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {240, 100}, {50, 0});
  video->gameObject().Add<MainButton>();  // shown instead of Buy: Enter or A watches
  panel->purchaseRVButton = video;

  Button* big = SilentButton(card, "No thanks", Color::FromRGBA8(180, 170, 220), {420, 110});
  Place(&big->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {420, 110}, {0, 60});
  Caption(&big->gameObject(), Tr("No thanks"), 44, kDark);
  // Closes the panel just as the corner button does, since Init hooks both to Close.
  panel->bigCloseButton = big;
}

}  // namespace ui
