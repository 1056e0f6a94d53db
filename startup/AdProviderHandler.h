#pragma once
// The base of the ad providers: one network's way to load and show each ad type.
#include <functional>
#include <string>

#include "startup/Monetization.h"

namespace startup {

using AdvertisementCallback = std::function<void(bool result)>;

class AdProviderHandler {
 public:
  static constexpr int RETRY_ATTEMPT_DEFAULT_VALUE = 1;
  explicit AdProviderHandler(AdProvider type) : providerType(type) {}
  virtual ~AdProviderHandler() = default;
  // Answers once, on the main loop, whether the provider can serve.
  virtual void InitProviderAsync(std::function<void(bool)> done) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
  virtual void RequestInterstitial() = 0;
  virtual void ShowInterstitial(AdvertisementCallback callback) = 0;
  virtual bool IsInterstitialLoaded() = 0;
  virtual void RequestRewardedVideo() = 0;
  virtual void ShowRewardedVideo(AdvertisementCallback callback) = 0;
  virtual bool IsRewardedVideoLoaded() = 0;

  void LinkSettings(MonetizationSettings* monetizationSettings);
  void InitAsync(std::function<void()> done);
  // Retries a failed load after 2, 4, 8, 16 and 32 s of real time, then gives up.
  void HandleAdLoadFailure(AdType adType, const std::string& errorMessage, int& retryAttempt,
                           std::function<void()> retryAction);

  AdProvider providerType;
  int interstitialRetryAttempt = RETRY_ATTEMPT_DEFAULT_VALUE;
  int rewardedRetryAttempt = RETRY_ATTEMPT_DEFAULT_VALUE;
  MonetizationSettings* monetizationSettings = nullptr;
  AdsSettings* adsSettings = nullptr;
  bool IsInitialized = false;
};

}  // namespace startup
