#pragma once
// The advertising service as the game flow calls it.
#include <functional>
#include <string>

namespace startup {

class AdsManager {
 public:
  using InterstitialCallback = std::function<void(bool shown)>;
  // Asks for an interstitial; the service decides whether one is shown.
  static void ShowInterstitial(InterstitialCallback callback, const std::string& eventName = "Default", bool force = false) {
    ++requests_;
    lastEvent_ = eventName;
    (void)force;
    if (callback) callback(false);
  }
  static int InterstitialRequests() { return requests_; }
  static const std::string& LastEvent() { return lastEvent_; }
  static void UnloadStatic() {
    requests_ = 0;
    lastEvent_.clear();
  }

 private:
  static inline int requests_ = 0;
  static inline std::string lastEvent_;
};

}  // namespace startup
