/*
 * Stands in for an ad network with screens inside the game: initialization builds the overlay, and
 * requests and shows report to AdsManager at once. The callbacks handed to the show methods go
 * unused, because AdsManager keeps its own copy and the overlay's buttons send the result there.
 */
#include "startup/AdDummy.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "startup/AdDummyScreens.h"
#include "startup/AdsManager.h"

namespace startup {

namespace {
void Verbose(const std::string& line) {
  if (Monetization::VerboseLogging()) engine::Log::Info(line);
}
}  // namespace

AdDummyHandler::~AdDummyHandler() {
  // Once the runtime is gone there is no scene object left to destroy here.
  if (!engine::Runtime::Exists()) return;
  if (engine::Component* c = controller_.Get()) engine::Destroy(&c->gameObject());
}

AdDummyController* AdDummyHandler::Controller() const { return static_cast<AdDummyController*>(controller_.Get()); }

void AdDummyHandler::InitProviderAsync(std::function<void(bool)> done) {
  Verbose("[AdsManager]: Dummy Ads is trying to initialize!");
  // The overlay is built only if some ad type uses this provider, and a live one is not built
  // twice. Without it the show methods still report to the manager but put nothing on screen.
  if (adsSettings && (adsSettings->bannerType == AdProvider::Dummy || adsSettings->interstitialType == AdProvider::Dummy ||
                      adsSettings->rewardedVideoType == AdProvider::Dummy) &&
      !controller_) {
    controller_ = AdDummyController::Build(*adsSettings);
  }
  Verbose("[AdsManager]: Dummy Ads initialization complete");
  // Listeners are told before done runs, and it is done that sets IsInitialized.
  AdsManager::OnProviderInitialized(AdProvider::Dummy);
  done(true);
}

void AdDummyHandler::ShowBanner() {
  if (auto* c = Controller()) c->ShowBanner();
  AdsManager::OnProviderAdDisplayed(AdProvider::Dummy, AdType::Banner);
  AdsManager::SetBannerHeight(AdDummyController::BANNER_HEIGHT);
}

void AdDummyHandler::HideBanner() {
  if (auto* c = Controller()) c->HideBanner();
  AdsManager::OnProviderAdClosed(AdProvider::Dummy, AdType::Banner);
}

// The strip stays in the overlay, so a later ShowBanner can bring it back.
void AdDummyHandler::DestroyBanner() { HideBanner(); }

void AdDummyHandler::RequestInterstitial() {
  // There is nothing to fetch, so a request counts as loaded immediately; showing the ad does not
  // clear the flag.
  interstitialLoaded_ = true;
  AdsManager::OnProviderAdLoaded(AdProvider::Dummy, AdType::Interstitial);
}

void AdDummyHandler::RequestRewardedVideo() {
  rewardedLoaded_ = true;
  AdsManager::OnProviderAdLoaded(AdProvider::Dummy, AdType::RewardedVideo);
}

void AdDummyHandler::ShowInterstitial(AdvertisementCallback) {
  if (auto* c = Controller()) c->ShowInterstitial();
  AdsManager::OnProviderAdDisplayed(AdProvider::Dummy, AdType::Interstitial);
}

void AdDummyHandler::ShowRewardedVideo(AdvertisementCallback) {
  if (auto* c = Controller()) c->ShowRewardedVideo();
  AdsManager::OnProviderAdDisplayed(AdProvider::Dummy, AdType::RewardedVideo);
}

}  // namespace startup
