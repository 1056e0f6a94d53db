#pragma once
// Per-frame routines for start-up, before the tween engine runs: each step runs once a frame
// (on unscaled time) until it returns false. Hosted on an object kept across scenes.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/StaticState.h"

namespace startup {

class Routines : public engine::Component {
 public:
  using Step = std::function<bool()>;
  // Starts on the next frame. Without a runtime nothing runs.
  static void Run(Step step);
  static size_t Running();
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 protected:
  void Update() override;

 private:
  static Routines* Host();
  std::vector<Step> steps_, pending_;
  static inline engine::Handle<Routines> host_;
};

}  // namespace startup
