/*
 * Gets a configuration text from a source and hands it to RemoteConfigController. LoadConfig calls
 * the source's Init, then polls IsLoaded through a Routines step until the text is ready or
 * TIMEOUT has passed, and tells the callback which it was. The debug source is ready after a fixed
 * delay, the HTTP one when its request ends. A failed request still counts as loaded, because the
 * fallback text takes its place.
 */
#include "startup/RemoteConfigHandler.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/scene/Time.h"
#include "startup/RemoteConfig.h"
#include "startup/Routine.h"

namespace startup {

bool IsConfigurationText(const std::string& text) {
  // The last argument turns exceptions off, so a malformed text gives a discarded value instead of
  // throwing.
  auto j = nlohmann::json::parse(text, nullptr, false);
  return !j.is_discarded() && j.is_object();
}

void RemoteConfigHandler::LoadConfig(std::function<void(bool)> configLoaded) {
  Init();
  double timeout = engine::Time::realTime() + TIMEOUT;
  // The step shares this flag, so once the handler is destroyed it ends before touching `this`.
  std::shared_ptr<bool> alive = alive_;
  auto test = [this, alive, timeout, configLoaded] {
    if (!*alive) return false;
    if (IsLoaded()) {
      // The text is stored first, so the callback can already read the configuration.
      OnConfigLoaded();
      if (configLoaded) configLoaded(true);
      return false;
    }
    if (engine::Time::realTime() > timeout) {
      OnTimeout();
      if (configLoaded) configLoaded(false);
      return false;
    }
    return true;
  };
  // A source that is ready straight after Init, as the HTTP one is when offline, answers inside
  // this call and starts no routine.
  if (test()) Routines::Run(test);
}

void RemoteConfigDebugHandler::Init() {
  isLoaded = false;
  double at = engine::Time::realTime() + DELAY;
  std::shared_ptr<bool> alive = alive_;
  Routines::Run([this, alive, at] {
    if (!*alive) return false;
    if (engine::Time::realTime() < at) return true;
    isLoaded = true;
    return false;
  });
}

void RemoteConfigDebugHandler::OnConfigLoaded() { RemoteConfigController::Init(debugConfig); }

void RemoteConfigHttpHandler::Offline() {
  offline_ = true;
  call_.Abandon();
}

void RemoteConfigHttpHandler::Init() {
  isLoaded_ = false;
  if (offline_) {
    text_ = fallback_;
    isLoaded_ = true;
    return;
  }
  std::shared_ptr<bool> alive = alive_;
  // The request gets 20 * 0.75 = 15 seconds, which leaves 5 for the fallback to be taken up before
  // LoadConfig gives up.
  call_ = engine::HttpGetAsync(url_, TIMEOUT * 0.75, [this, alive](engine::HttpResult r) {
    if (!*alive) return;
    // Only a JSON object is a configuration: a captive portal's page or a cut text is none.
    bool usable = r.kind == engine::HttpResult::Kind::Success && r.status == 200 && IsConfigurationText(r.body);
    if (usable) {
      text_ = r.body;
    } else {
      std::string why = r.kind != engine::HttpResult::Kind::Success || r.status != 200
                            ? (r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error)
                            : "the answer is no configuration";
      engine::Log::Warning("[Remote Config] Cannot use " + engine::Log::Outside(url_) + " (" + engine::Log::Outside(why) +
                           "); using the built-in configuration.");
      text_ = fallback_;
    }
    isLoaded_ = true;
  });
}

void RemoteConfigHttpHandler::OnConfigLoaded() { RemoteConfigController::Init(text_); }

void RemoteConfigHttpHandler::OnTimeout() {
  engine::Log::Warning("[Remote Config] " + engine::Log::Outside(url_) + " did not answer in time.");
}

}  // namespace startup
