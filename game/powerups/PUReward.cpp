/*
 * Grants power-ups as a reward and supplies their icons and amounts for display. ApplyReward hands
 * the amounts to PowerUpController, while the previews and PURewardView take icons from the
 * settings of the matching behaviour. Fill creates the view's entries by type, and OnInitialized
 * then matches them to the reward's.
 */
#include "game/powerups/PUReward.h"

#include "engine/platform/Language.h"
#include "game/powerups/PowerUpController.h"
#include "meta/rewards/LivesRewards.h"

namespace game {

void PUReward::ApplyReward() {
  for (const PUData& d : powerUps) PowerUpController::AddPowerUp(d.powerUpType, d.amount);
}

meta::RewardPreviews PUReward::GetRewardPreviews() const {
  meta::RewardPreviews out;
  for (const PUData& d : powerUps) {
    PUBehavior* b = PowerUpController::GetPowerUpBehavior(d.powerUpType);
    // A power-up without a behaviour or settings has no icon and gets no preview, yet ApplyReward
    // still adds it.
    if (!b || !b->Settings()) continue;
    out.push_back(std::make_shared<meta::RewardPreview>(b->Settings()->Icon(), engine::Format("+{0}", d.amount),
                                                        PREVIEW_SORTING_ORDER));
  }
  return out;
}

std::type_index PUReward::ViewType() const { return typeid(PURewardView); }

void PURewardView::OnInitialized() {
  auto* r = dynamic_cast<PUReward*>(reward_);
  if (!r) return;
  for (const PUReward::PUData& d : r->powerUps)
    for (PUData& e : powerUps) {
      if (e.powerUpType != d.powerUpType) continue;
      PUBehavior* b = PowerUpController::GetPowerUpBehavior(d.powerUpType);
      if (e.iconImage && b && b->Settings()) e.iconImage->sprite = b->Settings()->Icon();
      std::string amount = std::to_string(d.amount);
      // Without a format the bare number is shown: 3 gives "3", while "x{0}" gives "x3".
      if (e.amountText) e.amountText->text = e.textFormating.empty() ? amount : engine::Format(e.textFormating, amount);
    }
}

void PURewardView::Fill(const meta::Reward& reward) {
  auto* r = dynamic_cast<const PUReward*>(&reward);
  if (!r) return;
  // Old entries go first, so filling again does not pile them up.
  powerUps.clear();
  for (const PUReward::PUData& d : r->powerUps) powerUps.push_back({d.powerUpType});
}

}  // namespace game
