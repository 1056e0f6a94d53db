#pragma once
// Lives: a count up to a maximum that refills one per period on the local clock, a life locked
// while a level is played, and time-limited infinite lives.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/save/SaveObject.h"
#include "core/time/TimeSpan.h"
#include "core/tween/TweenCase.h"
#include "core/util/Event.h"
#include "engine/platform/Language.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/StaticState.h"
#include "startup/InitModule.h"
#include "startup/RemoteConfig.h"

namespace meta {

struct LivesData {
  // Init falls back to the defaults of the two numbers here when the configuration holds 0 or
  // less.
  int maxLivesCount = 5;
  int oneLifeRestorationDuration = 1200;  // seconds
  std::shared_ptr<engine::Sprite> rewardPreviewSprite;
  using Builder = std::function<engine::GameObject*(engine::GameObject*)>;
  Builder rewardPreviewTemplate, rewardMaxLivesPreviewTemplate, rewardInfiniteModePreviewTemplate;
};

// The published state: every write marks it for the next publication.
class LivesStatus {
 public:
  int LivesCount() const { return livesCount_; }
  bool InfiniteMode() const { return infiniteMode_; }
  // Has a meaning while InfiniteMode is true; the time left is this date minus now.
  int64_t InfiniteModeDate() const { return infiniteModeDate_; }  // UTC ticks
  // The time left as of the last step or call, not a live reading; EnableInfiniteMode adds to it
  // when it extends the mode.
  core::TimeSpan InfiniteModeTime() const { return infiniteModeTime_; }
  bool NewLifeTimerEnabled() const { return newLifeTimerEnabled_; }
  int64_t NewLifeDate() const { return newLifeDate_; }  // UTC ticks
  core::TimeSpan NewLifeTime() const { return newLifeTime_; }
  bool RequireUpdate() const { return requireUpdate_; }

  // The setters mark the status even when the value is unchanged, so a write of the same value is
  // still published.
  void SetLives(int v) { livesCount_ = v, requireUpdate_ = true; }
  void SetInfiniteModeState(bool v) { infiniteMode_ = v, requireUpdate_ = true; }
  void SetInfiniteModeDate(int64_t v) { infiniteModeDate_ = v, requireUpdate_ = true; }
  void SetInfiniteModeTime(core::TimeSpan v) { infiniteModeTime_ = v, requireUpdate_ = true; }
  void SetNewLifeTimerState(bool v) { newLifeTimerEnabled_ = v, requireUpdate_ = true; }
  void SetNewLifeDate(int64_t v) { newLifeDate_ = v, requireUpdate_ = true; }
  void SetNewLifeTime(core::TimeSpan v) { newLifeTime_ = v, requireUpdate_ = true; }
  // For changes outside this class, such as a new maximum, that listeners should still hear of.
  void RequestUpdate() { requireUpdate_ = true; }
  void MarkAsUpdated() { requireUpdate_ = false; }

 private:
  int livesCount_ = 0;
  bool infiniteMode_ = false;
  int64_t infiniteModeDate_ = 0;
  core::TimeSpan infiniteModeTime_;
  bool newLifeTimerEnabled_ = false;
  int64_t newLifeDate_ = 0;
  core::TimeSpan newLifeTime_;
  bool requireUpdate_ = false;
};

// Save object "Lives". Dates are 64-bit stamps: 100-ns ticks since 0001-01-01 UTC with the UTC
// mark; stamps of older saves carry the local mark over local ticks and are read as local times.
class LivesSave : public core::ISaveObject {
 public:
  int LivesCount = -1;
  int MaxLivesCount = -1;
  // Set by LockLife and cleared by UnlockLife. If it is still set at load, Init takes one life for
  // it.
  bool LifeLocked = false;
  int64_t NewLifeDateBinary = 0;
  bool InfiniteLives = false;
  int64_t InfiniteLivesDateBinary = 0;

  // Counts and maxima that no game writes: brought back into range.
  static constexpr int MAX_LIVES_LIMIT = 100, LIVES_LIMIT = 1000;
  // The most infinite lives that rewards can stack up: a saved end further away is no real one.
  static constexpr int64_t LONGEST_INFINITE_SECONDS = 30 * 24 * 3600;

  void Link(LivesStatus* status) { status_ = status; }
  void Flush() override;
  void Write(core::OrderedJson& out) const override;
  void Read(const nlohmann::json& in, std::vector<std::string>& faults) override;
  void CheckRanges(std::vector<std::string>& faults) override;

 private:
  LivesStatus* status_ = nullptr;
};

class LivesSystem {
 public:
  static constexpr const char* TEXT_FULL = engine::N_("FULL!");
  static constexpr const char* TEXT_TIMESPAN_FORMAT = "{0:mm\\:ss}";
  static constexpr const char* TEXT_LONG_TIMESPAN_FORMAT = "{0:hh\\:mm\\:ss}";

  static void Init(const LivesData* livesData);
  static bool IsInitialized() { return save_ != nullptr; }
  static int Lives() { return status_ ? status_->LivesCount() : 0; }
  static int MaxLivesCount() { return maxLivesCount_; }
  static bool InfiniteMode() { return status_ && status_->InfiniteMode(); }
  static LivesStatus* Status() { return status_.get(); }
  static core::TimeSpan OneLifeSpan() { return oneLifeSpan_; }
  static const std::optional<startup::LivesRemoteConfigData>& RemoteConfigData() { return remoteConfigData_; }
  static const LivesData* Data() { return data_; }
  // Before Init both sides are 0, so this answers true.
  static bool IsFull() { return Lives() >= maxLivesCount_; }
  static bool IsLocked() { return save_ && save_->LifeLocked; }

  static void AddLife(int amount = 1, bool overrideMax = false);
  static void TakeLife(int amount = 1);
  static void RefillLifes();
  static void LockLife();
  static void UnlockLife(bool decrease);
  static void OverrideMaxLivesCount(int livesCount, bool refillCurrentLives);
  // Adds the seconds to the time left when the mode is already on.
  static void EnableInfiniteMode(double seconds);
  static void DisableInfiniteMode();
  static std::string GetFormatedTime(core::TimeSpan span);

  // Returns the id that Unsubscribe takes; UnloadStatic drops the listeners that are left.
  static int OnStatusChanged(std::function<void(LivesStatus&)> listener);
  static void Unsubscribe(int id);
  static void UnloadStatic();
  // Its initialiser registers UnloadStatic with StaticState; the bool itself says nothing about
  // the lives.
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  static void UpdateStatus();
  static void UpdateNewLife();
  static void RequestSave();
  static void StartNewLifeRoutine();
  static void StartInfiniteRoutine();
  static bool NewLifeStep();
  static bool InfiniteStep();
  // Has no null check, so callers test status_ first.
  static void SetLives(int lives) { status_->SetLives(lives); }

  static inline LivesSave* save_ = nullptr;
  static inline std::unique_ptr<LivesStatus> status_;
  // A copy of the save's maximum, changed together with it in OverrideMaxLivesCount.
  static inline int maxLivesCount_ = 0;
  static inline core::TimeSpan oneLifeSpan_;
  static inline std::optional<startup::LivesRemoteConfigData> remoteConfigData_;
  static inline const LivesData* data_ = nullptr;
  static inline core::TweenHandle infiniteRoutine_, newLifeRoutine_;
  // What the countdowns showed at their last step: a clock set back must not stretch them.
  static inline int64_t lastNewLifeLeft_ = -1, lastInfiniteLeft_ = -1;
  static inline core::Event<LivesStatus&> statusChanged_;
};

class LivesSystemInitModule : public startup::InitModule {
 public:
  // Must be set before CreateComponent; null logs an error and skips Init.
  const LivesData* livesData = nullptr;
  std::string ModuleName() const override { return "Lives System"; }
  void CreateComponent() override;
};

}  // namespace meta
