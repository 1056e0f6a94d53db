#pragma once
// Shows the aim of the held bubble.
#include "engine/scene/Component.h"

namespace game {

class TrajectoryController : public engine::Component {
 public:
  void Init() { initialized_ = true; }
  bool IsInitialized() const { return initialized_; }

 private:
  bool initialized_ = false;
};

}  // namespace game
