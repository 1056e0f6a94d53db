#pragma once
// The field's walls and backdrops, bound to the database by their template names.
#include "game/levels/LevelData.h"

namespace game {

class FieldArt {
 public:
  // The walls' picture covers what lies below it: an area or a wing reaching over a wall is drawn
  // under it, so the field's items stay inside the walls.
  static constexpr int kBackdropOrder = -10, kFloorOrder = -9, kWallsOrder = -5;
  static constexpr int kAreaOrder = kWallsOrder - 3, kAreaFlowOrder = kWallsOrder - 2, kWingOrder = kWallsOrder - 1;
  // Walls of the shape named `name` (FieldShapes::Names); other names use the base walls.
  static ObjectTemplateRef Walls(const std::string& name);
  static ObjectTemplateRef Backdrop(const std::string& name);
  // The frame drawn round the shape named `name`, in world units about the field's origin: the
  // walls' box and the rim outside it.
  static engine::Rect FrameBox(const std::string& name);
  // Shapes, backdrops and requirement slots of every family.
  static void BindDatabase(LevelDatabase& db);
};

}  // namespace game
