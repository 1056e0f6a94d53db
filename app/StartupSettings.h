#pragma once
// How the game starts: the probe and configuration addresses and the loading screen's switches.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "startup/Monetization.h"

namespace app {

struct StartupSettings {
  std::string probeUrl;   // HEAD target of the connection check; empty: no check
  std::string configUrl;  // GET source of the configuration; empty: the authored text
  bool checkNetworkConnection = true;
  bool useManualControl = true;
  bool forceNetworkCheck = false;
  bool requireConnection = false;  // the game cannot be played without the network: a failed check blocks  // the in-game watch probes even while the device reports a network
  std::string debugConfig;  // the authored configuration text
  // Which provider serves each ad type ("ads": {"bannerType": "Disable", ...}); the dummy's test
  // screens unless the file says otherwise.
  startup::AdsSettings ads;

  // Throws core::ContentError naming the file and field.
  static StartupSettings Load(const std::string& relativePath = "settings/startup.json");
  // Why an authored record of the configuration text does not read as the game reads it; empty when it does.
  static std::string RecordFault(const std::string& key, const nlohmann::json& value);
  // Whether playing needs the network: the authored requirement, a configuration address or an
  // ad provider that is an outside network.
  bool NeedsNetwork(const std::string& configUrlInUse) const;
  // http and https addresses only.
  static bool IsWebAddress(const std::string& url);
};

}  // namespace app
