#pragma once
// The field's walls and backdrops, bound to the database by their template names.
#include "game/levels/LevelData.h"

namespace game {

class FieldArt {
 public:
  // Walls of the shape named `name` (FieldShapes::Names); other names use the base walls.
  static ObjectTemplateRef Walls(const std::string& name);
  static ObjectTemplateRef Backdrop(const std::string& name);
  // Shapes, backdrops and requirement slots of every family.
  static void BindDatabase(LevelDatabase& db);
};

}  // namespace game
