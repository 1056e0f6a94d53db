/*
 * Passes life rewards on to LivesSystem and words them for previews and holder views. Each reward
 * hands over its own number when applied. Its preview takes the icon and the widget builder from
 * the data LivesSystem returns, and its view casts the bound reward back to the kind it expects,
 * leaving the text alone when the cast fails.
 */
#include "meta/rewards/LivesRewards.h"

#include "engine/platform/Language.h"
#include "meta/lives/LivesSystem.h"

namespace meta {

namespace {
std::shared_ptr<engine::Sprite> LivesIcon() {
  const LivesData* d = LivesSystem::Data();
  return d ? d->rewardPreviewSprite : nullptr;
}
// Taking a pointer to member lets the three previews share one null check. Without data the
// template is empty, which selects the default widget.
PreviewTemplate TemplateOf(LivesData::Builder LivesData::* field) {
  const LivesData* d = LivesSystem::Data();
  return d ? d->*field : nullptr;
}
}  // namespace

void LivesReward::ApplyReward() { LivesSystem::AddLife(livesAmount, true); }

RewardPreviews LivesReward::GetRewardPreviews() const {
  return {std::make_shared<RewardPreview>(LivesIcon(), engine::Format("+{0}", livesAmount), PREVIEW_SORTING_ORDER,
                                          TemplateOf(&LivesData::rewardPreviewTemplate))};
}

std::type_index LivesReward::ViewType() const { return typeid(LivesRewardView); }

void LivesMaxLivesReward::ApplyReward() { LivesSystem::OverrideMaxLivesCount(maxLivesAmount, false); }

RewardPreviews LivesMaxLivesReward::GetRewardPreviews() const {
  return {std::make_shared<RewardPreview>(LivesIcon(), std::to_string(maxLivesAmount), PREVIEW_SORTING_ORDER,
                                          TemplateOf(&LivesData::rewardMaxLivesPreviewTemplate))};
}

std::type_index LivesMaxLivesReward::ViewType() const { return typeid(LivesMaxLivesRewardView); }

// Minutes become seconds: 60 gives 3600. The cast comes first, so the product is computed in
// double.
void LivesInfiniteModeReward::ApplyReward() { LivesSystem::EnableInfiniteMode(static_cast<double>(durationInMinutes) * 60); }

RewardPreviews LivesInfiniteModeReward::GetRewardPreviews() const {
  // The limit is exclusive: 60 reads "60 min", 120 reads "2 hr". The rule is translated before it
  // is filled in, so each translation has to keep its placeholder or the number is lost.
  std::string text = TimeUtils::GetFormatedTime(durationInMinutes, durationInMinutes > 60 ? engine::Tr("{hh} hr") : engine::Tr("{mm} min"));
  return {std::make_shared<RewardPreview>(LivesIcon(), text, PREVIEW_SORTING_ORDER,
                                          TemplateOf(&LivesData::rewardInfiniteModePreviewTemplate))};
}

std::type_index LivesInfiniteModeReward::ViewType() const { return typeid(LivesInfiniteModeRewardView); }

void LivesRewardView::OnInitialized() {
  auto* r = dynamic_cast<LivesReward*>(reward_);
  if (amountText && r) amountText->text = engine::Format("x{0}", r->livesAmount);
}

void LivesMaxLivesRewardView::OnInitialized() {
  auto* r = dynamic_cast<LivesMaxLivesReward*>(reward_);
  if (maxLivesText && r) maxLivesText->text = engine::Format(textFormat, r->maxLivesAmount);
}

void LivesInfiniteModeRewardView::OnInitialized() {
  auto* r = dynamic_cast<LivesInfiniteModeReward*>(reward_);
  if (durationText && r) durationText->text = TimeUtils::GetFormatedTime(r->durationInMinutes, engine::Tr(durationFormat));
}

}  // namespace meta
