#pragma once
// The advertising service: rewarded videos on request, paced interstitials and a banner, served
// by provider handlers. Results reach game code only on the main loop, each request once.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/tween/TweenCase.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticState.h"
#include "startup/AdProviderHandler.h"
#include "startup/Initializer.h"
#include "startup/Monetization.h"

namespace startup {

class AdDummyHandler;
class AdLocalHandler;

class AdsManager {
 public:
  static constexpr float DEFAULT_BANNER_HEIGHT = 110;
  static constexpr int INIT_ATTEMPTS_AMOUNT = 30;
  static constexpr int MAX_RETRY_ATTEMPTS = 5;
  static constexpr const char* FIRST_LAUNCH = "FIRST_LAUNCH";

  // After the consent step; `Monetization` is initialised with the same settings first.
  static void Init(const MonetizationSettings& monetizationSettings);
  static bool IsModuleInitialized() { return isModuleInitialized_; }

  static void ShowRewardBasedVideo(AdvertisementCallback callback, const std::string& analyticsEvent = "Default",
                                   bool showErrorMessage = false);
  static void ShowInterstitial(AdvertisementCallback callback, const std::string& analyticsEvent = "Default",
                               bool ignoreConditions = false);
  static bool IsRewardBasedVideoLoaded();
  static bool IsInterstitialLoaded();
  static void RequestRewardBasedVideo();
  static void RequestInterstitial();
  static void SetInterstitialDelayTime(float seconds);
  static void ResetInterstitialDelayTime();
  static bool CheckInterstitialTime();
  static bool CheckExtraInterstitialCondition();
  // Predicates that must all hold for a paced interstitial.
  static inline std::vector<std::function<bool()>> InterstitialConditions;

  static void ShowBanner();
  static void HideBanner();
  static void DestroyBanner();
  static void EnableBanner();
  static void DisableBanner();
  static void SetBannerHeight(float h);
  static void ResetBannerHeight();
  static float GetBannerHeight() { return bannerHeight_; }
  static bool IsBannerActive() { return isBannerActive_; }
  // The space a layout has to leave free at this moment. With the default height this gives 0
  // while no banner is active and 110 once one is, whereas GetBannerHeight gives 110 in both
  // cases.
  static float BannerHeight() { return isBannerActive_ ? bannerHeight_ : 0; }

  // Called by providers, from any thread.
  static void OnProviderInitialized(AdProvider provider);
  static void OnProviderAdLoaded(AdProvider provider, AdType adType);
  static void OnProviderAdDisplayed(AdProvider provider, AdType adType);
  static void OnProviderAdClosed(AdProvider provider, AdType adType);
  static void ExecuteInterstitialCallback(bool result);
  static void ExecuteRewardVideoCallback(bool result);
  // The function may run after the caller has returned, so it must own what it captures or capture
  // things that live long enough, not locals by reference.
  static void CallEventInMainThread(std::function<void()> fn);
  // The per-frame executor: runs the queued results in arrival order.
  static void DrainMainThreadEvents();

  using ProviderEvent = std::function<void(AdProvider)>;
  using AdEvent = std::function<void(AdProvider, AdType)>;
  // Subscribers append to these public vectors directly. Entries carry no id, so a subscriber
  // whose captured objects die earlier than the list has no handle for removing itself.
  static inline std::vector<ProviderEvent> AdProviderInitialized;
  static inline std::vector<AdEvent> AdLoaded, AdDisplayed, AdClosed;

  static AdsSettings* Settings() { return settings_; }
  static AdProviderHandler* Provider(AdProvider p);
  static AdDummyHandler* Dummy();
  static AdLocalHandler* Local();
  static bool IsFirstAdLoaded() { return isFirstAdLoaded_; }
  static double LastInterstitialTime() { return lastInterstitialTime_; }
  static float IntFirstStartDelay() { return intFirstStartDelay_; }
  static float IntStartDelay() { return intStartDelay_; }
  static float IntShowingDelay() { return intShowingDelay_; }
  // The remote record's first level with interstitials (1-based); the game registers the condition.
  static int MinLevel() { return minLevel_; }
  // Requests made through ShowInterstitial, and the last one's event name.
  static int InterstitialRequests() { return requests_; }
  static const std::string& LastEvent() { return lastEvent_; }
  // The pacing clock: unscaled seconds, so pause pop-ups do not stretch it.
  static double Now();
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  static AdProviderHandler* ActiveFor(AdProvider type);
  static void TryToLoadFirstAds();
  static bool LoadFirstAds();
  static void StartModules(size_t index);
  static void RefreshSafeArea();
  static void DeliverWithoutExecutor();
  static void RunMainThreadEvents();
  static void Fire(std::vector<AdEvent>& list, AdProvider p, AdType t);

  static inline bool isModuleInitialized_ = false;
  // Owns the settings that settings_ points into. Replacing or resetting it invalidates settings_
  // and each pointer obtained from Settings(), so the two fields have to change together.
  static inline std::unique_ptr<MonetizationSettings> monetization_;
  static inline AdsSettings* settings_ = nullptr;  // inside monetization_; the service may disable types
  // Measured on the same clock as Now(). A double keeps fractions of a second as that clock grows,
  // where a float would gradually lose them.
  static inline double lastInterstitialTime_ = 0;
  // One slot per ad type: storing a second callback overwrites the first, which then would not be
  // called. A slot must therefore be free before a new request takes it.
  static inline AdvertisementCallback rewardedVideoCallback_, interstitalCallback_;
  static inline std::mutex queueMutex_;
  // Appended to by provider threads and emptied on the main loop, so access needs queueMutex_.
  static inline std::vector<std::function<void()>> mainThreadEvents_;
  static inline bool isFirstAdLoaded_ = false;
  static inline bool waitingForRewardVideoCallback_ = false;
  static inline bool isBannerActive_ = false;
  static inline float bannerHeight_ = DEFAULT_BANNER_HEIGHT;
  static inline core::TweenHandle loadingSequence_;
  static inline core::TweenHandle delayTweenCase_;
  // Sole owner of the handlers. Each sits in its own allocation, so its address survives growth of
  // the vector, but clearing the vector leaves the raw pointers in advertisingActiveModules_
  // dangling unless the map is cleared too.
  static inline std::vector<std::unique_ptr<AdProviderHandler>> providers_;
  static inline std::map<AdProvider, AdProviderHandler*> advertisingActiveModules_;
  static inline float intFirstStartDelay_ = 0, intStartDelay_ = 0, intShowingDelay_ = 0;
  // Levels count from 1, so a condition comparing against the default 3 keeps levels 1 and 2 free
  // of interstitials.
  static inline int minLevel_ = 3;
  static inline int requests_ = 0;
  static inline std::string lastEvent_;
  static inline engine::Handle<engine::GameObject> executor_;
};

// Starts advertising once the consent step is over.
class MonetizationBehavior : public SDKBehavior {
 public:
  explicit MonetizationBehavior(MonetizationSettings s) : settings(std::move(s)) {}
  // Both Init functions take the settings by const reference, so this member keeps its original
  // provider choices even when the manager later disables a type in its own settings.
  void OnUserConsentReceived() override {
    Monetization::Init(settings);
    AdsManager::Init(settings);
  }
  MonetizationSettings settings;
};

}  // namespace startup
