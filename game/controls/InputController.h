#pragma once
// The pointer as gameplay reads it: "Point" for the position, "Click" for the button.
#include "engine/input/Input.h"
#include "engine/scene/Component.h"

namespace game {

class InputController : public engine::Component {
 public:
  static engine::Vec2 MousePosition() { return mousePosition_; }
  static const engine::InputAction& ClickAction() { return click_; }
  static const engine::InputAction& PointAction() { return point_; }

 protected:
  void Awake() override { mousePosition_ = point_.ReadPosition(); }
  void Update() override { mousePosition_ = point_.ReadPosition(); }

 private:
  static inline engine::InputAction point_{"Point"}, click_{"Click"};
  static inline engine::Vec2 mousePosition_{};
};

}  // namespace game
