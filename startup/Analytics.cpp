/*
 * Wraps each business report in a payload and passes it to the subscribers synchronously, on the
 * reporting thread. The named reports all go through TrackEvent, and one mutex guards the
 * subscriber list.
 */
#include "startup/Analytics.h"

#include <algorithm>
#include <mutex>

namespace startup {

namespace {
// Subscribing may happen on any thread; reporting copies the list under the lock.
std::mutex& lock() {
  static std::mutex m;
  return m;
}
}  // namespace

void AnalyticsController::TrackEvent(AnalyticsEventType type, const IAnalyticsEventData& data) {
  std::vector<std::pair<int, Listener>> subs;
  {
    std::lock_guard<std::mutex> g(lock());
    subs = eventFired_;  // a listener may unsubscribe
  }
  // Runs after the lock is released, because the mutex is not recursive and a listener that
  // subscribes or reports again would otherwise deadlock. A listener removed during this loop
  // still gets the current event.
  for (auto& [id, l] : subs) l(type, data);
}

void AnalyticsController::OnCurrencySource(const std::string& source, const std::map<int32_t, int>& delta) {
  AnalyticsCurrencyData d;
  d.Source = source;
  d.CurrenciesDelta = delta;
  TrackEvent(AnalyticsEventType::CurrencySource, d);
}

void AnalyticsController::OnCurrencySink(const std::string& sink, const std::map<int32_t, int>& delta) {
  AnalyticsCurrencyData d;
  d.Source = sink;
  d.CurrenciesDelta = delta;
  TrackEvent(AnalyticsEventType::CurrencySink, d);
}

void AnalyticsController::OnRVClicked(const std::string& source) {
  AnalyticsRVData d;
  d.Source = source;
  TrackEvent(AnalyticsEventType::RVClicked, d);
}

void AnalyticsController::OnInterstitialDisplayed(const std::string& source) {
  AnalyticsIntData d;
  d.Source = source;
  TrackEvent(AnalyticsEventType::InterstitialDisplayed, d);
}

int AnalyticsController::Subscribe(Listener l) {
  std::lock_guard<std::mutex> g(lock());
  eventFired_.emplace_back(nextId_, std::move(l));
  // Ids start at 1, which leaves 0 free to mean no subscription.
  return nextId_++;
}

void AnalyticsController::Unsubscribe(int id) {
  std::lock_guard<std::mutex> g(lock());
  std::erase_if(eventFired_, [id](auto& p) { return p.first == id; });
}

void AnalyticsController::UnloadStatic() {
  std::lock_guard<std::mutex> g(lock());
  // nextId_ is left alone, so an id from before the reset cannot remove a newer subscriber.
  eventFired_.clear();
}

}  // namespace startup
