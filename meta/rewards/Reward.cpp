/*
 * Walks groups of rewards to apply, preview or check them, and formats time spans. Null entries in
 * a set are passed over throughout. A set fires its event once per application, after the last
 * reward, and holders react at that point.
 */
#include "meta/rewards/Reward.h"

#include <algorithm>
#include <cmath>

#include "core/util/TypeName.h"

namespace meta {

// Reward is polymorphic, so typeid gives the derived class here.
std::string Reward::Description() const { return core::TypeName(typeid(*this).name()); }

void RewardsSet::ApplyReward() {
  // A reward may change the list (a page built on it reacts): walk a copy.
  auto list = rewards;
  for (auto& r : list)
    if (r) r->ApplyReward();
  rewardRecieved_.Invoke();
}

RewardPreviews RewardsSet::GetPreviews() const {
  RewardPreviews out;
  for (auto& r : rewards)
    if (r)
      for (auto& p : r->GetRewardPreviews())
        if (p) out.push_back(p);
  return out;
}

bool RewardsSet::CheckDisableState() const {
  for (auto& r : rewards)
    if (r && r->CheckDisableState()) return true;
  return false;
}

std::shared_ptr<IRewardPreview> SimpleReward::GetPreview() const {
  if (!reward) return nullptr;
  RewardPreviews list = reward->GetRewardPreviews();
  return list.empty() ? nullptr : list.front();
}

namespace TimeUtils {

namespace {
// The search goes on behind the inserted text, so a replacement is not scanned again.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}
}  // namespace

std::string GetFormatedTime(double durationInMinutes, const std::string& formatRule) {
  // Whole seconds first, so every field is cut from the same truncated span.
  double total = durationInMinutes * 60;
  // A negative span counts by its length and a non-finite one as 0; the cap keeps the cast within
  // int64.
  int64_t seconds = std::isfinite(total) ? static_cast<int64_t>(std::min(std::fabs(total), 9e15)) : 0;
  std::string out = formatRule;
  ReplaceAll(out, "{ss}", std::to_string(seconds));
  ReplaceAll(out, "{mm}", std::to_string(seconds / 60));
  ReplaceAll(out, "{hh}", std::to_string(seconds / 3600));
  ReplaceAll(out, "{s}", std::to_string(seconds % 60));
  ReplaceAll(out, "{m}", std::to_string(seconds / 60 % 60));
  // Clock hours wrap at a day: 1500 minutes give "{hh}" as 25 but "{h}" as 1.
  ReplaceAll(out, "{h}", std::to_string(seconds / 3600 % 24));
  return out;
}

}  // namespace TimeUtils

}  // namespace meta
