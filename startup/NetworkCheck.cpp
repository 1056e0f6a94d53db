/*
 * Finds out whether the game is online and holds it still while it must not go on. A
 * NetworkConnection answers each check through a callback, after a short wait when no interface is
 * up and otherwise after a HEAD request. The pop-up owns one and moves from Waiting through
 * Probing to Offline; hiding its canvas is what lets Update return to Waiting and start time
 * again. Callbacks can outlive their object, so they test a shared flag that the object clears
 * when it goes. The waits count real time because the time scale is zero behind the pop-up.
 */
#include "startup/NetworkCheck.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "engine/platform/Http.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetInput.h"
#include "startup/Routine.h"
#include "ui/UIController.h"
#include "engine/ui/WidgetKit.h"

namespace startup {

bool NetworkConnection::DeviceHasNetwork() {
  if (deviceNetworkOverride) return *deviceNetworkOverride;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return true;  // unknown: let the probe decide
  bool up = false;
  // An entry needs an address as well as both flags, and the first one that qualifies ends the
  // search. The list is freed only after the loop, since the entries belong to it.
  for (ifaddrs* a = list; a && !up; a = a->ifa_next)
    up = a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
  freeifaddrs(list);
  return up;
}

void NetworkConnection::CheckConnection(std::function<void(bool)> done) {
  // The callbacks hold their own share of the flag, so it can still be read after this object is
  // destroyed.
  std::shared_ptr<bool> alive = alive_;
  if (!DeviceHasNetwork()) {
    engine::Log::Info("[Network Check]: the device reports no network");
    double until = engine::Time::realTime() + NO_NETWORK_WAIT;
    // The routine runs again as long as it returns true. Waiting here keeps the answer from
    // arriving inside the CheckConnection call itself, so callers can finish setting their state
    // first.
    Routines::Run([alive, until, done] {
      if (!*alive) return false;
      if (engine::Time::realTime() < until) return true;
      if (done) done(false);
      return false;
    });
    return;
  }
  ++requestsSent_;
  // Finished calls are cleared out here so the list does not grow with each check. Pending ones
  // must stay, because letting go of a call abandons its request.
  std::erase_if(calls_, [](const engine::HttpCall& c) { return !c.Pending(); });
  calls_.push_back(engine::HttpHeadAsync(SERVER_URL, TIMEOUT, [alive, done, url = SERVER_URL](engine::HttpResult r) {
    if (!*alive || !done) return;
    // A completed request is not enough: a 204 counts as no connection too.
    bool connected = r.kind == engine::HttpResult::Kind::Success && r.status == 200;
    if (!connected)
      engine::Log::Info("[Network Check]: no connection to " + engine::Log::Outside(url) + ": " +
                        engine::Log::Outside(r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error));
    done(connected);
  }));
}

void Connectivity::SetPlayingOffline(bool offline) {
  if (offline != playingOffline_) engine::Log::Info(offline ? "[Network Check]: playing offline" : "[Network Check]: back online");
  playingOffline_ = offline;
}

void OfflineMark::Update() {
  if (mark && mark->activeSelf() != Connectivity::PlayingOffline()) mark->SetActive(Connectivity::PlayingOffline());
}

// The pop-up

NetworkCheckPopup* NetworkCheckPopup::Build(const std::string& probeUrl) {
  using engine::Color;
  auto* root = engine::GameObject::Create("[Network Check Popup]");
  engine::UIRect::Of(root)->Stretch();
  auto* c = root->Add<engine::Canvas>();
  c->sortingOrder = 950;  // over the pages and the ad screens, under the system messages
  root->Add<engine::CanvasFit>();
  root->Add<engine::HitReceiver>();
  auto* popup = root->Add<NetworkCheckPopup>();
  auto* dim = engine::Panel("Dim", root, Color{0, 0, 0, 0.6f}, false);
  engine::UIRect::Of(dim)->Stretch();  // the game below takes no taps
  auto* card = engine::Panel("Card", root, Color::FromRGBA8(26, 20, 44, 240));
  engine::Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {820, 600});
  auto* title = engine::Label(card, engine::Tr("No connection"), 76);
  engine::Place(&title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, -50});
  title->color = Color::FromRGBA8(255, 230, 150);
  auto* text = engine::Label(card, engine::Tr("Check your internet connection and try again."), 46);
  text->wrap = true;
  engine::Place(&text->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-100, 160}, {0, 40});
  popup->textObject = &text->gameObject();
  auto* busy = engine::Label(card, engine::Tr("Checking connection.."), 46);
  // Sits in the same place as the text above it, so only one of the two may be active;
  // ShowIdleText and the retry swap them.
  engine::Place(&busy->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-100, 160}, {0, 40});
  popup->loadingObject = &busy->gameObject();
  // The buttons keep a handle and test it at each click instead of relying on the raw pointer.
  engine::Handle<NetworkCheckPopup> self(popup);
  popup->retryButton = engine::MakeButton(card, engine::Tr("Retry"), Color::FromRGBA8(255, 190, 80), [self] {
    if (self) self->OnRetryButtonClicked();
  }, {340, 120});
  engine::Place(&popup->retryButton->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {340, 120}, {-185, 60});
  popup->offlineButton = engine::MakeButton(card, engine::Tr("Play offline"), Color::FromRGBA8(180, 170, 220), [self] {
    if (self) self->OnPlayOfflineClicked();
  }, {340, 120});
  engine::Place(&popup->offlineButton->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {340, 120}, {185, 60});
  popup->canvas = c;
  popup->keys = root->Add<engine::KeyCapture>();
  popup->keys->confirm = popup->retryButton;
  popup->Init(probeUrl);
  return popup;
}

void NetworkCheckPopup::Init(const std::string& probeUrl) {
  instance_ = this;
  if (canvas) canvas->SetEnabled(false);
  if (keys) keys->SetEnabled(false);
  if (!gameObject().parent()) engine::Runtime::Get().scenes().KeepAcrossScenes(&gameObject());
  ShowIdleText();
  networkConnection_ = std::make_unique<NetworkConnection>(probeUrl);
  watch_ = Watch::Waiting;
  nextCheckAt_ = engine::Time::realTime() + CHECK_INTERVAL;
}

void NetworkCheckPopup::ShowIdleText() {
  if (textObject) textObject->SetActive(true);
  if (loadingObject) loadingObject->SetActive(false);
}

void NetworkCheckPopup::Show(bool shown) {
  if (canvas) canvas->SetEnabled(shown);
  if (keys) keys->SetEnabled(shown);  // the game below takes no keys either
}

float NetworkCheckPopup::ResumedTimeScale() const {
  // A pause page opened or closed behind the pop-up decides: the game stays still under one.
  if (ui::UIController* c = ui::UIController::Instance()) return c->usePausePopups && ui::UIController::IsPausePopupOpened() ? 0.f : 1.f;
  // Used only when there is no UIController. With one, the saved scale is not read: a game slowed
  // to 0.5 before the pop-up goes on at 1.
  return savedTimeScale_;
}

void NetworkCheckPopup::LateUpdate() {
  // After a button hides the canvas, watch_ stays Offline until the next Update, so the canvas is
  // tested too; time is not stopped again for a pop-up already gone.
  if (watch_ != Watch::Offline || !IsShown()) return;
  // A pause page closing behind the pop-up hands the time back: the game still stands.
  if (engine::Time::timeScale() != 0) engine::Time::SetTimeScale(0);
}

void NetworkCheckPopup::Update() {
  double now = engine::Time::realTime();
  switch (watch_) {
    case Watch::Waiting: {
      if (now < nextCheckAt_ || !networkConnection_) return;
      // Moved on before the device is asked, so the interfaces are listed once per interval and
      // not on every frame.
      nextCheckAt_ = now + CHECK_INTERVAL;
      if (NetworkConnection::DeviceHasNetwork() && !forceCheck) return;  // no request while the device has one
      watch_ = Watch::Probing;
      std::shared_ptr<bool> alive = alive_;
      networkConnection_->CheckConnection([this, alive](bool connected) {
        if (!*alive) return;
        if (connected || !Connectivity::networkRequired) {
          // A game whole without the network plays on; the menu's mark says how it stands.
          Connectivity::SetPlayingOffline(!connected);
          watch_ = Watch::Waiting;
          // The interval counts from the answer: a probe begun at 5 s and answered at 8 s puts the
          // next check at 13 s, not 10 s.
          nextCheckAt_ = engine::Time::realTime() + CHECK_INTERVAL;
          return;
        }
        // Must be read before the scale is set to zero, or the zero would be what is saved.
        savedTimeScale_ = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);  // the game stands still
        Show(true);
        watch_ = Watch::Offline;
      });
      return;
    }
    case Watch::Probing:
      return;
    // The buttons only hide the canvas; the time scale is handed back here, on the next Update,
    // whichever of them was used.
    case Watch::Offline:
      if (IsShown()) return;
      engine::Time::SetTimeScale(ResumedTimeScale());
      watch_ = Watch::Waiting;
      nextCheckAt_ = now + CHECK_INTERVAL;
      return;
  }
}

void NetworkCheckPopup::OnRetryButtonClicked() {
  if (isLoading_ || !networkConnection_) return;  // the button played its sound
  isLoading_ = true;
  if (textObject) textObject->SetActive(false);
  if (loadingObject) loadingObject->SetActive(true);
  std::shared_ptr<bool> alive = alive_;
  // Counted from the tap, not from the answer: a failure after 0.2 s keeps the busy text 0.3 s
  // longer, while one after 2 s adds no further wait. Success closes the pop-up at once.
  double inViewUntil = engine::Time::realTime() + MINIMUM_RETRY_TIME;
  networkConnection_->CheckConnection([this, alive, inViewUntil](bool connected) {
    if (!*alive || !isLoading_) return;  // playing offline ended the retry
    if (connected) {
      Show(false);
      ShowIdleText();  // the next time the pop-up comes, nothing runs yet
      isLoading_ = false;
      return;
    }
    // A refusal answers within a frame; the busy text stays long enough for the tap to show.
    Routines::Run([this, alive, inViewUntil] {
      if (!*alive || !isLoading_) return false;
      if (engine::Time::realTime() < inViewUntil) return true;
      ShowIdleText();
      isLoading_ = false;
      return false;
    });
  });
}

void NetworkCheckPopup::OnPlayOfflineClicked() {
  if (!IsShown()) return;
  // Nothing in the game needs the network: the watch ends here, a running retry is dropped.
  networkConnection_.reset();
  // Clearing this also stops a routine still holding the busy text, which would otherwise end a
  // retry that is no longer running.
  isLoading_ = false;
  ShowIdleText();
  Connectivity::SetPlayingOffline(true);
  Show(false);  // the watch gives the game its time back
}

// Clearing the flag turns pending callbacks and routines into no-ops before the members they use
// are gone. If the pop-up goes while it holds the game, the time scale is restored here, as no
// later Update will do it.
void NetworkCheckPopup::OnDestroy() {
  *alive_ = false;
  if (watch_ == Watch::Offline) engine::Time::SetTimeScale(ResumedTimeScale());
}

}  // namespace startup
