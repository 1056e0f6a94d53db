#pragma once
// Tuning values delivered from outside the build: one text, cut into one JSON object per key.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/StaticState.h"

namespace startup {

class RemoteConfigData {
 public:
  virtual ~RemoteConfigData() = default;
  virtual std::string Key() const = 0;
  virtual bool PrettyPrint() const { return false; }
  // Sets the fields the object names; false when a member does not fit its field, with
  // `fault` naming that member and what it must be.
  virtual bool Read(const nlohmann::json& object, std::string& fault) = 0;
};

class LivesRemoteConfigData : public RemoteConfigData {
 public:
  int maxCount = 5;
  int resetTime = 1200;
  std::string currency = "Coins";
  int price = 900;
  std::string Key() const override { return "lives"; }
  bool Read(const nlohmann::json& o, std::string& fault) override;
};

class CurrencyRemoteConfigData : public RemoteConfigData {
 public:
  // A starting balance past this is refused, as the power-ups' remote counts are.
  static constexpr int MAX_BALANCE = 1'000'000;
  struct Currency {
    std::string name;
    int defaultCount = 0;
  };
  std::vector<Currency> array{{"Coins", 0}};
  std::string Key() const override { return "currencies"; }
  bool PrettyPrint() const override { return true; }
  // {"defaultCount":[{"Coins":250}, ...]}; the text's entries replace the default one.
  bool Read(const nlohmann::json& o, std::string& fault) override;
  nlohmann::ordered_json Write() const;
  const Currency* GetCurrencyOverride(const std::string& currencyName) const;
  std::vector<std::map<std::string, int>> SerializedList() const;
};

class PowerUpsRemoteConfigData : public RemoteConfigData {
 public:
  struct PowerUp {
    std::string name;
    int defaultCount = 0;
    std::string currency = "Coins";
    int price = 100;
    int purchaseCount = 1;
  };
  std::vector<PowerUp> array;
  std::string Key() const override { return "powerUps"; }
  bool PrettyPrint() const override { return true; }
  bool Read(const nlohmann::json& o, std::string& fault) override;
  // The first entry named after the power-up type, or none.
  const PowerUp* GetPowerUp(const std::string& puTypeName) const;
};

class AdsRemoteConfigData : public RemoteConfigData {
 public:
  int minLevel = 3;
  int intDelay = 30;
  int intSDelay = 40;
  int intFSDelay = 40;
  bool useBanner = true;
  bool useInterstitials = true;
  std::string Key() const override { return "ads"; }
  bool Read(const nlohmann::json& o, std::string& fault) override;
};

class RemoteConfigController {
 public:
  static void Init(const std::string& config);
  // The record of `key` read over its defaults, or none.
  template <class T>
  static std::optional<T> TryGetConfig(const std::string& key);
  // One key's object text read over the record's defaults; none with `fault` saying why.
  template <class T>
  static std::optional<T> Parse(const std::string& objectText, std::string& fault);
  // Cuts {"a": {...}, "b": {...}} into its keyed objects, counting braces outside JSON strings.
  static std::map<std::string, std::string> Cut(const std::string& text);
  static bool HasConfig() { return !configData_.empty(); }
  static void UnloadStatic() { configData_.clear(); }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  static inline std::map<std::string, std::string> configData_;
};

template <class T>
std::optional<T> RemoteConfigController::Parse(const std::string& objectText, std::string& fault) {
  T record;
  try {
    if (record.Read(nlohmann::json::parse(objectText), fault)) return record;
  } catch (const std::exception& e) {
    fault = std::string("is not JSON: ") + e.what();
  }
  return std::nullopt;
}

template <class T>
std::optional<T> RemoteConfigController::TryGetConfig(const std::string& key) {
  auto it = configData_.find(key);
  if (it == configData_.end()) return std::nullopt;
  std::string fault;
  std::optional<T> record = Parse<T>(it->second, fault);
  if (!record) {
    engine::Log::Error("[Remote Config] Failed to parse config for key '" + engine::Log::Outside(key) +
                       "'. Please check the format of the remote config data.");
    engine::Log::Error("[Remote Config] '" + engine::Log::Outside(key) + "': " + engine::Log::Outside(fault));
  }
  return record;
}

}  // namespace startup
