/*
 * Routes bus events to per-type handlers and implements a module that appends them to a file as
 * JSON lines. Attach connects a module to the bus; events arriving before Init are copied and
 * queued, and Init replays them in order.
 */
#include "startup/AnalyticsModules.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace startup {

BaseAnalyticsModule::~BaseAnalyticsModule() {
  // Zero means Attach never ran. The subscribed lambda holds this, so the subscription must not
  // outlive the module.
  if (subscription_) AnalyticsController::Unsubscribe(subscription_);
}

void BaseAnalyticsModule::Attach() {
  // The table is filled before subscribing so that the first event already finds its handler. It
  // comes from the derived class, so Attach belongs after construction.
  handlers_ = GetHandlers();
  subscription_ = AnalyticsController::Subscribe(
      [this](AnalyticsEventType type, const IAnalyticsEventData& data) { OnEventFired(type, data); });
  engine::Log::Info("[Analytics]: " + TypeName() + " created.");
}

void BaseAnalyticsModule::OnEventFired(AnalyticsEventType type, const IAnalyticsEventData& data) {
  auto it = handlers_.find(type);
  if (it == handlers_.end()) return;
  if (isInitialized_) {
    it->second(data);
    return;
  }
  // The payload lives only for the report: keep a copy of its line, made now.
  auto copy = [&]() -> std::shared_ptr<IAnalyticsEventData> {
    if (auto* c = dynamic_cast<const AnalyticsCurrencyData*>(&data)) return std::make_shared<AnalyticsCurrencyData>(*c);
    if (auto* r = dynamic_cast<const AnalyticsRVData*>(&data)) return std::make_shared<AnalyticsRVData>(*r);
    if (auto* i = dynamic_cast<const AnalyticsIntData*>(&data)) return std::make_shared<AnalyticsIntData>(*i);
    if (auto* l = dynamic_cast<const AnalyticsLevelData*>(&data)) return std::make_shared<AnalyticsLevelData>(*l);
    return nullptr;
  }();
  // A payload type absent from the casts above is dropped before Init but delivered after it, so a
  // new payload struct needs a line there.
  if (!copy) return;
  eventsBeforeInitialization_.push_back([h = it->second, copy] { h(*copy); });
}

void BaseAnalyticsModule::Init() {
  if (isInitialized_) return;
  // Set before the replay so that an event raised by a replayed handler is delivered at once
  // instead of joining the queue.
  isInitialized_ = true;
  auto deferred = std::move(eventsBeforeInitialization_);
  eventsBeforeInitialization_.clear();
  for (auto& call : deferred) call();
  // Comes after the replay, so handlers must not depend on anything OnInit prepares.
  OnInit();
}

void AnalyticsModules::InitAll() {
  for (auto& m : analyticsModules_) m->Init();
}

namespace {
const char* EventName(AnalyticsEventType t) {
  switch (t) {
    case AnalyticsEventType::CurrencySource: return "CurrencySource";
    case AnalyticsEventType::CurrencySink: return "CurrencySink";
    case AnalyticsEventType::IAPClicked: return "IAPClicked";
    case AnalyticsEventType::IAPPurchased: return "IAPPurchased";
    case AnalyticsEventType::IAPFailed: return "IAPFailed";
    case AnalyticsEventType::IAPFirstPurchase: return "IAPFirstPurchase";
    case AnalyticsEventType::AdFreePeriodExpired: return "AdFreePeriodExpired";
    case AnalyticsEventType::RVClicked: return "RVClicked";
    case AnalyticsEventType::InterstitialDisplayed: return "InterstitialDisplayed";
  }
  return "Unknown";
}

int64_t NowMs() {
  using namespace std::chrono;
  // Wall-clock time, which can step backwards when the system clock is adjusted.
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

std::map<AnalyticsEventType, BaseAnalyticsModule::Handler> EventLogModule::GetHandlers() {
  auto line = [this](AnalyticsEventType type) {
    return [this, type](const IAnalyticsEventData& data) {
      nlohmann::json j;
      j["time"] = NowMs();
      j["event"] = EventName(type);
      if (auto* c = dynamic_cast<const AnalyticsCurrencyData*>(&data)) {
        j["source"] = c->Source;
        nlohmann::json delta = nlohmann::json::object();
        // JSON object keys are strings, so an amount of 50 for currency 7 becomes "7":50.
        for (auto& [currency, amount] : c->CurrenciesDelta) delta[std::to_string(currency)] = amount;
        j["delta"] = delta;
      } else if (auto* r = dynamic_cast<const AnalyticsRVData*>(&data)) {
        j["source"] = r->Source;
      } else if (auto* i = dynamic_cast<const AnalyticsIntData*>(&data)) {
        j["source"] = i->Source;
      }
      // Replacement of broken UTF-8 keeps a bad name from losing the whole line.
      Append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    };
  };
  std::map<AnalyticsEventType, Handler> h;
  // Other event types get no handler here, so OnEventFired ignores them for this module.
  for (AnalyticsEventType t : {AnalyticsEventType::CurrencySource, AnalyticsEventType::CurrencySink,
                               AnalyticsEventType::RVClicked, AnalyticsEventType::InterstitialDisplayed})
    h[t] = line(t);
  return h;
}

void EventLogModule::Append(const std::string& line) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path_, ec);
  // The extra 1 is the newline. With a limit of 1000, a 980-byte file takes a 19-byte line,
  // reaching exactly 1000, but a 20-byte line rotates first. A missing file sets ec and skips
  // rotation.
  if (!ec && size + line.size() + 1 > maxBytes_) {
    std::filesystem::rename(path_, path_ + ".1", ec);  // the older part replaces the one before it
    if (ec) engine::Log::Warning("[Analytics]: cannot rotate " + path_ + ": " + ec.message());
  }
  // Also reached after a failed rename, in which case the line goes to the old file and the limit
  // is exceeded rather than the event lost.
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  if (!out) {
    engine::Log::Warning("[Analytics]: cannot write " + path_);
    return;
  }
  out << line << '\n';
}

}  // namespace startup
