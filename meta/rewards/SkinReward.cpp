/*
 * Applying the reward only logs a warning with the skin's id; the preview carries a translated
 * title and a null icon, which the confirmation page replaces with its default sprite.
 */
#include "meta/rewards/SkinReward.h"

#include "engine/platform/Language.h"
#include "engine/platform/Log.h"

namespace meta {

void SkinReward::ApplyReward() { engine::Log::Warning("[Rewards]: skin \"" + skinID + "\" not given: no skin service runs."); }

RewardPreviews SkinReward::GetRewardPreviews() const {
  return {std::make_shared<RewardPreview>(nullptr, engine::Tr("NEW SKIN!"), PREVIEW_SORTING_ORDER)};
}

std::type_index SkinReward::ViewType() const { return typeid(SkinRewardView); }

}  // namespace meta
