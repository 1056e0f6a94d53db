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
#include "engine/ui/Button.h"
#include "startup/Initializer.h"

namespace startup {

enum class AdProvider : int32_t { Disable = 0, Dummy = 1, AdMob = 2, LevelPlay = 4, Applovin = 5 };
enum class AdType : int32_t { Banner = 0, Interstitial = 1, RewardedVideo = 2 };
enum class BannerPosition : int32_t { Bottom = 0, Top = 1 };

std::string ProviderName(AdProvider p);
std::string AdTypeName(AdType t);

using AdvertisementCallback = std::function<void(bool result)>;

struct AdDummyContainer {
  BannerPosition bannerPosition = BannerPosition::Bottom;
};

struct AdsSettings {
  AdProvider bannerType = AdProvider::Dummy;
  AdProvider interstitialType = AdProvider::Dummy;
  AdProvider rewardedVideoType = AdProvider::Dummy;
  bool loadAdsOnStart = true;
  float interstitialFirstStartDelay = 40;
  float interstitialStartDelay = 40;
  float interstitialShowingDelay = 30;
  float loadingAdDuration = 0;
  std::string loadingMessage = "Loading ad..";
  AdDummyContainer dummyContainer;
  void DisableBanner() { bannerType = AdProvider::Disable; }
  void DisableInterstitial() { interstitialType = AdProvider::Disable; }
};

struct MonetizationSettings {
  AdsSettings adsSettings;
  bool isModuleActive = true;
  bool verboseLogging = false;
  bool debugMode = false;
  std::vector<std::string> testDevices;
  std::string privacyLink;
  std::string termsOfUseLink;
};

class Monetization {
 public:
  static void Init(const MonetizationSettings& settings);
  static bool IsActive() { return isActive_; }
  static bool DebugMode() { return debugMode_; }
  static bool VerboseLogging() { return verboseLogging_; }
  static const MonetizationSettings& Settings() { return settings_; }
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  static inline bool isActive_ = false, debugMode_ = false, verboseLogging_ = false;
  static inline MonetizationSettings settings_;
};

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
  static float BannerHeight() { return isBannerActive_ ? bannerHeight_ : 0; }

  // Called by providers, from any thread.
  static void OnProviderInitialized(AdProvider provider);
  static void OnProviderAdLoaded(AdProvider provider, AdType adType);
  static void OnProviderAdDisplayed(AdProvider provider, AdType adType);
  static void OnProviderAdClosed(AdProvider provider, AdType adType);
  static void ExecuteInterstitialCallback(bool result);
  static void ExecuteRewardVideoCallback(bool result);
  static void CallEventInMainThread(std::function<void()> fn);
  // The per-frame executor: runs the queued results in arrival order.
  static void DrainMainThreadEvents();

  using ProviderEvent = std::function<void(AdProvider)>;
  using AdEvent = std::function<void(AdProvider, AdType)>;
  static inline std::vector<ProviderEvent> AdProviderInitialized;
  static inline std::vector<AdEvent> AdLoaded, AdDisplayed, AdClosed;

  static AdsSettings* Settings() { return settings_; }
  static AdProviderHandler* Provider(AdProvider p);
  static AdDummyHandler* Dummy();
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
  static inline std::unique_ptr<MonetizationSettings> monetization_;
  static inline AdsSettings* settings_ = nullptr;  // inside monetization_; the service may disable types
  static inline double lastInterstitialTime_ = 0;
  static inline AdvertisementCallback rewardedVideoCallback_, interstitalCallback_;
  static inline std::mutex queueMutex_;
  static inline std::vector<std::function<void()>> mainThreadEvents_;
  static inline bool isFirstAdLoaded_ = false;
  static inline bool waitingForRewardVideoCallback_ = false;
  static inline bool isBannerActive_ = false;
  static inline float bannerHeight_ = DEFAULT_BANNER_HEIGHT;
  static inline core::TweenHandle loadingSequence_;
  static inline core::TweenHandle delayTweenCase_;
  static inline std::vector<std::unique_ptr<AdProviderHandler>> providers_;
  static inline std::map<AdProvider, AdProviderHandler*> advertisingActiveModules_;
  static inline float intFirstStartDelay_ = 0, intStartDelay_ = 0, intShowingDelay_ = 0;
  static inline int minLevel_ = 3;
  static inline int requests_ = 0;
  static inline std::string lastEvent_;
  static inline engine::Handle<engine::GameObject> executor_;
};

// Starts advertising once the consent step is over.
class MonetizationBehavior : public SDKBehavior {
 public:
  explicit MonetizationBehavior(MonetizationSettings s) : settings(std::move(s)) {}
  void OnUserConsentReceived() override {
    Monetization::Init(settings);
    AdsManager::Init(settings);
  }
  MonetizationSettings settings;
};

}  // namespace startup
