#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "startup/Monetization.h"

namespace startup {

// The overlay canvas "[ADS DUMMY CANVAS]": a banner strip and the two full-screen test screens.
class AdDummyController : public engine::Component {
 public:
  static AdDummyController* Build(const AdsSettings& settings);
  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
  void ShowRewardedVideo();
  void CloseInterstitial();
  void CloseRewardedVideo();
  void GetReward();
  bool IsBannerShown() const;
  bool IsInterstitialShown() const;
  bool IsRewardedVideoShown() const;
  engine::Button* InterstitialCloseButton() const { return intClose_.Get(); }
  engine::Button* RewardedCloseButton() const { return rvClose_.Get(); }
  engine::Button* GetRewardButton() const { return rvGet_.Get(); }
  engine::GameObject* RewardedScreen() const { return rewarded_.Get(); }
  // The banner strip's height in pixels.
  static constexpr float BANNER_HEIGHT = 50;

 protected:
  void LateUpdate() override;

 private:
  engine::Handle<engine::GameObject> banner_, interstitial_, rewarded_;
  engine::Handle<engine::Button> intClose_, rvClose_, rvGet_;
};

}  // namespace startup
