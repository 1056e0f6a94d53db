/*
 * Serves rewarded videos from a panel inside the game. Initialization builds the panel, a request
 * reports a load at once, and the panel's answer goes back through AdsManager, which holds the
 * caller's callback.
 */
#include "startup/AdLocal.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "startup/AdsManager.h"
#include "startup/RewardedVideoPanel.h"

namespace startup {

AdLocalHandler::~AdLocalHandler() {
  if (!engine::Runtime::Exists()) return;
  if (engine::Component* c = panel_.Get()) engine::Destroy(&c->gameObject());
}

RewardedVideoPanel* AdLocalHandler::Panel() const { return static_cast<RewardedVideoPanel*>(panel_.Get()); }

void AdLocalHandler::InitProviderAsync(std::function<void(bool)> done) {
  // Without rewarded videos set to this provider no panel is built, yet initialization still
  // succeeds.
  if (!panel_ && adsSettings && adsSettings->rewardedVideoType == AdProvider::Local) panel_ = RewardedVideoPanel::Build();
  AdsManager::OnProviderInitialized(AdProvider::Local);
  done(true);
}

void AdLocalHandler::RequestRewardedVideo() {
  rewardedLoaded_ = true;  // nothing to fetch: the break is always there
  AdsManager::OnProviderAdLoaded(AdProvider::Local, AdType::RewardedVideo);
}

void AdLocalHandler::ShowRewardedVideo(AdvertisementCallback) {
  RewardedVideoPanel* panel = Panel();
  if (!panel) {
    // With no panel to show, the request is refused so that the caller still gets an answer.
    AdsManager::ExecuteRewardVideoCallback(false);
    return;
  }
  // The result is queued before the close is reported. The lambda captures nothing, so it does not
  // depend on this handler staying alive.
  panel->Show([](bool claimed) {
    AdsManager::ExecuteRewardVideoCallback(claimed);
    AdsManager::OnProviderAdClosed(AdProvider::Local, AdType::RewardedVideo);
  });
  AdsManager::OnProviderAdDisplayed(AdProvider::Local, AdType::RewardedVideo);
}

}  // namespace startup
