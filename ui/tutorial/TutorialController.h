#pragma once
// Runs the first-level tutorial.
#include "engine/scene/Component.h"

namespace ui {

class TutorialController : public engine::Component {
 public:
  void Init() { initialized_ = true; }
  // Creates and activates the first-level tutorial; starts it unless it was finished before.
  void ActivateFirstLevelTutorial() {
    active_ = true;
    if (!finished_) started_ = true;
  }
  bool IsFirstLevelTutorialActive() const { return active_; }
  bool IsStarted() const { return started_; }
  bool IsFinished() const { return finished_; }
  void SetFinished(bool f) { finished_ = f; }
  void UnloadFirstLevelTutorial() { active_ = started_ = false; }

 private:
  bool initialized_ = false, active_ = false, started_ = false, finished_ = false;
};

}  // namespace ui
