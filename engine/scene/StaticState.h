#pragma once
// State kept in statics outside the scenes (instances, caches, listener lists). Each class that
// keeps some registers its reset once; the runtime runs them all when it shuts down, so the next
// runtime (the next run, the next test) starts from nothing left over.

namespace engine {

class StaticState {
 public:
  using Reset = void (*)();
  // Adds `reset` unless it is there already; returns true, so a static can be initialised with it.
  static bool Register(Reset reset);
  // Runs every reset, the last registered first; a reset registered meanwhile runs next time.
  static void ResetAll();
};

}  // namespace engine
