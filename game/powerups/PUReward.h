#pragma once
// The power-up reward: grants stock of one or more power-ups, and the view that shows it.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/powerups/PUSettings.h"
#include "meta/rewards/Reward.h"

namespace game {

class PUReward : public meta::Reward {
 public:
  static constexpr int PREVIEW_SORTING_ORDER = 20;
  struct PUData {
    PUType powerUpType = PUType::MoreMoves;
    int amount = 1;
  };
  std::vector<PUData> powerUps;

  // Adds each entry's amount to its power-up's stock, in list order.
  void ApplyReward() override;
  // The icon and "+{amount}" of each entry whose power-up is registered.
  meta::RewardPreviews GetRewardPreviews() const override;
  std::type_index ViewType() const override;
};

class PURewardView : public meta::RewardView {
 public:
  struct PUData {
    PUType powerUpType = PUType::MoreMoves;
    engine::Image* iconImage = nullptr;
    engine::Text* amountText = nullptr;
    std::string textFormating = "x{0}";
  };
  std::vector<PUData> powerUps;

  void OnInitialized() override;
  // One view entry per reward entry, for a holder that builds its widgets from the reward.
  void Fill(const meta::Reward& reward) override;
};

}  // namespace game
