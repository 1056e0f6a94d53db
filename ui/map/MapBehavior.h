#pragma once
// The level map: shows the levels and reports the one the player clicks.
#include "core/util/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ui {

class MapBehavior : public engine::Component {
 public:
  core::Event<int> OnLevelClicked;  // 0-based level index
  void Show() { shown_ = true; }
  void Hide() { shown_ = false; }
  bool IsShown() const { return shown_; }

 private:
  bool shown_ = false;
};

}  // namespace ui
