/*
 * Defines the event types, the payload structs and the static controller that connects reporters
 * to listeners. Listeners share one signature and receive each event, so they select by type and
 * cast the payload to its concrete struct.
 */
#pragma once
// The business-event bus: game code reports, analytics modules listen.
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "engine/scene/StaticState.h"

namespace startup {

enum class AnalyticsEventType : int32_t {
  CurrencySource = 10,
  CurrencySink = 11,
  IAPClicked = 20,
  IAPPurchased = 21,
  IAPFailed = 22,
  IAPFirstPurchase = 23,
  AdFreePeriodExpired = 25,
  RVClicked = 26,
  InterstitialDisplayed = 27,
};

class IAnalyticsEventData {
 public:
  // Makes the payloads polymorphic, which the dynamic_cast checks in the analytics modules depend
  // on.
  virtual ~IAnalyticsEventData() = default;
};

struct AnalyticsCurrencyData : IAnalyticsEventData {
  // For a CurrencySink event this holds the name of the sink; the event type tells the two apart.
  std::string Source;
  std::map<int32_t, int> CurrenciesDelta;  // currency type -> amount
};
struct AnalyticsRVData : IAnalyticsEventData {
  std::string Source;
};
struct AnalyticsIntData : IAnalyticsEventData {
  std::string Source;
};
struct AnalyticsLevelData : IAnalyticsEventData {
  std::string Status;
  int LevelID = 0;
};

class AnalyticsController {
 public:
  using Listener = std::function<void(AnalyticsEventType, const IAnalyticsEventData&)>;
  // The payload is borrowed for the duration of the call, so a listener that needs it later must
  // copy it.
  static void TrackEvent(AnalyticsEventType type, const IAnalyticsEventData& data);
  static void OnCurrencySource(const std::string& source, const std::map<int32_t, int>& currenciesDelta);
  static void OnCurrencySink(const std::string& sink, const std::map<int32_t, int>& currenciesDelta);
  static void OnRVClicked(const std::string& source);
  static void OnInterstitialDisplayed(const std::string& source);
  static int Subscribe(Listener l);
  static void Unsubscribe(int id);
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  static inline std::vector<std::pair<int, Listener>> eventFired_;
  static inline int nextId_ = 1;
};

}  // namespace startup
