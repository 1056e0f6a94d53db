#include "engine/ui/Canvas.h"
#include "engine/platform/Language.h"
#include "engine/ui/Layout.h"
#include "engine/ui/NotchSaveArea.h"
#include "engine/ui/WidgetKit.h"
#include "meta/rewards/UIRewardsConfirmation.h"
#include "ui/IconSprites.h"
#include "ui/pages/CardColor.h"
#include "ui/pages/PopupLayouts.h"

using namespace engine;

namespace ui {

namespace {
const Color kInk = Color::FromRGBA8(255, 230, 150);
const Color kTile = Color::FromRGBA8(58, 44, 96);
const Color kTileEdge = Color::FromRGBA8(255, 214, 110);
}  // namespace

GameObject* RewardTile(GameObject* parent) {
  auto* root = GameObject::Create("Reward", parent);
  UIRect::Of(root)->sizeOffset = {300, 300};
  auto* behavior = root->Add<meta::UIRewardPreviewBehavior>();
  // A thin golden edge under the card reads as a prize, not a button.
  auto* edge = Panel("Edge", root, kTileEdge);
  UIRect::Of(edge)->Stretch(6, 6, 6, 6);
  auto* card = Panel("Card", edge, kTile);
  UIRect::Of(card)->Stretch(5, 5, 5, 5);
  // A tap on a prize is a tap on the page: it claims.
  edge->Get<Image>()->hitTarget = false;
  card->Get<Image>()->hitTarget = false;
  auto* icon = Panel("Icon", card, Color::White(), false);
  Place(icon, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* ir = UIRect::Of(icon);
  ir->SetAnchors({0.18f, 0.34f}, {0.82f, 0.92f});
  ir->sizeOffset = {0, 0};
  ir->anchoredPosition = {0, 0};
  behavior->image = icon->Get<Image>();
  behavior->image->preserveAspect = true;
  behavior->image->hitTarget = false;
  auto* amount = GameObject::Create("Amount", card);
  auto* ar = UIRect::Of(amount);
  ar->SetAnchors({0, 0.04f}, {1, 0.34f});
  ar->sizeOffset = {-16, 0};
  behavior->text = amount->Add<Text>();
  behavior->text->fontSize = 60;
  behavior->text->color = kInk;
  return root;
}

GameObject* InfiniteLivesTile(GameObject* parent) {
  GameObject* tile = RewardTile(parent);
  auto* behavior = tile->Get<meta::UIRewardPreviewBehavior>();
  // The mark rides on the heart, so it pops with it.
  auto* mark = GameObject::Create("Infinity", &behavior->image->gameObject());
  UIRect::Of(mark)->Stretch(0, 8, 0, 0);
  auto* t = mark->Add<Text>();
  t->text = "\u221E";
  t->fontSize = 96;
  t->color = Color::White();
  return tile;
}

void BuildRewardsConfirmation(GameObject* parent) {
  auto* o = GameObject::Create("Rewards Confirmation", parent);
  UIRect::Of(o)->Stretch();
  o->Add<Canvas>();
  o->Add<HitReceiver>();
  auto* page = o->Add<meta::UIRewardsConfirmation>();
  auto* back = Panel("Background", o, Color{0.03f, 0.02f, 0.08f, 0.86f}, false);
  UIRect::Of(back)->Stretch();
  page->backgroundImage = back->Get<Image>();
  auto* safe = GameObject::Create("Safe Area", o);
  UIRect::Of(safe)->Stretch();
  engine::NotchSaveArea::RegisterRect(UIRect::Of(safe));
  // An opaque card under the title, the prizes and the line (a see-through glow let the map and
  // its timers show between them); it lets every tap through to the background.
  auto* card = Panel("Card", safe, kCardColor);
  Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1020, 1420}, {0, 40});
  card->Get<Image>()->hitTarget = false;
  auto* title = Label(safe, Tr("You got"), 110);
  Place(&title->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 160}, {0, 620});
  title->color = kInk;
  auto* container = GameObject::Create("Rewards", safe);
  Place(container, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {980, 900}, {0, 40});
  page->rewardsContainerTransform = UIRect::Of(container);
  page->rewardsGrid = container->Add<GridLayout>();
  page->rewardsGrid->cellSize = {300, 300};
  page->rewardsGrid->spacing = {24, 24};
  page->rewardsGrid->childAlignment = BoxAlign::MiddleCenter;
  page->tapToClaimText = Label(safe, Tr("Tap to claim"), 64);
  Place(&page->tapToClaimText->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 100}, {0, -560});
  page->rewardUITemplate = RewardTile;
  page->defaultRewardSprite = CoinSprite();
}

}  // namespace ui
