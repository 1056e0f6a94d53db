#pragma once
// The start of the game: the connection check, the configuration, the modules and consent
// tasks, then the game scene loaded behind a progress screen shown for at least two seconds.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/StaticState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "startup/Initializer.h"
#include "startup/NetworkCheck.h"
#include "startup/RemoteConfigHandler.h"

namespace startup {

class Initializer;

enum class CompleteStatus : int32_t { Skipped = 0, Completed = 1, Failed = 2 };

// A step the loading sequence waits for. A subclass starts its work in OnTaskActivated and must
// call CompleteTask, at once or later, whatever the outcome.
class LoadingTask {
 public:
  virtual ~LoadingTask() = default;
  bool IsActive() const { return isActive_; }
  bool IsFinished() const { return isFinished_; }
  CompleteStatus Status() const { return status_; }
  std::vector<std::function<void(CompleteStatus)>> OnTaskCompleted;
  void Activate();
  void CompleteTask(CompleteStatus status);

 protected:
  virtual void OnTaskActivated() = 0;

 private:
  bool isActive_ = false, isFinished_ = false;
  // Reads as Skipped until the task completes, so check IsFinished() before relying on it.
  CompleteStatus status_ = CompleteStatus::Skipped;
};

class GameLoading;

class LoadingGraphics : public engine::Component {
 public:
  engine::Image* backgroundImage = nullptr;
  engine::Image* loadingImage = nullptr;  // the bar, filled 0..1
  engine::Text* loadingMessageText = nullptr;
  engine::Text* loadingPercentageText = nullptr;
  engine::GameObject* loadingbarObject = nullptr;
  engine::Button* retryButton = nullptr;
  engine::Button* offlineButton = nullptr;  // play without the connection
  engine::WidgetGroup* fader = nullptr;

  // The screen "[LOADING SCREEN]" on its own canvas.
  static LoadingGraphics* Build();
  void Init(GameLoading* loadingController);
  void SetLoadingState(float state, const std::string& message);
  void ShowErrorMessage(const std::string& message, bool offerOffline);
  void HideErrorMessage();
  void OnLoadingFinished();

 private:
  // A handle, because the controller is destroyed while the screen may still be fading out.
  engine::Handle<GameLoading> loadingController_;
};

class GameLoading : public engine::Component {
 public:
  static constexpr double MINIMUM_LOADING_TIME = 2.0;
  // A failed check stays in view at least this long, so a retry reads as answered.
  static constexpr double MINIMUM_CHECK_TIME = 0.5;
  // A game whole without the network shows the failed check this long, then goes on offline.
  static constexpr double OFFLINE_NOTICE_TIME = 1.5;
  // Seconds after the scene has loaded before the missing ready call is logged.
  static constexpr double READY_WARNING_TIME = 10.0;

  Initializer* initializer = nullptr;
  LoadingGraphics* loadingGraphics = nullptr;
  // When false, the screen hides as soon as the load completes and the ready flag is not
  // consulted.
  bool useManualControl = false;
  bool checkNetworkConnection = true;
  // Empty means no connection check, even with checkNetworkConnection set.
  std::string probeUrl;
  // May be null; the configuration stage is then passed over.
  std::unique_ptr<RemoteConfigHandler> remoteConfigHandler;
  std::string gameSceneName = "Game";

  static void AddTask(LoadingTask* task);
  static void MarkAsReadyToHide() { isReadyToHide_ = true; }
  static bool IsReadyToHide() { return isReadyToHide_; }
  static void SetLoadingMessage(const std::string& message) { loadingMessage_ = message; }
  static GameLoading* Instance() { return gameLoading_.Get(); }
  static const std::shared_ptr<engine::SceneLoad>& LoadingOperation() { return loadingOperation_; }
  void RetryConnection();
  // Goes on without the connection (nothing in the game needs it to be played).
  void PlayOffline();
  bool IsRunning() const { return stage_ != Stage::Failed; }
  // The error the sequence stopped on, or empty.
  std::string Failure() const { return stage_ == Stage::Failed && !shown_.empty() ? shown_.back() : ""; }
  // The messages shown, in order, for the tests and the log.
  const std::vector<std::string>& Shown() const { return shown_; }
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

  ~GameLoading() override;

 protected:
  void Start() override;
  void Update() override;

 private:
  friend class LoadingGraphics;
  enum class Stage { Bootstrap, Check, Checking, OfflineNotice, Config, Configuring, Modules, Tasks, Settle, SceneStart, SceneLoading,
                     WaitReady, Done, Failed };
  void BeginMain();
  void GoOffline();
  void Fail(const std::string& message, bool offerOffline);
  void SetState(float state, const std::string& message);
  Stage stage_ = Stage::Bootstrap;
  int frames_ = 0;
  size_t taskIndex_ = 0;
  double minimumFinishTime_ = 0, readyWarningAt_ = 0, checkStartedAt_ = 0, offlineAt_ = 0;
  bool warned_ = false, modulesStarted_ = false, checkFailed_ = false;
  std::unique_ptr<NetworkConnection> probe_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<std::string> shown_;

  static inline engine::Handle<GameLoading> gameLoading_;
  static inline std::shared_ptr<engine::SceneLoad> loadingOperation_;
  static inline bool isReadyToHide_ = false;
  static inline std::string loadingMessage_;
  static inline std::vector<LoadingTask*> loadingTasks_;
};

// The consent steps of this game: neither consent kit exists here, so both skip.
class UMPLoadingTask : public LoadingTask {
 public:
  bool isUMPEnabled = false;

 protected:
  void OnTaskActivated() override;
};

class ATTLoadingTask : public LoadingTask {
 public:
  bool isATTEnabled = false;

 protected:
  void OnTaskActivated() override;
};

// Holds its task by value, so the pointer from Task() is valid only as long as this behaviour.
// SDKInitializer keeps the behaviour through a shared pointer while GameLoading holds the plain
// one.
class UMPTaskBehavior : public ISDKTaskBehavior {
 public:
  UMPLoadingTask task;
  LoadingTask* Task() override { return &task; }
  void Init(SDKInitializer*) override {}
};

class ATTTaskBehavior : public ISDKTaskBehavior {
 public:
  ATTLoadingTask task;
  LoadingTask* Task() override { return &task; }
  void Init(SDKInitializer*) override {}
};

// Consent-tracking data; the skipped steps leave the defaults.
struct ConsentData {
  enum class AuthorizationTrackingStatus : int32_t { NOT_DETERMINED = 0, RESTRICTED = 1, DENIED = 2, AUTHORIZED = 3 };
  static inline bool IsConsentGiven = false;
  static inline AuthorizationTrackingStatus ATTStatus = AuthorizationTrackingStatus::NOT_DETERMINED;
};

}  // namespace startup
