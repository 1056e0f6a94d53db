#pragma once
#include "engine/scene/Component.h"
#include "startup/AdProviderHandler.h"

namespace startup {

class AdDummyController;

// Test screens in place of an ad network: the player grants or refuses the reward by hand.
class AdDummyHandler : public AdProviderHandler {
 public:
  AdDummyHandler() : AdProviderHandler(AdProvider::Dummy) {}
  ~AdDummyHandler() override;
  void InitProviderAsync(std::function<void(bool)> done) override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  void RequestInterstitial() override;
  void ShowInterstitial(AdvertisementCallback callback) override;
  bool IsInterstitialLoaded() override { return interstitialLoaded_; }
  void RequestRewardedVideo() override;
  void ShowRewardedVideo(AdvertisementCallback callback) override;
  bool IsRewardedVideoLoaded() override { return rewardedLoaded_; }
  AdDummyController* Controller() const;

 private:
  bool interstitialLoaded_ = false, rewardedLoaded_ = false;
  engine::Handle<engine::Component> controller_;
};

}  // namespace startup
