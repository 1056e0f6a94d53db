/*
 * Declares three rewards that carry one number each, and three views that each show one of them in
 * a single text. ViewType ties a reward to the exact class of its view, which is how a holder
 * finds the view to bind.
 */
#pragma once
// Rewards of lives: more lives, a higher maximum, a stretch of infinite lives; and their views.
#include <string>

#include "engine/platform/Language.h"
#include "engine/ui/Text.h"
#include "meta/rewards/Reward.h"

namespace meta {

class LivesReward : public Reward {
 public:
  static constexpr int PREVIEW_SORTING_ORDER = 0;
  int livesAmount = 1;
  void ApplyReward() override;
  RewardPreviews GetRewardPreviews() const override;
  std::type_index ViewType() const override;
};

class LivesMaxLivesReward : public Reward {
 public:
  static constexpr int PREVIEW_SORTING_ORDER = 0;
  int maxLivesAmount = 5;
  void ApplyReward() override;
  RewardPreviews GetRewardPreviews() const override;
  std::type_index ViewType() const override;
};

class LivesInfiniteModeReward : public Reward {
 public:
  static constexpr int PREVIEW_SORTING_ORDER = 0;
  // Fractions count: 0.5 is applied as 30 seconds.
  float durationInMinutes = 60;
  void ApplyReward() override;
  RewardPreviews GetRewardPreviews() const override;
  std::type_index ViewType() const override;
};

class LivesRewardView : public RewardView {
 public:
  // May stay null; OnInitialized then writes nothing.
  engine::Text* amountText = nullptr;
  void OnInitialized() override;
};

class LivesMaxLivesRewardView : public RewardView {
 public:
  engine::Text* maxLivesText = nullptr;
  std::string textFormat = "{0}";
  void OnInitialized() override;
};

class LivesInfiniteModeRewardView : public RewardView {
 public:
  engine::Text* durationText = nullptr;
  // Only marked for translation here. OnInitialized translates it, so the text follows the
  // language in use when the view is bound.
  std::string durationFormat = engine::N_("{hh}hrs");
  void OnInitialized() override;
};

}  // namespace meta
