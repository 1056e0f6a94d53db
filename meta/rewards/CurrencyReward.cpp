/*
 * Turns a list of currency amounts into balance changes, previews and texts on a holder. The
 * reward is the source of the numbers: the view reads them back from it by currency type, and the
 * preview settings choose a picture by amount. Icons come from CurrencyController, which is asked
 * only once it reports itself initialized, so a preview built earlier has no icon but still shows
 * its amount.
 */
#include "meta/rewards/CurrencyReward.h"

#include <algorithm>
#include <map>

#include "engine/platform/Language.h"
#include "meta/currency/CurrencyController.h"
#include "meta/rewards/LivesRewards.h"
#include "startup/Analytics.h"
#include "ui/FloatingCloud.h"

namespace meta {

void CurrencyRewardPreviewSettings::Init(const Currency& currency) {
  // The default is taken here, so Init has to run before GetPreview, which falls back on it when
  // there are no overrides.
  defaultPreviewSprite_ = previewSprite ? previewSprite : currency.icon;
  // GetPreview stops at the first limit above the amount and relies on this order.
  std::stable_sort(overrides.begin(), overrides.end(), [](const Override& a, const Override& b) { return a.maxAmount < b.maxAmount; });
}

std::shared_ptr<IRewardPreview> CurrencyRewardPreviewSettings::GetPreview(int amount) const {
  std::shared_ptr<engine::Sprite> icon = defaultPreviewSprite_;
  if (!overrides.empty()) {
    // maxAmount is exclusive, and the last picture also serves whatever lies beyond it. With
    // limits 100 and 500, 99 gets the first picture, 100 the second, and 500 or more the second
    // again.
    icon = overrides.back().sprite;
    for (const Override& o : overrides)
      if (amount < o.maxAmount) {
        icon = o.sprite;
        break;
      }
  }
  return std::make_shared<Preview>(icon, CurrencyHelper::Format(amount));
}

void CurrencyReward::ApplyReward() {
  std::map<int32_t, int> delta;
  for (const CurrencyAmount& c : currencies) {
    CurrencyController::Add(c.currencyType, c.amount, "");
    delta.emplace(static_cast<int32_t>(c.currencyType), c.amount);  // the first of a type wins
  }
  if (!analyticsSource.empty()) startup::AnalyticsController::OnCurrencySource(analyticsSource, delta);
}

RewardPreviews CurrencyReward::GetRewardPreviews() const {
  RewardPreviews out;
  for (const CurrencyAmount& c : currencies) {
    Currency* currency = CurrencyController::IsInitialized() ? CurrencyController::GetCurrency(c.currencyType) : nullptr;
    if (currency && currency->previewSettings) {
      out.push_back(currency->previewSettings->GetPreview(c.amount));
      continue;
    }
    out.push_back(std::make_shared<RewardPreview>(currency ? currency->icon : nullptr, CurrencyHelper::Format(c.amount),
                                                  PREVIEW_SORTING_ORDER));
  }
  return out;
}

std::type_index CurrencyReward::ViewType() const { return typeid(CurrencyRewardView); }

int CurrencyReward::GetAmount(CurrencyType type) const {
  for (const CurrencyAmount& c : currencies)
    if (c.currencyType == type) return c.amount;
  return 0;
}

void CurrencyRewardView::OnInitialized() {
  // A reward of another kind leaves this null: icons are still set, but the amounts keep their old
  // text.
  auto* r = dynamic_cast<CurrencyReward*>(reward_);
  for (Entry& e : currencies) {
    Currency* currency = CurrencyController::IsInitialized() ? CurrencyController::GetCurrency(e.currencyType) : nullptr;
    if (e.currencyImage && currency) e.currencyImage->sprite = currency->icon;
    if (!e.amountText || !r) continue;
    int amount = r->GetAmount(e.currencyType);
    std::string text = e.formatTheNumber ? CurrencyHelper::Format(amount) : std::to_string(amount);
    // With the default "x{0}" an amount of 50 reads "x50"; an empty format shows the bare number.
    e.amountText->text = e.textFormating.empty() ? text : engine::Format(e.textFormating, text);
  }
}

void CurrencyRewardView::OnPurchased() {
  if (!spawnCurrencyCloud) return;
  ui::FloatingCloud::SpawnCurrency(CurrencyName(currencyCloudType), currencyCloudSpawnPoint, currencyCloudTargetPoint,
                                   cloudElementsAmount, "", nullptr);
}

void CurrencyRewardView::Fill(const Reward& reward) {
  auto* r = dynamic_cast<const CurrencyReward*>(&reward);
  if (!r) return;
  currencies.clear();
  // The new entries have no widgets. OnInitialized passes over null images and texts, so they have
  // to be set before Init for anything to show.
  for (const CurrencyAmount& c : r->currencies) currencies.push_back({c.currencyType});
}

}  // namespace meta
