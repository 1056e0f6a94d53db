/*
 * Reads the startup settings from a JSON content file and checks them strictly. Load starts from
 * the defaults, overwrites a field only when its key is present, and throws a ContentError naming
 * file and field at the first bad value. The records under debugConfig go through the parser used
 * for remote configuration and are kept as text. NeedsNetwork then tells from the loaded settings
 * whether the game depends on a connection.
 */
#include "app/StartupSettings.h"

#include "core/util/Content.h"
#include "core/util/Curve.h"
#include "engine/platform/Links.h"
#include "startup/RemoteConfig.h"

namespace app {

bool StartupSettings::IsWebAddress(const std::string& url) {
  // Well formed as a whole, not only by its start: a space, a line end or a stray quote would
  // reach the request and the log as they are.
  return engine::Links::IsSafeWebLink(url);
}

// Returns an empty string when the record is good, otherwise the end of a sentence that Load puts
// after the field's name.
std::string StartupSettings::RecordFault(const std::string& key, const nlohmann::json& value) {
  if (!value.is_object()) return "must be an object";
  // Turned back into text because the remote configuration's parser takes text; `why` receives its
  // reason on failure.
  std::string text = value.dump(), why;
  bool ok = false;
  if (key == "lives") ok = startup::RemoteConfigController::Parse<startup::LivesRemoteConfigData>(text, why).has_value();
  else if (key == "powerUps") ok = startup::RemoteConfigController::Parse<startup::PowerUpsRemoteConfigData>(text, why).has_value();
  else if (key == "currencies") ok = startup::RemoteConfigController::Parse<startup::CurrencyRemoteConfigData>(text, why).has_value();
  else if (key == "ads") ok = startup::RemoteConfigController::Parse<startup::AdsRemoteConfigData>(text, why).has_value();
  else return "is no record of the game (lives, powerUps, currencies, ads)";
  return ok ? "" : "does not fit its record: " + why;
}

bool StartupSettings::NeedsNetwork(const std::string& configUrlInUse) const {
  // Lists the providers that need no network, so one added to the enum later counts as outside
  // until it is named here.
  auto outside = [](startup::AdProvider p) {
    return p != startup::AdProvider::Disable && p != startup::AdProvider::Dummy && p != startup::AdProvider::Local;
  };
  // The address comes in as an argument, and the configUrl member is not consulted, so the caller
  // must pass the one really in use.
  return requireConnection || !configUrlInUse.empty() || outside(ads.bannerType) || outside(ads.interstitialType) ||
         outside(ads.rewardedVideoType);
}

StartupSettings StartupSettings::Load(const std::string& relativePath) {
  nlohmann::json j = core::Content::LoadJson(relativePath);
  std::string file = core::Content::Path(relativePath);
  // Always throws, so the code after each check may rely on the checked type.
  auto fault = [&](const std::string& field, const std::string& what) {
    throw core::ContentError(file + ": field '" + field + "': " + what);
  };
  if (!j.is_object()) fault("(root)", "must be an object");
  StartupSettings s;
  auto url = [&](const char* name, std::string& out) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!it->is_string()) fault(name, "must be a string");
    out = it->get<std::string>();
    // An empty address is accepted and means none; any other text must pass IsWebAddress.
    if (!out.empty() && !IsWebAddress(out)) fault(name, "must be an http or https address");
  };
  auto flag = [&](const char* name, bool& out) {
    auto it = j.find(name);
    if (it == j.end()) return;
    // No conversion is made: 0, 1 or "true" in quotes is a fault.
    if (!it->is_boolean()) fault(name, "must be true or false");
    out = it->get<bool>();
  };
  url("probeUrl", s.probeUrl);
  url("configUrl", s.configUrl);
  flag("checkNetworkConnection", s.checkNetworkConnection);
  flag("useManualControl", s.useManualControl);
  flag("forceNetworkCheck", s.forceNetworkCheck);
  flag("requireConnection", s.requireConnection);
  if (auto it = j.find("ads"); it != j.end()) {
    if (!it->is_object()) fault("ads", "must be an object");
    auto provider = [&](const char* name, startup::AdProvider& out) {
      auto p = it->find(name);
      if (p == it->end()) return;
      // A value that is not a string and a name that is unknown both end as nullopt and share one
      // message.
      std::optional<startup::AdProvider> v = p->is_string() ? startup::ProviderNamed(p->get<std::string>()) : std::nullopt;
      if (!v) fault(std::string("ads.") + name, "must name a provider such as Disable, Dummy or Local");
      out = *v;
    };
    provider("bannerType", s.ads.bannerType);
    provider("interstitialType", s.ads.interstitialType);
    provider("rewardedVideoType", s.ads.rewardedVideoType);
  }
  if (auto it = j.find("debugConfig"); it != j.end()) {
    if (!it->is_object()) fault("debugConfig", "must be an object");
    // Stored before its records are checked, which does no harm: `s` is local, and a fault below
    // throws it away.
    s.debugConfig = it->dump();
    // The authored text must read as the game reads a delivered one, or a typo silently keeps the defaults.
    for (auto& [key, value] : it->items()) {
      // A bad "lives" record is reported as field 'debugConfig.lives', followed by the parser's
      // reason. A key that is none of the four records is refused as well.
      std::string field = "debugConfig." + key, why = RecordFault(key, value);
      if (!why.empty()) fault(field, why);
    }
  }
  return s;
}

}  // namespace app
