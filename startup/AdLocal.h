#pragma once
// The game's own provider: rewarded videos only, each a short break on the game's own panel.
// It needs no network; banners and interstitials it does not serve.
#include "engine/scene/Component.h"
#include "startup/AdProviderHandler.h"

namespace startup {

class RewardedVideoPanel;

class AdLocalHandler : public AdProviderHandler {
 public:
  AdLocalHandler() : AdProviderHandler(AdProvider::Local) {}
  ~AdLocalHandler() override;
  void InitProviderAsync(std::function<void(bool)> done) override;
  void ShowBanner() override {}
  void HideBanner() override {}
  void DestroyBanner() override {}
  void RequestInterstitial() override {}
  void ShowInterstitial(AdvertisementCallback) override {}
  bool IsInterstitialLoaded() override { return false; }
  void RequestRewardedVideo() override;
  void ShowRewardedVideo(AdvertisementCallback callback) override;
  bool IsRewardedVideoLoaded() override { return rewardedLoaded_; }
  RewardedVideoPanel* Panel() const;

 private:
  bool rewardedLoaded_ = false;
  engine::Handle<engine::Component> panel_;
};

}  // namespace startup
