/*
 * Carries out the three start-up stages and the consent wait that follows them. The stages are
 * separate calls: Init registers the host, InitModules runs the project's modules in list order,
 * and InitSDKs queues the consent tasks on GameLoading. From then on SDKInitializer watches those
 * tasks frame by frame and tells its behaviors once they have finished. The static handle and
 * settings are shared by the process until UnloadStatic clears them.
 */
#include "startup/Initializer.h"

#include "core/ui/Overlay.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "startup/AnalyticsModules.h"
#include "startup/GameLoading.h"
#include "startup/NetworkCheck.h"
#include "startup/SystemMessage.h"

namespace startup {

void ProjectInitSettings::Init(Initializer*) {
  for (auto& m : modules)
    if (m) m->CreateComponent();
}

void ScreenSettings::CreateComponent() {
  engine::Screen::SetSleepTimeout(sleepTimeout);
  int fps = static_cast<int>(defaultFrameRate);
  if (setFrameRateAutomatically) {
    auto [num, den] = refreshRateRatio ? refreshRateRatio() : std::pair<int, int>{engine::Screen::refreshRate(), 1};
    // Whole-number division drops the fraction: 60000 over 1001 gives 59. A ratio with a zero or
    // negative part leaves defaultFrameRate in force.
    if (num > 0 && den > 0) fps = num / den;
  }
  engine::Screen::SetTargetFrameRate(fps);
}

void NetworkCheckInitModule::CreateComponent() {
  if (probeUrl.empty()) return;
  NetworkCheckPopup::Build(probeUrl);
}

void SDKInitializer::Init() {
  isCompleted_ = false;
  for (auto& b : behaviors)
    if (b) b->Init();
  for (auto& t : tasksBehaviors) {
    if (!t) continue;
    t->Init(this);
    GameLoading::AddTask(t->Task());
  }
  checking_ = true;
}

void SDKInitializer::Update() {
  if (!checking_) return;
  // One unfinished task holds everything back until a later frame; an entry without a task does
  // not. With no tasks at all, the first Update after Init goes straight on.
  for (auto& t : tasksBehaviors)
    if (t && t->Task() && !t->Task()->IsFinished()) return;
  checking_ = false;
  if (isCompleted_) return;
  isCompleted_ = true;
  for (auto& b : behaviors)
    if (b) b->OnUserConsentReceived();
}

void Initializer::Init() {
  if (initializer_) return;  // the first one serves the process
  initializer_ = this;
  initSettings_ = initSettings;
  if (systemMessage) systemMessage->Init();
  if (!gameObject().Get<core::Overlay>()) gameObject().Add<core::Overlay>();
  AnalyticsModules::InitAll();
  if (!gameObject().parent()) engine::Runtime::Get().scenes().KeepAcrossScenes(&gameObject());
}

void Initializer::InitModules() {
  if (initSettings) initSettings->Init(this);
  if (globalMusicSource) globalMusicSource->Activate();  // after the audio module: it plays at the saved music volume
}

void Initializer::InitSDKs() {
  if (sdkInitializer) sdkInitializer->Init();
}

engine::Transform* Initializer::HostPlacement() {
  return initializer_ ? &initializer_->gameObject().transform() : nullptr;
}

void Initializer::UnloadStatic() {
  initializer_ = {};
  initSettings_.reset();
}

}  // namespace startup
