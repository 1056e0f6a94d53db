/*
 * Picks a provider for each ad type, starts the providers one after another and brings their
 * results back to the game. Init copies the settings, applies the remote values and calls
 * StartModules, which can go on to load the first ads. A show call stores its callback, then
 * either asks the active provider or answers false. Results pass through a queue guarded by a
 * mutex and run later, so a caller does not hear back inside its own call. UnloadStatic clears the
 * shared state, after which Init can run again.
 */
#include "startup/AdsManager.h"

#include "core/tween/Tween.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/ui/NotchSaveArea.h"
#include "startup/AdDummy.h"
#include "startup/AdLocal.h"
#include "startup/Analytics.h"
#include "startup/RemoteConfig.h"
#include "startup/SystemMessage.h"

namespace startup {

using engine::Log;

namespace {
void Verbose(const std::string& line) {
  if (Monetization::VerboseLogging()) Log::Info(line);
}
const char* kDisabled = "[IAP Manager]: Mobile monetization is disabled!";

// Runs the queued results once per frame while the module lives.
class AdsExecutor : public engine::Component {
 protected:
  void Update() override { AdsManager::DrainMainThreadEvents(); }
};
}  // namespace

// Unscaled time keeps the ad delays running while the game is paused or slowed.
double AdsManager::Now() { return engine::Runtime::Exists() ? engine::Time::unscaledTime() : 0.0; }

void AdsManager::Init(const MonetizationSettings& monetizationSettings) {
  if (isModuleInitialized_) {
    Log::Error("[AdsManager]: Module already exists!");
    return;
  }
  isModuleInitialized_ = true;
  isFirstAdLoaded_ = false;
  // The manager works on its own copy, so turning an ad type off later leaves the caller's
  // settings untouched. settings_ points into this copy and lives no longer than it.
  monetization_ = std::make_unique<MonetizationSettings>(monetizationSettings);
  settings_ = &monetization_->adsSettings;

  intFirstStartDelay_ = settings_->interstitialFirstStartDelay;
  intStartDelay_ = settings_->interstitialStartDelay;
  intShowingDelay_ = settings_->interstitialShowingDelay;
  // Remote values replace the local delays when the config is there. This happens before providers
  // are matched to ad types, so a type turned off remotely counts in the match.
  if (auto ads = RemoteConfigController::TryGetConfig<AdsRemoteConfigData>("ads")) {
    intFirstStartDelay_ = static_cast<float>(ads->intFSDelay);
    intStartDelay_ = static_cast<float>(ads->intSDelay);
    intShowingDelay_ = static_cast<float>(ads->intDelay);
    minLevel_ = ads->minLevel;
    if (!ads->useBanner) settings_->DisableBanner();
    if (!ads->useInterstitials) settings_->DisableInterstitial();
  }

  providers_.clear();
  providers_.push_back(std::make_unique<AdDummyHandler>());
  providers_.push_back(std::make_unique<AdLocalHandler>());

  // The key is written on the first launch, so the next one takes the other branch.
  // lastInterstitialTime_ holds the moment until which interstitials are held back, so it can lie
  // in the future.
  if (!engine::Preferences::HasKey(FIRST_LAUNCH)) {
    lastInterstitialTime_ = Now() + intFirstStartDelay_;
    engine::Preferences::SetInt(FIRST_LAUNCH, 1);
    engine::Preferences::Save();
  } else {
    lastInterstitialTime_ = Now() + intStartDelay_;
  }

  // One host is enough: it is kept across scenes and runs the queue each frame.
  if (!executor_) {
    auto* host = engine::GameObject::Create("[ADS MANAGER]");
    engine::Runtime::Get().scenes().KeepAcrossScenes(host);
    host->Add<AdsExecutor>();
    executor_ = host;
  }
  // The safe area asks for the strip's height through this hook; UnloadStatic takes it away again.
  engine::NotchSaveArea::BannerHeight = [] { return AdsManager::BannerHeight(); };

  advertisingActiveModules_.clear();
  for (auto& p : providers_) {
    AdProvider t = p->providerType;
    // A provider becomes active only when some ad type names it. The map holds plain pointers, and
    // providers_ owns the objects.
    bool enabled = monetization_->isModuleActive && t != AdProvider::Disable &&
                   (t == settings_->bannerType || t == settings_->interstitialType || t == settings_->rewardedVideoType);
    if (!enabled) continue;
    p->LinkSettings(monetization_.get());
    advertisingActiveModules_[t] = p.get();
  }

  if (Monetization::VerboseLogging()) {
    struct Check {
      AdProvider type;
      const char* label;
    };
    for (Check c : {Check{settings_->bannerType, "Banner"}, Check{settings_->interstitialType, "Interstitial"},
                    Check{settings_->rewardedVideoType, "Rewarded Video"}}) {
      if (c.type != AdProvider::Disable && !advertisingActiveModules_.count(c.type)) {
        Log::Info(std::string("[AdsManager]: ") + c.label + " type (" + ProviderName(c.type) + ") is selected, but isn't active!");
        return;
      }
    }
  }
  StartModules(0);
}

// Starts the active provider at this index, and its completion starts the next, so they initialize
// one at a time in the map's order. Past the last one, the first ads are loaded if the settings
// ask for it.
void AdsManager::StartModules(size_t index) {
  // A provider may answer after the manager was unloaded; the chain then stops here.
  if (!isModuleInitialized_) return;
  auto it = advertisingActiveModules_.begin();
  // The index is capped at the map's size, so the iterator cannot move beyond the end.
  std::advance(it, std::min(index, advertisingActiveModules_.size()));
  if (it == advertisingActiveModules_.end()) {
    if (settings_ && settings_->loadAdsOnStart) TryToLoadFirstAds();
    return;
  }
  Log::Info("[AdsManager]: " + ProviderName(it->first) + " is trying to initialize!");
  it->second->InitAsync([index] { StartModules(index + 1); });
}

// Polls LoadFirstAds until it succeeds or the attempts run out; the sequence goes on while its
// function returns true. A sequence that is still running is not started twice.
void AdsManager::TryToLoadFirstAds() {
  if (loadingSequence_ && loadingSequence_->IsActive) return;
  Log::Info("[AdsManager]: Loading first ads..");
  struct State {
    int attempt = 0;
    double nextAt = 0;
  };
  auto st = std::make_shared<State>();
  st->nextAt = Now() + 1.0;
  loadingSequence_ = core::Tween::InvokeSequence([st] {
    if (Now() < st->nextAt) return true;
    if (isFirstAdLoaded_ || st->attempt >= INIT_ATTEMPTS_AMOUNT) {
      if (isFirstAdLoaded_) Verbose("[AdsManager]: First ads have loaded!");
      return false;
    }
    if (LoadFirstAds()) {
      Verbose("[AdsManager]: First ads have loaded!");
      return false;
    }
    // The pause grows by a second with each failure: tries come about 1, 2, 4 and 7 s after the
    // start.
    st->nextAt = Now() + (st->attempt + 1);
    st->attempt += 1;
    return true;
  }, true);
}

// Works all at once or not at all: one provider in use that is not ready holds back the requests
// for the others, and the sequence tries again later.
bool AdsManager::LoadFirstAds() {
  if (!isModuleInitialized_) return false;
  if (isFirstAdLoaded_) return true;
  for (AdProvider t : {settings_->rewardedVideoType, settings_->interstitialType, settings_->bannerType}) {
    if (t == AdProvider::Disable) continue;
    AdProviderHandler* h = ActiveFor(t);
    if (!h || !h->IsInitialized) return false;
  }
  if (settings_->rewardedVideoType != AdProvider::Disable) RequestRewardBasedVideo();
  if (settings_->interstitialType != AdProvider::Disable) RequestInterstitial();
  if (settings_->bannerType != AdProvider::Disable) ShowBanner();
  // Means that the first requests were sent, not that an ad has arrived.
  isFirstAdLoaded_ = true;
  return true;
}

// Gives null for a provider that no ad type uses, even though its object exists in providers_.
AdProviderHandler* AdsManager::ActiveFor(AdProvider type) {
  auto it = advertisingActiveModules_.find(type);
  return it == advertisingActiveModules_.end() ? nullptr : it->second;
}

AdProviderHandler* AdsManager::Provider(AdProvider p) { return ActiveFor(p); }

// The cast holds because the map's key is the handler's own providerType.
AdDummyHandler* AdsManager::Dummy() { return static_cast<AdDummyHandler*>(ActiveFor(AdProvider::Dummy)); }

AdLocalHandler* AdsManager::Local() { return static_cast<AdLocalHandler*>(ActiveFor(AdProvider::Local)); }

// Shows a rewarded video, or queues a false when monetization is off or no video is ready. The
// callback is stored before the checks, because the refusals also go through it.
void AdsManager::ShowRewardBasedVideo(AdvertisementCallback callback, const std::string& analyticsEvent,
                                      bool showErrorMessage) {
  {
    // The lock ends with this block. ExecuteRewardVideoCallback takes the same mutex, which is not
    // recursive, so holding it longer would deadlock the refusals below.
    std::lock_guard<std::mutex> g(queueMutex_);
    rewardedVideoCallback_ = std::move(callback);
    waitingForRewardVideoCallback_ = true;
  }
  if (!Monetization::IsActive()) {
    Log::Warning(kDisabled);
    ExecuteRewardVideoCallback(false);
    DeliverWithoutExecutor();
    return;
  }
  // settings_ is null until Init has run, so the module flag is tested first.
  AdProviderHandler* h = isModuleInitialized_ ? ActiveFor(settings_->rewardedVideoType) : nullptr;
  if (h && h->IsInitialized && h->IsRewardedVideoLoaded()) {
    AnalyticsController::OnRVClicked(analyticsEvent.empty() ? "Default" : analyticsEvent);
    // Both ad kinds share this delayed call, so a new show replaces one that still waits behind
    // the loading panel.
    core::TweenExtensions::KillActive(delayTweenCase_);
    if (settings_->loadingAdDuration <= 0) {
      h->ShowRewardedVideo(rewardedVideoCallback_);
    } else {
      SystemMessage::ShowLoadingPanel();
      SystemMessage::ChangeLoadingMessage(engine::Tr(settings_->loadingMessage));
      // Only the type is captured. The handler is looked up again when the delay ends, since the
      // manager may have been unloaded by then.
      AdProvider type = settings_->rewardedVideoType;
      delayTweenCase_ = core::Tween::DelayedCall(settings_->loadingAdDuration, [type] {
        SystemMessage::HideLoadingPanel();
        if (AdProviderHandler* p = ActiveFor(type)) p->ShowRewardedVideo(rewardedVideoCallback_);
      }, true);
    }
    return;
  }
  ExecuteRewardVideoCallback(false);
  DeliverWithoutExecutor();
  if (showErrorMessage) SystemMessage::ShowMessage(engine::Tr("Network error. Please try again later"), 2.5f);
}

void AdsManager::ShowInterstitial(AdvertisementCallback callback, const std::string& analyticsEvent, bool ignoreConditions) {
  ++requests_;
  lastEvent_ = analyticsEvent;
  std::string eventName = analyticsEvent.empty() ? "Default" : analyticsEvent;
  // The wrapper accepts an empty callback and keeps its own copy of the event name, so the result
  // can be delivered after this call has returned.
  interstitalCallback_ = [callback = std::move(callback), eventName](bool result) {
    if (callback) callback(result);
    AnalyticsController::OnInterstitialDisplayed(eventName);
  };
  if (!Monetization::IsActive()) {
    Log::Warning(kDisabled);
    ExecuteInterstitialCallback(false);
    DeliverWithoutExecutor();
    return;
  }
  AdProviderHandler* h = isModuleInitialized_ ? ActiveFor(settings_->interstitialType) : nullptr;
  // ignoreConditions lifts only the time limit and the extra conditions; the provider must still
  // be initialized and have an ad loaded. Each failed test ends in a queued false.
  if (!h || (!ignoreConditions && (!CheckInterstitialTime() || !CheckExtraInterstitialCondition())) ||
      !h->IsInitialized || !h->IsInterstitialLoaded()) {
    ExecuteInterstitialCallback(false);
    DeliverWithoutExecutor();
    return;
  }
  core::TweenExtensions::KillActive(delayTweenCase_);
  if (settings_->loadingAdDuration <= 0) {
    h->ShowInterstitial(interstitalCallback_);
  } else {
    SystemMessage::ShowLoadingPanel();
    SystemMessage::ChangeLoadingMessage(engine::Tr(settings_->loadingMessage));
    AdProvider type = settings_->interstitialType;
    // Same delay as for rewarded videos, on unscaled time, so it also ends while the game is
    // paused.
    delayTweenCase_ = core::Tween::DelayedCall(settings_->loadingAdDuration, [type] {
      SystemMessage::HideLoadingPanel();
      if (AdProviderHandler* p = ActiveFor(type)) p->ShowInterstitial(interstitalCallback_);
    }, true);
  }
}

bool AdsManager::CheckInterstitialTime() {
  double now = Now();
  if (Monetization::VerboseLogging())
    Log::Info("[AdsManager]: Interstitial Time: " + std::to_string(lastInterstitialTime_) + "; Time: " + std::to_string(now));
  // The hold must have fully passed: at exactly the stored moment the answer is still no.
  return lastInterstitialTime_ < now;
}

// The conditions must agree without exception, and the first refusal ends the search. Empty
// entries are skipped, and an empty list lets the ad through.
bool AdsManager::CheckExtraInterstitialCondition() {
  bool result = true;
  for (auto& c : InterstitialConditions)
    if (c && !c()) {
      result = false;
      break;
    }
  if (!InterstitialConditions.empty())
    Verbose(std::string("[AdsManager]: Extra condition interstitial state: ") + (result ? "True" : "False"));
  return result;
}

// Also false before Init, so a caller can ask at any time, for example to decide whether to offer
// the video.
bool AdsManager::IsRewardBasedVideoLoaded() {
  if (!Monetization::IsActive() || !isModuleInitialized_) return false;
  AdProviderHandler* h = ActiveFor(settings_->rewardedVideoType);
  return h && h->IsInitialized && h->IsRewardedVideoLoaded();
}

bool AdsManager::IsInterstitialLoaded() {
  if (!Monetization::IsActive() || !isModuleInitialized_) return false;
  AdProviderHandler* h = ActiveFor(settings_->interstitialType);
  return h && h->IsInitialized && h->IsInterstitialLoaded();
}

// Does nothing, without a message, when monetization is off or the provider is not ready.
void AdsManager::RequestRewardBasedVideo() {
  if (!Monetization::IsActive() || !isModuleInitialized_) return;
  if (AdProviderHandler* h = ActiveFor(settings_->rewardedVideoType); h && h->IsInitialized) h->RequestRewardedVideo();
}

void AdsManager::RequestInterstitial() {
  if (!Monetization::IsActive() || !isModuleInitialized_) return;
  if (AdProviderHandler* h = ActiveFor(settings_->interstitialType); h && h->IsInitialized) h->RequestInterstitial();
}

// Holds interstitials back for this many seconds from now, replacing the current hold even when
// that one was longer.
void AdsManager::SetInterstitialDelayTime(float seconds) { lastInterstitialTime_ = Now() + seconds; }
// Starts the usual pause between interstitials again, as if an ad had just closed.
void AdsManager::ResetInterstitialDelayTime() { lastInterstitialTime_ = Now() + intShowingDelay_; }

// Banner

void AdsManager::ShowBanner() {
  if (!Monetization::IsActive()) {
    Log::Warning("[AdsManager]: Mobile monetization is disabled!");
    return;
  }
  if (!isModuleInitialized_ || settings_->bannerType == AdProvider::Disable) return;
  AdProviderHandler* h = ActiveFor(settings_->bannerType);
  // A provider that is still initializing is passed over; the call is not remembered for later.
  if (!h || !h->IsInitialized) return;
  isBannerActive_ = true;
  h->ShowBanner();
  RefreshSafeArea();
}

void AdsManager::HideBanner() {
  if (!Monetization::IsActive()) {
    Log::Warning("[AdsManager]: Mobile monetization is disabled!");
    return;
  }
  if (!isModuleInitialized_) return;
  isBannerActive_ = false;
  if (AdProviderHandler* h = ActiveFor(settings_->bannerType)) h->HideBanner();
  // The layout is refreshed after the provider has hidden the strip, so the pages can take up the
  // new free area.
  RefreshSafeArea();
}

void AdsManager::DestroyBanner() {
  if (!Monetization::IsActive()) {
    Log::Warning("[AdsManager]: Mobile monetization is disabled!");
    return;
  }
  if (!isModuleInitialized_) return;
  isBannerActive_ = false;
  if (AdProviderHandler* h = ActiveFor(settings_->bannerType)) h->DestroyBanner();
  RefreshSafeArea();
}

void AdsManager::EnableBanner() {
  if (!Monetization::IsActive()) {
    Log::Warning("[AdsManager]: Mobile monetization is disabled!");
    return;
  }
  ShowBanner();
}

void AdsManager::DisableBanner() {
  if (!Monetization::IsActive()) {
    Log::Warning("[AdsManager]: Mobile monetization is disabled!");
    return;
  }
  // Hides first, while bannerType still leads to the provider that shows the strip.
  HideBanner();
  if (settings_) settings_->DisableBanner();
}

void AdsManager::SetBannerHeight(float h) {
  bannerHeight_ = h;
  // A new height has to reach the safe area at once, or the pages would keep the old margin.
  RefreshSafeArea();
}

void AdsManager::ResetBannerHeight() { SetBannerHeight(DEFAULT_BANNER_HEIGHT); }

void AdsManager::RefreshSafeArea() {
  if (engine::Runtime::Exists()) engine::NotchSaveArea::Refresh(true);
}

// Provider reports

void AdsManager::Fire(std::vector<AdEvent>& list, AdProvider p, AdType t) {
  // Runs over a copy, so a listener may add or remove listeners during the call; such a change
  // counts from the next event.
  auto copy = list;
  for (auto& f : copy)
    if (f) f(p, t);
}

void AdsManager::OnProviderInitialized(AdProvider provider) {
  auto copy = AdProviderInitialized;
  for (auto& f : copy)
    if (f) f(provider);
}
void AdsManager::OnProviderAdLoaded(AdProvider provider, AdType adType) { Fire(AdLoaded, provider, adType); }
void AdsManager::OnProviderAdDisplayed(AdProvider provider, AdType adType) { Fire(AdDisplayed, provider, adType); }

// The pause counts from the close of either full-screen kind, so a rewarded video also puts off
// the next interstitial. It is set after the listeners ran and replaces a delay that one of them
// may have set.
void AdsManager::OnProviderAdClosed(AdProvider provider, AdType adType) {
  Fire(AdClosed, provider, adType);
  if (adType == AdType::Interstitial || adType == AdType::RewardedVideo) lastInterstitialTime_ = Now() + intShowingDelay_;
}

void AdsManager::ExecuteInterstitialCallback(bool result) {
  // The queued event carries its own copy, so a later ShowInterstitial that stores another
  // callback does not change who gets this result.
  AdvertisementCallback cb = interstitalCallback_;
  if (!cb) return;
  CallEventInMainThread([cb, result] { cb(result); });
}

void AdsManager::ExecuteRewardVideoCallback(bool result) {
  // The lock covers the test, the push and the reset of the waiting flag, so two results cannot
  // both pass. The push goes straight to the queue because CallEventInMainThread would lock the
  // same mutex again.
  std::lock_guard<std::mutex> g(queueMutex_);
  if (!rewardedVideoCallback_ || !waitingForRewardVideoCallback_) return;  // a second result is dropped
  AdvertisementCallback cb = rewardedVideoCallback_;
  mainThreadEvents_.push_back([cb, result] { cb(result); });
  waitingForRewardVideoCallback_ = false;
  Verbose(std::string("[AdsManager]: Reward received: ") + (result ? "True" : "False"));
}

// Only queues; the function runs on a later drain, even if the caller is already on the main
// thread.
void AdsManager::CallEventInMainThread(std::function<void()> fn) {
  std::lock_guard<std::mutex> g(queueMutex_);
  mainThreadEvents_.push_back(std::move(fn));
}

void AdsManager::DeliverWithoutExecutor() {
  // Before the service starts nobody drains the queue; a refusal still reaches its caller.
  if (!isModuleInitialized_ && engine::Runtime::Exists()) engine::Runtime::Get().Post([] { RunMainThreadEvents(); });
}

// The executor's host is kept across scenes, so the flag stops the drain when the module is not
// running.
void AdsManager::DrainMainThreadEvents() {
  if (isModuleInitialized_) RunMainThreadEvents();
}

void AdsManager::RunMainThreadEvents() {
  std::vector<std::function<void()>> run;
  {
    std::lock_guard<std::mutex> g(queueMutex_);
    // The queue is emptied under the lock but run outside it, because a callback may show another
    // ad and so queue a new event. Such an event waits for the next run.
    run.swap(mainThreadEvents_);
  }
  for (auto& f : run) f();
}

// Returns the static state to its values before Init. Conditions and listeners are dropped too, so
// whoever needs them must register again.
void AdsManager::UnloadStatic() {
  // The delayed calls go first, since they use the providers and settings released below.
  core::TweenExtensions::KillActive(delayTweenCase_);
  core::TweenExtensions::KillActive(loadingSequence_);
  delayTweenCase_.reset();
  loadingSequence_.reset();
  isModuleInitialized_ = false;
  // The plain pointers go before the objects they point to, and the providers before the settings
  // they were linked to. Destroying the providers also removes their overlay and panel.
  advertisingActiveModules_.clear();
  providers_.clear();
  settings_ = nullptr;
  monetization_.reset();
  lastInterstitialTime_ = 0;
  rewardedVideoCallback_ = nullptr;
  interstitalCallback_ = nullptr;
  {
    std::lock_guard<std::mutex> g(queueMutex_);
    // Results not yet delivered are dropped, so their callers hear nothing more.
    mainThreadEvents_.clear();
  }
  isFirstAdLoaded_ = waitingForRewardVideoCallback_ = isBannerActive_ = false;
  bannerHeight_ = DEFAULT_BANNER_HEIGHT;
  InterstitialConditions.clear();
  AdProviderInitialized.clear();
  AdLoaded.clear();
  AdDisplayed.clear();
  AdClosed.clear();
  intFirstStartDelay_ = intStartDelay_ = intShowingDelay_ = 0;
  minLevel_ = 3;
  requests_ = 0;
  lastEvent_.clear();
  if (engine::Runtime::Exists())
    if (engine::GameObject* o = executor_.Get()) engine::Destroy(o);
  executor_ = {};
  if (engine::NotchSaveArea::BannerHeight) engine::NotchSaveArea::BannerHeight = nullptr;
  Monetization::UnloadStatic();
}

}  // namespace startup
