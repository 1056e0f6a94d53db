#pragma once
// What the advertising service is told: which provider serves each ad type, the pacing, and the
// monetization switches copied once at start-up.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Language.h"
#include "engine/scene/StaticState.h"

namespace startup {

// Local: the game's own rewarded break, which needs no network.
enum class AdProvider : int32_t { Disable = 0, Dummy = 1, AdMob = 2, LevelPlay = 4, Applovin = 5, Local = 6 };
enum class AdType : int32_t { Banner = 0, Interstitial = 1, RewardedVideo = 2 };
enum class BannerPosition : int32_t { Bottom = 0, Top = 1 };

std::string ProviderName(AdProvider p);
// The provider of that name (as ProviderName writes it), or none.
std::optional<AdProvider> ProviderNamed(const std::string& name);
std::string AdTypeName(AdType t);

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
  std::string loadingMessage = engine::N_("Loading ad..");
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

}  // namespace startup
