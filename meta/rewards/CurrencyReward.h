#pragma once
// Coin rewards: the reward, its view on a holder and the preview settings of a currency.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "meta/currency/Currency.h"
#include "meta/rewards/Reward.h"

namespace meta {

// How rewards of one currency are previewed: a picture chosen by the amount.
class CurrencyRewardPreviewSettings {
 public:
  static constexpr int DEFAULT_SORING_ORDER = 10;
  struct Override {
    int maxAmount = 0;
    std::shared_ptr<engine::Sprite> sprite;
  };
  class Preview : public IRewardPreview {
   public:
    Preview(std::shared_ptr<engine::Sprite> icon, std::string text) : icon_(std::move(icon)), text_(std::move(text)) {}
    std::shared_ptr<engine::Sprite> Icon() const override { return icon_; }
    std::string Text() const override { return text_; }
    int SortingOrder() const override { return DEFAULT_SORING_ORDER; }
    const PreviewTemplate& GetCustomUITemplate() const override { return none_; }

   private:
    std::shared_ptr<engine::Sprite> icon_;
    std::string text_;
    PreviewTemplate none_;
  };

  std::shared_ptr<engine::Sprite> previewSprite;  // may be empty: the currency's icon then
  std::vector<Override> overrides;                // ascending maxAmount

  // Takes the currency's icon as the default and puts the overrides in ascending order.
  void Init(const Currency& currency);
  std::shared_ptr<IRewardPreview> GetPreview(int amount) const;
  const std::shared_ptr<engine::Sprite>& DefaultPreviewSprite() const { return defaultPreviewSprite_; }

 private:
  std::shared_ptr<engine::Sprite> defaultPreviewSprite_;
};

class CurrencyReward : public Reward {
 public:
  static constexpr int PREVIEW_SORTING_ORDER = 10;
  std::vector<CurrencyAmount> currencies;
  std::string analyticsSource;

  // Adds every entry; reports the source once with the first amount of each type.
  void ApplyReward() override;
  RewardPreviews GetRewardPreviews() const override;
  std::type_index ViewType() const override;
  // The amount of the first entry of `type`, else 0.
  int GetAmount(CurrencyType type) const;
};

class CurrencyRewardView : public RewardView {
 public:
  struct Entry {
    CurrencyType currencyType = CurrencyType::Coins;
    engine::Image* currencyImage = nullptr;
    engine::Text* amountText = nullptr;
    std::string textFormating = "x{0}";
    bool formatTheNumber = false;
  };
  std::vector<Entry> currencies;
  bool spawnCurrencyCloud = false;
  CurrencyType currencyCloudType = CurrencyType::Coins;
  int cloudElementsAmount = 10;
  engine::UIRect* currencyCloudSpawnPoint = nullptr;
  engine::UIRect* currencyCloudTargetPoint = nullptr;

  void OnInitialized() override;
  void OnPurchased() override;
  void Fill(const Reward& reward) override;
};

}  // namespace meta
