#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "meta/rewards/UIRewardsConfirmation.h"
#include "ui/NotchSaveArea.h"
#include "ui/WidgetKit.h"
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
  RectTransform::Of(root)->sizeOffset = {300, 300};
  auto* behavior = root->AddComponent<meta::UIRewardPreviewBehavior>();
  // A thin golden edge under the card reads as a prize, not a button.
  auto* edge = Panel("Edge", root, kTileEdge);
  RectTransform::Of(edge)->Stretch(6, 6, 6, 6);
  auto* card = Panel("Card", edge, kTile);
  RectTransform::Of(card)->Stretch(5, 5, 5, 5);
  // A tap on a prize is a tap on the page: it claims.
  edge->GetComponent<Image>()->hitTarget = false;
  card->GetComponent<Image>()->hitTarget = false;
  auto* icon = Panel("Icon", card, Color::White(), false);
  Place(icon, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* ir = RectTransform::Of(icon);
  ir->SetAnchors({0.18f, 0.34f}, {0.82f, 0.92f});
  ir->sizeOffset = {0, 0};
  ir->anchoredPosition = {0, 0};
  behavior->image = icon->GetComponent<Image>();
  behavior->image->preserveAspect = true;
  behavior->image->hitTarget = false;
  auto* amount = GameObject::Create("Amount", card);
  auto* ar = RectTransform::Of(amount);
  ar->SetAnchors({0, 0.04f}, {1, 0.34f});
  ar->sizeOffset = {-16, 0};
  behavior->text = amount->AddComponent<Text>();
  behavior->text->fontSize = 60;
  behavior->text->autoSize = true;
  behavior->text->color = kInk;
  return root;
}

GameObject* InfiniteLivesTile(GameObject* parent) {
  GameObject* tile = RewardTile(parent);
  auto* behavior = tile->GetComponent<meta::UIRewardPreviewBehavior>();
  // The mark rides on the heart, so it pops with it.
  auto* mark = GameObject::Create("Infinity", &behavior->image->gameObject());
  RectTransform::Of(mark)->Stretch(0, 8, 0, 0);
  auto* t = mark->AddComponent<Text>();
  t->text = "\u221E";
  t->fontSize = 96;
  t->color = Color::White();
  return tile;
}

void BuildRewardsConfirmation(GameObject* parent) {
  auto* o = GameObject::Create("Rewards Confirmation", parent);
  RectTransform::Of(o)->Stretch();
  o->AddComponent<Canvas>();
  o->AddComponent<HitReceiver>();
  auto* page = o->AddComponent<meta::UIRewardsConfirmation>();
  auto* back = Panel("Background", o, Color{0.03f, 0.02f, 0.08f, 0.86f}, false);
  RectTransform::Of(back)->Stretch();
  page->backgroundImage = back->GetComponent<Image>();
  auto* safe = GameObject::Create("Safe Area", o);
  RectTransform::Of(safe)->Stretch();
  NotchSaveArea::RegisterRect(RectTransform::Of(safe));
  // A soft glow behind the prizes; it lets every tap through to the background.
  auto* glow = Panel("Glow", safe, Color{1, 0.84f, 0.4f, 0.10f});
  Place(glow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 1000}, {0, 40});
  glow->GetComponent<Image>()->hitTarget = false;
  auto* title = Label(safe, "You got", 110);
  Place(&title->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 160}, {0, 620});
  title->color = kInk;
  auto* container = GameObject::Create("Rewards", safe);
  Place(container, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {980, 900}, {0, 40});
  page->rewardsContainerTransform = RectTransform::Of(container);
  page->rewardsGrid = container->AddComponent<GridLayout>();
  page->rewardsGrid->cellSize = {300, 300};
  page->rewardsGrid->spacing = {24, 24};
  page->rewardsGrid->childAlignment = BoxAlign::MiddleCenter;
  page->tapToClaimText = Label(safe, "Tap to claim", 64);
  Place(&page->tapToClaimText->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 100}, {0, -560});
  page->rewardUITemplate = RewardTile;
  page->defaultRewardSprite = CoinSprite();
}

}  // namespace ui
