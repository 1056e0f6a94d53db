#pragma once
// A skin as a reward. No skin service runs in this game, so the reward gives nothing and its
// preview has no picture; the kind stays so authored sets that name it still read.
#include <string>

#include "engine/ui/Graphic.h"
#include "meta/rewards/Reward.h"

namespace meta {

class SkinReward : public Reward {
 public:
  static constexpr int PREVIEW_SORTING_ORDER = 0;
  std::string skinID;
  bool autoSelect = true;
  void ApplyReward() override;
  RewardPreviews GetRewardPreviews() const override;
  // Already unlocked; never, without a skin service.
  bool CheckDisableState() const override { return false; }
  std::type_index ViewType() const override;
};

class SkinRewardView : public RewardView {
 public:
  engine::Image* previewImage = nullptr;
  // Without a skin service no skin is known, so the picture stays as authored.
  void OnInitialized() override {}
};

}  // namespace meta
