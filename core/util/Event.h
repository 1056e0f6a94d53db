#pragma once
// A multicast event: listeners by id, invoked in subscription order; a listener may unsubscribe
// itself (or others) while the event runs.
#include <functional>
#include <utility>
#include <vector>

namespace core {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  int Subscribe(Listener l) {
    listeners_.emplace_back(next_, std::move(l));
    return next_++;
  }
  void Unsubscribe(int id) { std::erase_if(listeners_, [id](auto& p) { return p.first == id; }); }
  void Invoke(Args... args) {
    auto copy = listeners_;
    for (auto& [id, l] : copy)
      if (Has(id)) l(args...);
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
  int next_ = 1;
};

}  // namespace core
