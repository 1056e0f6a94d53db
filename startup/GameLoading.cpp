/*
 * Drives start-up as a state machine stepped once per frame by the controller's Update: bootstrap,
 * connection check, remote config, modules, queued tasks, game scene, then hiding the screen. The
 * connection and config callbacks act only while the stage that started them is still current.
 * Progress and errors are pushed to the screen object, whose two buttons call back into the
 * controller and count only in the failed stage. A retry goes back to the connection check, not to
 * the step that failed. At the end the controller destroys itself, while the screen fades out and
 * destroys itself separately.
 */
#include "startup/GameLoading.h"

#include <cmath>

#include "core/tween/Tween.h"
#include "core/tween/UITweenCases.h"
#include "engine/input/Keys.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetInput.h"
#include "startup/Initializer.h"
#include "startup/NetworkCheck.h"
#include "startup/RemoteConfigHandler.h"
#include "engine/ui/WidgetKit.h"

namespace startup {

using engine::Color;
using engine::GameObject;
using engine::Log;

// Tasks

void LoadingTask::Activate() {
  // Set before the hook runs, because a task may complete inside it; the Tasks stage reads the
  // flag so that a task still running is not activated again next frame.
  isActive_ = true;
  OnTaskActivated();
}

// The first call wins: a later call neither changes the status nor notifies again. Status and
// finished flag are set before the listeners run, so a listener that looks at the task sees its
// final state.
void LoadingTask::CompleteTask(CompleteStatus status) {
  if (isFinished_) return;
  status_ = status;
  isFinished_ = true;
  // Iterates over a copy, so a listener may add to or clear OnTaskCompleted without invalidating
  // the loop.
  auto listeners = OnTaskCompleted;
  for (auto& l : listeners)
    if (l) l(status);
}

// Skips in both cases; the flag only selects the log line. Completion happens inside Activate, so
// the task costs the sequence a single frame.
void UMPLoadingTask::OnTaskActivated() {
  Log::Info(isUMPEnabled ? "[Loading]: UMP SDK is missing, skipping task." : "[Loading]: UMP is disabled, skipping task.");
  CompleteTask(CompleteStatus::Skipped);
}

void ATTLoadingTask::OnTaskActivated() {
  Log::Info(isATTEnabled ? "[Loading] ATT package has not been imported. Skipping task."
                         : "[Loading]: ATT is disabled, skipping task.");
  CompleteTask(CompleteStatus::Skipped);
}

// The screen

LoadingGraphics* LoadingGraphics::Build() {
  // The error buttons share space with the bar: the bar covers y -190 to -130 and Retry -285 to
  // -155. That is why the bar is hidden whenever Retry is shown.
  auto* root = GameObject::Create("[LOADING SCREEN]");
  engine::UIRect::Of(root)->Stretch();
  root->Add<engine::Canvas>()->sortingOrder = 800;  // over the game scene as it wakes
  root->Add<engine::CanvasFit>();
  root->Add<engine::HitReceiver>();
  auto* g = root->Add<LoadingGraphics>();
  g->fader = root->Add<engine::WidgetGroup>();

  auto* bg = engine::Panel("Background", root, Color::FromRGBA8(18, 14, 32), false);
  engine::UIRect::Of(bg)->Stretch();  // takes every tap while loading
  g->backgroundImage = bg->Get<engine::Image>();
  auto* title = engine::Label(root, "Brewpop", 170);
  title->color = Color::FromRGBA8(255, 230, 150);
  engine::Place(&title->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 240}, {0, 300});

  auto* bar = engine::Panel("Loading Bar", root, Color::FromRGBA8(50, 40, 80));
  engine::Place(bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 60}, {0, -160});
  g->loadingbarObject = bar;
  // Square: a filled image crops its picture, so rounded ends would stretch into points.
  auto* fill = engine::Panel("Fill", bar, Color::FromRGBA8(255, 190, 80), false);
  engine::UIRect::Of(fill)->Stretch(8, 8, 8, 8);
  g->loadingImage = fill->Get<engine::Image>();
  g->loadingImage->type = engine::Image::Type::Filled;
  g->loadingImage->fillMethod = engine::Image::FillMethod::Horizontal;
  // The picture is cropped to this share of its width, 0 to 1; SetLoadingState moves it.
  g->loadingImage->fillAmount = 0;
  g->loadingImage->hitTarget = false;
  g->loadingPercentageText = engine::Label(bar, "0%", 40);
  g->loadingPercentageText->color = Color::White();

  g->loadingMessageText = engine::Label(root, engine::Tr("Loading.."), 56);
  engine::Place(&g->loadingMessageText->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-80, 100}, {0, -60});

  // The button callbacks hold a handle instead of the raw pointer, so a tap that arrives after the
  // screen is gone does nothing.
  engine::Handle<LoadingGraphics> self(g);
  g->retryButton = engine::MakeButton(root, engine::Tr("Retry"), Color::FromRGBA8(255, 190, 80), [self] {
    if (self && self->loadingController_) self->loadingController_->RetryConnection();
  }, {460, 130});
  engine::Place(&g->retryButton->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {460, 130}, {0, -220});
  g->offlineButton = engine::MakeButton(root, engine::Tr("Play offline"), Color::FromRGBA8(180, 170, 220), [self] {
    if (self && self->loadingController_) self->loadingController_->PlayOffline();
  }, {460, 130});
  engine::Place(&g->offlineButton->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {460, 130}, {0, -380});
  return g;
}

// Must run before the buttons can work, since they reach the controller through the pointer stored
// here. It also puts the screen into its progress look, with both error buttons hidden.
void LoadingGraphics::Init(GameLoading* controller) {
  loadingController_ = controller;
  if (!gameObject().parent()) engine::Runtime::Get().scenes().KeepAcrossScenes(&gameObject());
  if (retryButton) retryButton->gameObject().SetActive(false);
  if (offlineButton) offlineButton->gameObject().SetActive(false);
  if (loadingbarObject) loadingbarObject->SetActive(true);
  SetLoadingState(0, engine::N_("Loading.."));
}

// Takes progress from 0 to 1 and an untranslated message, which is translated here. The percentage
// is rounded: 0.55 fills just over half the bar and reads 55%.
void LoadingGraphics::SetLoadingState(float state, const std::string& message) {
  if (loadingImage) loadingImage->fillAmount = state;
  if (loadingPercentageText) loadingPercentageText->text = std::to_string(static_cast<int>(std::lround(state * 100))) + "%";
  if (loadingMessageText) loadingMessageText->text = engine::Tr(message);
}

void LoadingGraphics::ShowErrorMessage(const std::string& message, bool offerOffline) {
  if (loadingbarObject) loadingbarObject->SetActive(false);
  if (retryButton) retryButton->gameObject().SetActive(true);
  if (offlineButton) offlineButton->gameObject().SetActive(offerOffline);
  if (loadingMessageText) loadingMessageText->text = engine::Tr(message);
}

void LoadingGraphics::HideErrorMessage() {
  if (loadingbarObject) loadingbarObject->SetActive(true);
  if (retryButton) retryButton->gameObject().SetActive(false);
  if (offlineButton) offlineButton->gameObject().SetActive(false);
  if (loadingMessageText) loadingMessageText->text = engine::Tr("Loading..");
}

// Without a fader or a tween instance there is nothing to animate, so the screen is destroyed at
// once. The handle covers the screen being destroyed by something else during the 0.6 second fade.
void LoadingGraphics::OnLoadingFinished() {
  engine::Handle<GameObject> self(&gameObject());
  auto gone = [self] {
    if (self) engine::Destroy(self.Get());
  };
  core::TweenHandle fade = fader && core::Tween::instance() ? core::DOFade(fader, 0, 0.6f, 0, true) : nullptr;
  if (fade) {
    fade->OnComplete(gone);
  } else {
    gone();
  }
}

// The controller

GameLoading::~GameLoading() { *alive_ = false; }

// Null is ignored. Tasks run in the order added, and each pointer must stay valid until its task
// has finished.
void GameLoading::AddTask(LoadingTask* task) {
  if (task) loadingTasks_.push_back(task);
}

void GameLoading::Start() {
  gameLoading_ = this;
  if (!gameObject().parent()) engine::Runtime::Get().scenes().KeepAcrossScenes(&gameObject());
  if (loadingGraphics) loadingGraphics->Init(this);
  stage_ = Stage::Bootstrap;
  frames_ = 0;
}

void GameLoading::SetState(float state, const std::string& message) {
  // Scene loading calls this every frame with the same text, so a message is recorded only when it
  // differs from the last one. Fail records every time, so repeated failures each leave an entry.
  if (shown_.empty() || shown_.back() != message) shown_.push_back(message);
  if (loadingGraphics) loadingGraphics->SetLoadingState(state, message);
}

void GameLoading::Fail(const std::string& message, bool offerOffline) {
  Log::Info("[Loading]: " + message);
  shown_.push_back(message);
  if (loadingGraphics) loadingGraphics->ShowErrorMessage(message, offerOffline);
  stage_ = Stage::Failed;
  probe_.reset();
}

// Only sets the stage; the check itself starts in Update. The error view is hidden first because
// that also resets the message, which SetState then replaces.
void GameLoading::BeginMain() {
  if (loadingGraphics) loadingGraphics->HideErrorMessage();
  SetState(0, engine::N_("Checking connection.."));
  stage_ = Stage::Check;
}

void GameLoading::RetryConnection() {
  if (stage_ != Stage::Failed) return;  // a running sequence goes on
  BeginMain();
}

void GameLoading::PlayOffline() {
  if (stage_ != Stage::Failed) return;
  // The player chose to play without the connection: the game's watch must not stop them either.
  if (ProjectInitSettings* s = initializer ? initializer->initSettings.get() : nullptr)
    if (auto* watch = s->GetModule<NetworkCheckInitModule>()) watch->probeUrl.clear();
  GoOffline();
}

// Turning the check off is what ends the loop: BeginMain returns to the Check stage, which now
// passes straight on to Config instead of probing and failing again.
void GameLoading::GoOffline() {
  checkNetworkConnection = false;
  Connectivity::SetPlayingOffline(true);
  if (remoteConfigHandler) remoteConfigHandler->Offline();  // offline sends nothing at all
  BeginMain();
}

void GameLoading::Update() {
  double now = engine::Time::realTime();
  switch (stage_) {
    case Stage::Bootstrap:
      // One frame, then the end of the next, before registering.
      if (++frames_ < 2) return;
      if (initializer) initializer->Init();
      BeginMain();
      [[fallthrough]];
    case Stage::Check:
      if (checkNetworkConnection && !probeUrl.empty()) {
        // The stage is set before the probe starts because the callback drops any answer that
        // arrives in another stage.
        stage_ = Stage::Checking;
        checkStartedAt_ = now;
        checkFailed_ = false;
        probe_ = std::make_unique<NetworkConnection>(probeUrl);
        // The callback may outlive this controller. It shares the flag that the destructor clears
        // and tests it before touching any member.
        std::shared_ptr<bool> alive = alive_;
        probe_->CheckConnection([this, alive](bool connected) {
          if (!*alive || stage_ != Stage::Checking) return;
          probe_.reset();
          if (connected) {
            // Success moves on at once; only a failure is held back for the minimum display time.
            stage_ = Stage::Config;
          } else {
            checkFailed_ = true;  // shown by Update once the check has been in view long enough
          }
        });
        return;
      }
      stage_ = Stage::Config;
      [[fallthrough]];
    case Stage::Config:
      if (remoteConfigHandler) {
        SetState(0.1f, engine::N_("Loading Data.."));
        stage_ = Stage::Configuring;
        std::shared_ptr<bool> alive = alive_;
        remoteConfigHandler->LoadConfig([this, alive](bool loaded) {
          if (!*alive || stage_ != Stage::Configuring) return;
          if (loaded) {
            stage_ = Stage::Modules;
          } else {
            // Only Retry is offered here, and it repeats the connection check before loading the
            // config again.
            Fail(engine::N_("Failed to load data"), false);
          }
        });
        return;
      }
      SetState(0.1f, engine::N_("Loading.."));
      stage_ = Stage::Modules;
      return;
    case Stage::Checking:
      // A refused connection answers within a frame; the tap on retry must still show.
      if (checkFailed_ && now >= checkStartedAt_ + MINIMUM_CHECK_TIME) {
        checkFailed_ = false;
        if (Connectivity::networkRequired) {
          Fail(engine::N_("Connection error"), true);
          return;
        }
        // Nothing the game uses needs the network: the error is said, then the game goes on.
        SetState(0, engine::N_("Connection error"));
        offlineAt_ = now + OFFLINE_NOTICE_TIME;
        stage_ = Stage::OfflineNotice;
      }
      return;
    case Stage::OfflineNotice:
      if (now >= offlineAt_) GoOffline();
      return;
    case Stage::Failed:
      if (engine::Keys::Pressed(engine::Command::Confirm)) RetryConnection();  // Enter is Retry
      return;
    case Stage::Configuring:
    case Stage::Done:
      return;
    case Stage::Modules:
      if (!modulesStarted_ && initializer) {
        modulesStarted_ = true;
        initializer->InitModules();
        initializer->InitSDKs();
      }
      // Tasks start only after the modules and SDKs have been initialised.
      taskIndex_ = 0;
      stage_ = Stage::Tasks;
      return;
    case Stage::Tasks: {
      // One task at a time, at most one finished per frame. Two tasks that skip themselves take
      // two frames, and a third finds the list exhausted. There is no timeout: a task that never
      // calls CompleteTask holds loading here.
      if (taskIndex_ < loadingTasks_.size()) {
        LoadingTask* t = loadingTasks_[taskIndex_];
        if (!t->IsActive()) t->Activate();
        if (t->IsFinished()) ++taskIndex_;
        return;
      }
      stage_ = Stage::Settle;
      // The counter is shared with Bootstrap, which left it at 2; without the reset Settle would
      // not wait its extra frame.
      frames_ = 0;
      return;
    }
    case Stage::Settle:
      if (++frames_ < 2) return;
      stage_ = Stage::SceneStart;
      return;
    case Stage::SceneStart:
      // Counted from the start of the scene load, so a scene that loads quickly still keeps the
      // screen up this long.
      minimumFinishTime_ = now + MINIMUM_LOADING_TIME;
      loadingOperation_ = engine::Runtime::Get().scenes().LoadSceneAsync(gameSceneName);
      SetState(0.2f, engine::N_("Loading.."));
      loadingMessage_ = engine::N_("Loading..");
      stage_ = Stage::SceneLoading;
      return;
    case Stage::SceneLoading: {
      // A missing operation counts as done, so only the minimum time is waited for.
      bool done = !loadingOperation_ || loadingOperation_->isDone();
      if (!done || now < minimumFinishTime_) {
        float p = loadingOperation_ ? std::clamp(loadingOperation_->progress(), 0.f, 1.f) : 1.f;
        // Scene progress fills the range from 20% to 90%: half loaded gives 0.2 + 0.7 * 0.5 =
        // 0.55. The last step to 100% comes with the completed message.
        SetState(0.2f + 0.7f * p, loadingMessage_);
        return;
      }
      SetState(1, engine::N_("Completed"));
      readyWarningAt_ = now + READY_WARNING_TIME;
      stage_ = Stage::WaitReady;
      return;
    }
    case Stage::WaitReady:
      // Under manual control the wait has no limit; the error is logged once and the screen stays
      // until the ready flag is set.
      if (useManualControl && !isReadyToHide_) {
        if (!warned_ && now >= readyWarningAt_) {
          warned_ = true;
          Log::Error("[Loading]: Seems like you forget to call MarkAsReadyToHide method to finish the loading process.");
        }
        return;
      }
      // Done makes any further Update a no-op.
      stage_ = Stage::Done;
      if (loadingGraphics) loadingGraphics->OnLoadingFinished();
      engine::Destroy(&gameObject());
      return;
  }
}

// Clears the state shared between runs. A ready flag left set would let the next run skip its wait
// under manual control, and leftover tasks would be queued ahead of the new ones.
void GameLoading::UnloadStatic() {
  gameLoading_ = {};
  loadingOperation_.reset();
  isReadyToHide_ = false;
  loadingMessage_.clear();
  loadingTasks_.clear();
}

}  // namespace startup
