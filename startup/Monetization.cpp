/*
 * Turns ad providers and ad types into names and back, and keeps the monetization settings for the
 * process. Init stores its own copy, so a later change to the caller's settings shows only after
 * another Init.
 */
#include "startup/Monetization.h"

namespace startup {

std::string ProviderName(AdProvider p) {
  switch (p) {
    case AdProvider::Disable: return "Disable";
    case AdProvider::Dummy: return "Dummy";
    case AdProvider::AdMob: return "AdMob";
    case AdProvider::LevelPlay: return "LevelPlay";
    case AdProvider::Applovin: return "Applovin";
    case AdProvider::Local: return "Local";
  }
  // A value outside the list comes out as its number: 3, which no provider uses, gives "3".
  return std::to_string(static_cast<int>(p));
}

std::optional<AdProvider> ProviderNamed(const std::string& name) {
  // The match is exact, case included, so "admob" finds nothing.
  for (AdProvider p : {AdProvider::Disable, AdProvider::Dummy, AdProvider::AdMob, AdProvider::LevelPlay, AdProvider::Applovin,
                       AdProvider::Local})
    if (ProviderName(p) == name) return p;
  return std::nullopt;
}

std::string AdTypeName(AdType t) {
  switch (t) {
    case AdType::Banner: return "Banner";
    case AdType::Interstitial: return "Interstitial";
    case AdType::RewardedVideo: return "RewardedVideo";
  }
  return std::to_string(static_cast<int>(t));
}

void Monetization::Init(const MonetizationSettings& s) {
  settings_ = s;
  isActive_ = s.isModuleActive;
  debugMode_ = s.debugMode;
  verboseLogging_ = s.verboseLogging;
}

void Monetization::UnloadStatic() {
  isActive_ = debugMode_ = verboseLogging_ = false;
  settings_ = {};
}

}  // namespace startup
