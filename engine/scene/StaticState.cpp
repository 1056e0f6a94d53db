#include "engine/scene/StaticState.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Reached through a function so that registrations made while statics are being initialised
// find it ready.
std::vector<StaticState::Reset>& resets() {
  static std::vector<StaticState::Reset> list;
  return list;
}
}  // namespace

bool StaticState::Register(Reset reset) {
  auto& list = resets();
  if (reset && std::find(list.begin(), list.end(), reset) == list.end()) list.push_back(reset);
  return true;
}

void StaticState::ResetAll() {
  std::vector<Reset> list = resets();
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
}

}  // namespace engine
