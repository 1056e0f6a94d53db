#pragma once
// A multicast event: listeners by id, invoked in subscription order; a listener may unsubscribe
// itself (or others) while the event runs.
#include <functional>
#include <utility>
#include <vector>

namespace core {

// Listener ids are unique across every event, so one id names one subscription anywhere.
struct EventIds {
  static int Next() { return next_++; }

 private:
  static inline int next_ = 1;
};

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  int Subscribe(Listener l) {
    int id = EventIds::Next();
    listeners_.emplace_back(id, std::move(l));
    return id;
  }
  void Unsubscribe(int id) { std::erase_if(listeners_, [id](auto& p) { return p.first == id; }); }
  void Invoke(Args... args) {
    auto copy = listeners_;
    for (auto& [id, l] : copy)
      if (Has(id)) l(args...);
  }
  // As Invoke, stopping as soon as `alive()` turns false (a listener destroyed what is announced).
  template <class Alive>
  void InvokeWhile(Alive alive, Args... args) {
    auto copy = listeners_;
    for (auto& [id, l] : copy) {
      if (!alive()) return;
      if (Has(id)) l(args...);
    }
  }
  void Clear() { listeners_.clear(); }
  size_t Count() const { return listeners_.size(); }
  bool Has(int id) const {
    for (auto& p : listeners_)
      if (p.first == id) return true;
    return false;
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
};

}  // namespace core
