#pragma once
// Rewards: small records that give the player something when applied, the views that show them
// on a holder, and the previews the confirmation page lists.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/util/Event.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace meta {

// Builds a custom preview widget under `parent`; empty when the default widget serves.
using PreviewTemplate = std::function<engine::GameObject*(engine::GameObject* parent)>;

class IRewardPreview {
 public:
  virtual ~IRewardPreview() = default;
  virtual std::shared_ptr<engine::Sprite> Icon() const = 0;
  virtual std::string Text() const = 0;
  virtual int SortingOrder() const = 0;  // smaller first
  virtual const PreviewTemplate& GetCustomUITemplate() const = 0;
};
using RewardPreviews = std::vector<std::shared_ptr<IRewardPreview>>;

class RewardPreview : public IRewardPreview {
 public:
  RewardPreview(std::shared_ptr<engine::Sprite> icon, std::string text, int sortingOrder,
                PreviewTemplate customTemplate = nullptr)
      : icon_(std::move(icon)), text_(std::move(text)), sortingOrder_(sortingOrder), customTemplate_(std::move(customTemplate)) {}
  std::shared_ptr<engine::Sprite> Icon() const override { return icon_; }
  std::string Text() const override { return text_; }
  int SortingOrder() const override { return sortingOrder_; }
  const PreviewTemplate& GetCustomUITemplate() const override { return customTemplate_; }

 private:
  std::shared_ptr<engine::Sprite> icon_;
  std::string text_;
  int sortingOrder_ = 0;
  PreviewTemplate customTemplate_;
};

class Reward {
 public:
  virtual ~Reward() = default;
  virtual void ApplyReward() = 0;
  // Re-applies the lasting part of a reward.
  virtual void RestoreReward() {}
  virtual RewardPreviews GetRewardPreviews() const { return {}; }
  // True when the reward can no longer be given and its holder should hide.
  virtual bool CheckDisableState() const { return false; }
  // The view kind that shows this reward kind on a holder; void when it has none.
  virtual std::type_index ViewType() const { return typeid(void); }
  // How the log names it.
  virtual std::string Description() const;
};

class IRewardHolder {
 public:
  virtual ~IRewardHolder() = default;
  virtual bool IsDirty() const = 0;
  virtual void MarkAsDirty() = 0;
};

// Fills a holder's widgets from one reward. Owned by its holder, which outlives the binding.
class RewardView {
 public:
  virtual ~RewardView() = default;
  void Init(Reward* reward, IRewardHolder* holder) {
    reward_ = reward;
    holder_ = holder;
    OnInitialized();
  }
  // The bound reward may have changed state: the holder checks it again.
  void MarkAsDirty() {
    if (holder_) holder_->MarkAsDirty();
  }
  Reward* BoundReward() const { return reward_; }
  IRewardHolder* Holder() const { return holder_; }

  virtual void OnInitialized() = 0;
  virtual void OnPurchased() {}
  virtual void OnDestroy() {}
  // Prepares the view's own entries for `reward` while it is set up.
  virtual void Fill(const Reward& reward) { (void)reward; }

 protected:
  Reward* reward_ = nullptr;
  IRewardHolder* holder_ = nullptr;
};

// A group of rewards given together; one set may be shared by several holders.
class RewardsSet {
 public:
  std::vector<std::shared_ptr<Reward>> rewards;
  std::string notes;

  const std::vector<std::shared_ptr<Reward>>& Rewards() const { return rewards; }
  // Every reward in order, then the received event.
  void ApplyReward();
  RewardPreviews GetPreviews() const;
  bool CheckDisableState() const;
  int OnRewardRecieved(std::function<void()> listener) { return rewardRecieved_.Subscribe(std::move(listener)); }
  void Unsubscribe(int id) { rewardRecieved_.Unsubscribe(id); }
  size_t ListenerCount() const { return rewardRecieved_.Count(); }

 private:
  core::Event<> rewardRecieved_;
};

namespace RewardsUtils {
// The view kind of a reward's kind, or void.
inline std::type_index GetViewTypeFor(const Reward& reward) { return reward.ViewType(); }
}  // namespace RewardsUtils

// A field holding one reward.
class SimpleReward {
 public:
  std::shared_ptr<Reward> reward;
  void ApplyReward() {
    if (reward) reward->ApplyReward();
  }
  std::shared_ptr<IRewardPreview> GetPreview() const;
};

// One reward with one view, outside any page.
class SingleReward : public IRewardHolder {
 public:
  std::shared_ptr<Reward> reward;
  std::unique_ptr<RewardView> rewardView;
  void Init() {
    if (reward && rewardView) rewardView->Init(reward.get(), this);
  }
  void ApplyReward() {
    if (reward) reward->ApplyReward();
    if (rewardView) rewardView->OnPurchased();
  }
  bool IsDirty() const override { return isDirty_; }
  void MarkAsDirty() override { isDirty_ = true; }

 private:
  bool isDirty_ = false;
};

namespace TimeUtils {
// The rule with "{ss}", "{mm}", "{hh}" as the span's whole seconds, minutes and hours, then "{s}",
// "{m}", "{h}" as its clock components.
std::string GetFormatedTime(double durationInMinutes, const std::string& formatRule);
}  // namespace TimeUtils

}  // namespace meta
