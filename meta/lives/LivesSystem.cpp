/*
 * Runs a count of lives that grows back one per period, and a timed infinite mode. Init rebuilds
 * the state from the save and credits the lives due while the game was closed; after that two
 * routines step the countdowns. Changes are written to one shared status, which UpdateStatus
 * publishes to the listeners and the save object copies when it is flushed. Init has to come
 * first: without a status the calls that change lives return at once.
 */
#include "meta/lives/LivesSystem.h"

#include <algorithm>
#include <cstdio>

#include "core/save/SaveController.h"
#include "core/time/LocalClock.h"
#include "core/tween/Routine.h"
#include "engine/platform/Log.h"

namespace meta {

using core::LocalClock;
using core::TimeSpan;

namespace {
int64_t Now() { return LocalClock::UtcNowTicks(); }
int64_t ClampTicks(int64_t t) { return std::clamp<int64_t>(t, 0, LocalClock::kMaxTicks); }
}  // namespace

// LivesSave

void LivesSave::Flush() {
  if (!status_) return;
  LivesCount = status_->LivesCount();
  InfiniteLives = status_->InfiniteMode();
  InfiniteLivesDateBinary = LocalClock::ToFileStamp(ClampTicks(status_->InfiniteModeDate()));
  // With no countdown running, a full period from now is stored, so the next Init does not find an
  // old date and hand out lives for it.
  int64_t next = status_->NewLifeTimerEnabled() ? status_->NewLifeDate() : Now() + LivesSystem::OneLifeSpan().ticks;
  NewLifeDateBinary = LocalClock::ToFileStamp(ClampTicks(next));
}

void LivesSave::Write(core::OrderedJson& out) const {
  out["LivesCount"] = LivesCount;
  out["MaxLivesCount"] = MaxLivesCount;
  out["LifeLocked"] = LifeLocked;
  out["NewLifeDateBinary"] = NewLifeDateBinary;
  out["InfiniteLives"] = InfiniteLives;
  out["InfiniteLivesDateBinary"] = InfiniteLivesDateBinary;
}

void LivesSave::Read(const nlohmann::json& in, std::vector<std::string>& faults) {
  core::ReadMember(in, "LivesCount", LivesCount, faults);
  core::ReadMember(in, "MaxLivesCount", MaxLivesCount, faults);
  core::ReadMember(in, "LifeLocked", LifeLocked, faults);
  core::ReadMember(in, "NewLifeDateBinary", NewLifeDateBinary, faults);
  core::ReadMember(in, "InfiniteLives", InfiniteLives, faults);
  core::ReadMember(in, "InfiniteLivesDateBinary", InfiniteLivesDateBinary, faults);
}

void LivesSave::CheckRanges(std::vector<std::string>& faults) {
  // -1 marks a value never set; a maximum of 0 would keep lives from ever coming back.
  if (MaxLivesCount != -1 && MaxLivesCount < 1) {
    faults.push_back("MaxLivesCount " + std::to_string(MaxLivesCount) + " is below 1; the default maximum applies");
    MaxLivesCount = -1;
  }
  // The unset mark must survive: clamped to 1, it would keep Init from choosing the default
  // maximum.
  if (MaxLivesCount != -1) core::ClampMember(MaxLivesCount, 1, MAX_LIVES_LIMIT, "MaxLivesCount", faults);
  if (LivesCount != -1) core::ClampMember(LivesCount, 0, LIVES_LIMIT, "LivesCount", faults);
  int64_t longest = Now() + LONGEST_INFINITE_SECONDS * TimeSpan::TicksPerSecond;
  if (InfiniteLives && LocalClock::UtcOf(InfiniteLivesDateBinary) > longest) {
    faults.push_back("InfiniteLivesDateBinary " + std::to_string(InfiniteLivesDateBinary) + " ends more than " +
                     std::to_string(LONGEST_INFINITE_SECONDS / 86400) + " days from now; it ends then now");
    InfiniteLivesDateBinary = LocalClock::ToFileStamp(longest);
  }
}

// LivesSystem

void LivesSystem::RequestSave() { core::SaveController::MarkAsSaveIsRequired(); }

void LivesSystem::UpdateStatus() {
  if (!status_ || !status_->RequireUpdate()) return;
  // Cleared before the listeners run, so a write made by one of them marks the status again for
  // the next publication.
  status_->MarkAsUpdated();
  statusChanged_.Invoke(*status_);
}

void LivesSystem::Init(const LivesData* livesData) {
  // Only the pointer is kept, so the data has to live until UnloadStatic.
  data_ = livesData;
  remoteConfigData_ = startup::RemoteConfigController::TryGetConfig<startup::LivesRemoteConfigData>("lives");
  int builtIn = livesData->oneLifeRestorationDuration > 0 ? livesData->oneLifeRestorationDuration : LivesData{}.oneLifeRestorationDuration;
  int periodSeconds = builtIn;
  if (remoteConfigData_) {
    // A period of 0 or less would hand out a life every moment.
    if (remoteConfigData_->resetTime > 0) periodSeconds = remoteConfigData_->resetTime;
    else
      engine::Log::Warning("[Lives]: the remote resetTime of " + std::to_string(remoteConfigData_->resetTime) +
                           " s cannot be used; the built-in period of " + std::to_string(builtIn) + " s applies");
  }
  oneLifeSpan_ = TimeSpan::FromSeconds(periodSeconds);
  status_ = std::make_unique<LivesStatus>();
  save_ = core::SaveController::GetSaveObject<LivesSave>("Lives");
  if (!save_) return;
  // From here Flush copies the count and the dates from the status. The maximum and the lock are
  // not part of it and are written straight to the save.
  save_->Link(status_.get());

  // The maximum is chosen once and then saved, so a later remote value no longer changes it,
  // unlike the period above, which is read at each Init. A remote count of 0 or 101 is refused.
  if (save_->MaxLivesCount == -1) {
    int builtInMax = livesData->maxLivesCount > 0 ? livesData->maxLivesCount : LivesData{}.maxLivesCount;
    int remoteMax = remoteConfigData_ ? remoteConfigData_->maxCount : builtInMax;
    if (remoteMax < 1 || remoteMax > LivesSave::MAX_LIVES_LIMIT) {
      engine::Log::Warning("[Lives]: the remote maxCount of " + std::to_string(remoteMax) + " cannot be used; " +
                           std::to_string(builtInMax) + " applies");
      remoteMax = builtInMax;
    }
    save_->MaxLivesCount = remoteMax;
  }
  maxLivesCount_ = save_->MaxLivesCount;
  if (save_->LivesCount == -1) {
    save_->LivesCount = maxLivesCount_;
    save_->LifeLocked = false;
  }
  // The life is lost at the next start instead: 3 saved lives become 2, and 0 stays 0.
  if (save_->LifeLocked) {  // the app ended during a level
    save_->LivesCount = std::max(0, save_->LivesCount - 1);
    save_->LifeLocked = false;
  }
  SetLives(save_->LivesCount);

  int64_t now = Now();
  // A clock that reads earlier than at the last save was set back while the game was closed:
  // the countdowns resume with what was left of them then, no more.
  int64_t lastExit = core::SaveController::LastExitTime();
  int64_t savedAt = lastExit ? LocalClock::UtcOf(lastExit) : 0;
  bool setBack = savedAt > 0 && now < savedAt;
  // With the clock set back, a date keeps its distance from the last save: saved at 12:00 with a
  // life due at 12:10, and now 11:00, the life is due at 11:10.
  auto resume = [&](int64_t date) { return setBack ? now + std::max<int64_t>(0, date - savedAt) : date; };
  if (save_->InfiniteLives) {
    int64_t end = resume(LocalClock::UtcOf(save_->InfiniteLivesDateBinary));
    if (end > now) EnableInfiniteMode(static_cast<double>(end - now) / TimeSpan::TicksPerSecond);
    else status_->SetInfiniteModeState(false);
  }
  // No life countdown is started here: InfiniteStep fills the lives when the mode runs out, and
  // DisableInfiniteMode starts the countdown through UpdateNewLife if lives are missing.
  if (status_->InfiniteMode()) {
    UpdateStatus();
    return;
  }
  if (Lives() < maxLivesCount_) {
    int64_t span = oneLifeSpan_.ticks;
    // Never more than one period to wait, whatever the clock did.
    int64_t due = std::min(resume(LocalClock::UtcOf(save_->NewLifeDateBinary)), now + span);
    // Zero or more once a life has fallen due. With a period of 1200 s and a date 3000 s ago, one
    // life is due for the date itself and 3000 / 1200 = 2 for the periods since, 3 in all; 600 s
    // of the next period have passed, so 600 s remain.
    int64_t elapsed = now - due;
    if (elapsed < 0) {
      status_->SetNewLifeDate(due);
    } else {
      SetLives(std::clamp(Lives() + 1, 0, maxLivesCount_));
      if (Lives() >= maxLivesCount_) {
        UpdateStatus();
        return;
      }
      int64_t n = elapsed / span;
      if (n >= 1) {
        SetLives(static_cast<int>(std::clamp<int64_t>(Lives() + n, 0, maxLivesCount_)));
        if (Lives() >= maxLivesCount_) {
          UpdateStatus();
          return;
        }
      }
      status_->SetNewLifeDate(now + (span - elapsed % span));
    }
    status_->SetNewLifeTimerState(true);
    StartNewLifeRoutine();
  }
  UpdateStatus();
}

void LivesSystem::StartNewLifeRoutine() {
  lastNewLifeLeft_ = -1;
  newLifeRoutine_ = core::Routine::Start(NewLifeStep, 0.25f, true);
}

void LivesSystem::StartInfiniteRoutine() {
  lastInfiniteLeft_ = -1;
  infiniteRoutine_ = core::Routine::Start(InfiniteStep, 0.25f, false);
}

// One step of the life countdown; false ends the routine. After a due life is added the loop goes
// round again, so the new remaining time is published in the same step.
bool LivesSystem::NewLifeStep() {
  if (!status_) return false;
  while (Lives() < maxLivesCount_) {
    int64_t now = Now();
    int64_t left = status_->NewLifeDate() - now;
    // The remaining time only shrinks; when it grew the clock was set back: keep what was left.
    if (lastNewLifeLeft_ >= 0 && left > lastNewLifeLeft_ + TimeSpan::TicksPerSecond) {
      // If 600 s were left and the clock goes back an hour, 4200 s seem to remain: 600 s are kept
      // and the date moves to match. Growth of up to a second is let through.
      left = lastNewLifeLeft_;
      status_->SetNewLifeDate(now + left);
    }
    status_->SetNewLifeTime({left});
    if (left >= 0) {
      lastNewLifeLeft_ = left;
      UpdateStatus();
      RequestSave();
      return true;
    }
    SetLives(Lives() + 1);
    if (Lives() >= maxLivesCount_) break;
    status_->SetNewLifeDate(now + oneLifeSpan_.ticks);
    // The new period is longer than the last remainder; without this reset the check above would
    // take it for a clock set back and cut it short.
    lastNewLifeLeft_ = -1;
    UpdateStatus();
  }
  status_->SetNewLifeTimerState(false);
  UpdateStatus();
  RequestSave();
  newLifeRoutine_.reset();
  return false;
}

// Steps the infinite mode as NewLifeStep does the life countdown. Its end fills the lives up to
// the maximum; a count already above that, as AddLife with overrideMax can give, is kept.
bool LivesSystem::InfiniteStep() {
  if (!status_) return false;
  int64_t now = Now();
  int64_t left = status_->InfiniteModeDate() - now;
  if (lastInfiniteLeft_ >= 0 && left > lastInfiniteLeft_ + TimeSpan::TicksPerSecond) {
    left = lastInfiniteLeft_;
    status_->SetInfiniteModeDate(now + left);
  }
  if (left > 0) {
    lastInfiniteLeft_ = left;
    status_->SetInfiniteModeTime({left});
    UpdateStatus();
    RequestSave();
    return true;
  }
  status_->SetInfiniteModeState(false);
  if (Lives() < maxLivesCount_) SetLives(maxLivesCount_);
  UpdateStatus();
  RequestSave();
  infiniteRoutine_.reset();
  return false;
}

// Brings the countdown in line with the count: stopped at the maximum, started with a full period
// when lives go missing, and left on its date when it already runs. Losing a second life with 300
// s left still brings the next one in 300 s.
void LivesSystem::UpdateNewLife() {
  if (!status_->InfiniteMode()) {
    if (Lives() >= maxLivesCount_) {
      core::Routine::Stop(newLifeRoutine_);
      status_->SetNewLifeTimerState(false);
    } else if (!core::TweenExtensions::ExistsAndActive(newLifeRoutine_)) {
      status_->SetNewLifeDate(Now() + oneLifeSpan_.ticks);
      status_->SetNewLifeTimerState(true);
      StartNewLifeRoutine();
    } else {
      status_->SetNewLifeTimerState(true);  // a countdown that ran through infinite mode shows again
    }
  }
  RequestSave();
  UpdateStatus();
}

// A negative amount takes lives away, down to 0 at the lowest. With overrideMax, adding 1 at 5 of
// 5 gives 6.
void LivesSystem::AddLife(int amount, bool overrideMax) {
  if (!status_) return;
  int lives = Lives() + amount;
  if (!overrideMax && lives > maxLivesCount_) lives = maxLivesCount_;
  SetLives(std::max(0, lives));
  RequestSave();
  UpdateNewLife();
}

void LivesSystem::TakeLife(int amount) {
  if (!status_ || status_->InfiniteMode()) return;
  SetLives(std::max(0, Lives() - amount));
  RequestSave();
  UpdateNewLife();
}

void LivesSystem::RefillLifes() {
  if (!status_) return;
  SetLives(maxLivesCount_);
  RequestSave();
  UpdateNewLife();
}

// The lock is saved, so that Init can take the life if the game ends before UnlockLife.
void LivesSystem::LockLife() {
  if (!save_) return;
  save_->LifeLocked = true;
  RequestSave();
}

void LivesSystem::UnlockLife(bool decrease) {
  // Without a lock nothing is taken, so a second unlock costs no second life.
  if (!save_ || !save_->LifeLocked) return;
  save_->LifeLocked = false;
  RequestSave();
  if (decrease) TakeLife(1);
}

void LivesSystem::OverrideMaxLivesCount(int livesCount, bool refillCurrentLives) {
  if (!save_) return;
  livesCount = std::clamp(livesCount, 1, LivesSave::MAX_LIVES_LIMIT);
  save_->MaxLivesCount = livesCount;
  maxLivesCount_ = livesCount;
  if (refillCurrentLives) SetLives(livesCount);
  status_->RequestUpdate();
  // A higher maximum at full lives starts the countdown, and the new maximum reaches the save.
  UpdateNewLife();
}

// Adds to the time left when the mode already runs: 1800 s left and 3600 s more give 5400 s, with
// the total capped at LONGEST_INFINITE_SECONDS.
void LivesSystem::EnableInfiniteMode(double seconds) {
  if (!status_) return;
  seconds = seconds > 0 ? std::min(seconds, static_cast<double>(LivesSave::LONGEST_INFINITE_SECONDS)) : 0;
  if (status_->InfiniteMode()) {
    TimeSpan total = std::min(status_->InfiniteModeTime() + TimeSpan::FromSeconds(seconds),
                              TimeSpan::FromSeconds(static_cast<double>(LivesSave::LONGEST_INFINITE_SECONDS)));
    status_->SetInfiniteModeTime(total);
    status_->SetInfiniteModeDate(Now() + total.ticks);
    // The time left has just grown on purpose; without this, InfiniteStep would cut it back to the
    // old remainder.
    lastInfiniteLeft_ = -1;
  } else {
    status_->SetInfiniteModeTime(TimeSpan::FromSeconds(seconds));
    status_->SetInfiniteModeState(true);
    status_->SetInfiniteModeDate(Now() + TimeSpan::FromSeconds(seconds).ticks);
    status_->SetNewLifeTimerState(false);
    StartInfiniteRoutine();
  }
  UpdateStatus();
}

void LivesSystem::DisableInfiniteMode() {
  if (!status_ || !status_->InfiniteMode()) return;
  status_->SetInfiniteModeState(false);
  core::Routine::Stop(infiniteRoutine_);
  UpdateNewLife();
}

// Shows days only from a full day on: 90061 s gives "1d 01:01:01", 3661 s "01:01:01" and 59 s
// "00:59".
std::string LivesSystem::GetFormatedTime(TimeSpan span) {
  char buf[40];
  int64_t days = std::llabs(span.ticks) / TimeSpan::TicksPerSecond / 86400;
  if (days >= 1)
    std::snprintf(buf, sizeof buf, "%lldd %02d:%02d:%02d", static_cast<long long>(days), span.Hours(), span.Minutes(),
                  span.Seconds());
  else if (span.Hours() >= 1) std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", span.Hours(), span.Minutes(), span.Seconds());
  else std::snprintf(buf, sizeof buf, "%02d:%02d", span.Minutes(), span.Seconds());
  return buf;
}

int LivesSystem::OnStatusChanged(std::function<void(LivesStatus&)> listener) {
  return statusChanged_.Subscribe(std::move(listener));
}

void LivesSystem::Unsubscribe(int id) {
  statusChanged_.Unsubscribe(id);
}

void LivesSystem::UnloadStatic() {
  // The routines stop before the status they write to is released.
  core::Routine::Stop(newLifeRoutine_);
  core::Routine::Stop(infiniteRoutine_);
  save_ = nullptr;
  status_.reset();
  maxLivesCount_ = 0;
  oneLifeSpan_ = {};
  remoteConfigData_.reset();
  data_ = nullptr;
  lastNewLifeLeft_ = lastInfiniteLeft_ = -1;
  statusChanged_.Clear();
}

void LivesSystemInitModule::CreateComponent() {
  if (!livesData) {
    engine::Log::Error("LivesData is not assigned in Project Init Settings");
    return;
  }
  LivesSystem::Init(livesData);
}

}  // namespace meta
