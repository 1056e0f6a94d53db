#pragma once
// While the map is away the camera frames the field: when the recipe bar (which the banner lifts)
// would reach into the field, the view zooms out about the field's top just enough to keep a gap;
// otherwise, and on the map, it is the view the scene set.
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ui {

class FieldFit : public engine::Component {
 public:
  static constexpr float kGap = 14;  // canvas units between the recipe bar's top and the field's frame

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  float orthographicSize_ = 5;
  engine::Vec3 position_{};
  // The frame box of the field shape last seen: building an outline every frame allocates.
  std::string boxShape_;
  engine::Rect box_{};
  bool boxKnown_ = false;
};

}  // namespace ui
