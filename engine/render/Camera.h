#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// Orthographic camera looking down the z axis. Screen points are pixels with the origin at the
// bottom left; z of a screen point is the depth from the camera plane.
class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the visible height in world units
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

  static Camera* main();
  float aspect() const;
  float pixelWidth() const;
  float pixelHeight() const;
  Vec3 WorldToScreen(Vec3 world) const;
  Vec3 ScreenToWorld(Vec3 screen) const;
  // Pixel position in the device's top-left convention, for drawing.
  Vec2 WorldToDevice(Vec3 world) const;
  float UnitsToPixels() const { return pixelHeight() / (2 * orthographicSize); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
