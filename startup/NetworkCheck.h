#pragma once
// The connection probe (an HTTP HEAD that counts only a 200) and the in-game watch that stops
// the game's time behind a pop-up while the device is offline.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Http.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/KeyCapture.h"

namespace startup {

class NetworkConnection {
 public:
  static constexpr double TIMEOUT = 5.0;
  static constexpr double NO_NETWORK_WAIT = 0.5;
  explicit NetworkConnection(std::string url) : SERVER_URL(std::move(url)) {}
  // A check still running is abandoned: its request is released at once and its answer dropped.
  ~NetworkConnection() { *alive_ = false; }
  NetworkConnection(const NetworkConnection&) = delete;
  NetworkConnection& operator=(const NetworkConnection&) = delete;

  // Answers once, on the main loop.
  void CheckConnection(std::function<void(bool connected)> onConnectionChecked);

  // Whether the device has a network at all (an interface up besides loopback); tests set it.
  static bool DeviceHasNetwork();
  static inline std::optional<bool> deviceNetworkOverride;
  static int RequestsSent() { return requestsSent_; }
  static void UnloadStatic() {
    deviceNetworkOverride.reset();
    requestsSent_ = 0;
  }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

  const std::string SERVER_URL;

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<engine::HttpCall> calls_;  // declared after alive_: abandoned first
  static inline int requestsSent_ = 0;
};

// Whether the game plays without the network, and whether it may: when nothing it uses needs
// the network, a failed check goes on to the game by itself and the menu marks it offline.
class Connectivity {
 public:
  // A configuration address, a networked ad provider or the authored requirement (the Part's
  // blocking checks); false: the game is whole without the network.
  static inline bool networkRequired = true;
  static bool PlayingOffline() { return playingOffline_; }
  static void SetPlayingOffline(bool offline);
  static void UnloadStatic() {
    networkRequired = true;
    playingOffline_ = false;
  }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  static inline bool playingOffline_ = false;
};

// The menu's small "Offline" mark: shows `mark` while the game plays without the network.
class OfflineMark : public engine::Component {
 public:
  engine::GameObject* mark = nullptr;

 protected:
  void Start() override { Update(); }
  void Update() override;
};

// "[Network Check Popup]": every 5 s of real time, when the device reports no network (or
// `forceCheck`), probes; offline stops the game's time and shows the pop-up until a retry works
// or the player chooses to play offline. A game that does not need the network only marks
// itself offline instead.
class NetworkCheckPopup : public engine::Component {
 public:
  static constexpr double CHECK_INTERVAL = 5.0;
  static constexpr double MINIMUM_RETRY_TIME = 0.5;  // a failed retry's busy text stays this long
  engine::Button* retryButton = nullptr;
  engine::Button* offlineButton = nullptr;  // play on without the network; the watch ends
  engine::GameObject* textObject = nullptr;
  engine::GameObject* loadingObject = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::KeyCapture* keys = nullptr;  // on while shown: the keys are the pop-up's alone (Enter retries)
  static inline bool forceCheck = false;

  static NetworkCheckPopup* Build(const std::string& probeUrl);
  void Init(const std::string& probeUrl);
  void OnRetryButtonClicked();
  void OnPlayOfflineClicked();
  bool IsWatching() const { return networkConnection_ != nullptr; }
  bool IsShown() const { return canvas && canvas->enabled(); }
  bool IsLoading() const { return isLoading_; }
  static NetworkCheckPopup* Instance() { return instance_.Get(); }
  static void UnloadStatic() { forceCheck = false; }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 protected:
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  enum class Watch { Waiting, Probing, Offline };
  void Show(bool shown);
  void ShowIdleText();
  // The time scale the game goes on with once the pop-up is gone.
  float ResumedTimeScale() const;
  Watch watch_ = Watch::Waiting;
  double nextCheckAt_ = 0;
  float savedTimeScale_ = 1;
  bool isLoading_ = false;
  std::unique_ptr<NetworkConnection> networkConnection_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  static inline engine::Handle<NetworkCheckPopup> instance_;
};

}  // namespace startup
