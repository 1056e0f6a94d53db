#pragma once
// The pop-up that lists what the player just received; a tap anywhere closes it.
#include <memory>
#include <vector>

#include "core/tween/TweenCase.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "meta/rewards/Reward.h"
#include "ui/UIPage.h"

namespace meta {

// One preview on the page: its picture and text.
class UIRewardPreviewBehavior : public engine::Component {
 public:
  engine::Image* image = nullptr;
  engine::Text* text = nullptr;
  void Init(std::shared_ptr<IRewardPreview> preview, const std::shared_ptr<engine::Sprite>& defaultSprite);
  virtual void OnInitialized() {}
  engine::WidgetGroup* Group() const { return group_; }
  const std::shared_ptr<IRewardPreview>& Preview() const { return preview_; }

 private:
  std::shared_ptr<IRewardPreview> preview_;
  engine::WidgetGroup* group_ = nullptr;
};

class UIRewardsConfirmation : public ui::UIPopupPage {
 public:
  static constexpr int kShrinkAt = 7;  // this many previews or more get the small cells
  engine::Image* backgroundImage = nullptr;
  engine::UIRect* rewardsContainerTransform = nullptr;
  engine::GridLayout* rewardsGrid = nullptr;
  PreviewTemplate rewardUITemplate;
  engine::Text* tapToClaimText = nullptr;
  std::shared_ptr<engine::Sprite> defaultRewardSprite;
  std::shared_ptr<engine::AudioClip> displayAudioClip;
  float rewardItemScale = 1;

  struct Entry {
    engine::Handle<UIRewardPreviewBehavior> Behavior;
    std::shared_ptr<IRewardPreview> Preview;
    core::TweenHandle FadeTweenCase, ScaleTweenCase;
  };

  // Shows `previews` sorted by their order; false (and nothing shown) when there are none or
  // the page does not exist. `closeCallback` runs as the page closes.
  static bool Display(const RewardPreviews& previews, core::SimpleCallback closeCallback);
  const std::vector<Entry>& Rewards() const { return rewards_; }

  void Init() override;
  void PlayShowAnimation() override;
  void PlayHideAnimation() override;

 protected:
  void OnDestroy() override;

 private:
  void Fill(const RewardPreviews& previews);
  void Clear();
  std::vector<Entry> rewards_;
  // Every display's callback: a display replaced while open still hears the page close.
  std::vector<core::SimpleCallback> closeCallbacks_;
  core::TweenHandle textFade_, closeCase_;
};

}  // namespace meta
