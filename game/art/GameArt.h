#pragma once
// The game's pictures: bubble bodies, the stage icons of every family, the aiming display.
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "core/particles/ParticlesController.h"
#include "engine/scene/StaticState.h"
#include "game/levels/LevelData.h"

namespace game {

class GameArt {
 public:
  static constexpr int kIconSize = 128;
  // A family's silhouette at a stage: larger and richer as the stage rises.
  static std::shared_ptr<engine::Sprite> StageIcon(Branch branch, int stage);
  // "Bat/2" and the like; "Potion/N" for recipe results. None for an unknown name.
  static std::shared_ptr<engine::Sprite> IconByName(const std::string& name);
  // The glossy disc the family colour tints.
  static std::shared_ptr<engine::Texture> BubbleBody();
  // The program's icon, size x size: a tinted bubble holding a potion. Drawn anew on each call.
  static std::shared_ptr<engine::Texture> AppIcon(int size);
  static std::shared_ptr<engine::Sprite> Arrow();
  static std::shared_ptr<engine::Sprite> TrajectoryBase();
  // The sparkle of a bubble that arrives moving (a merge's result).
  static core::Particle Fizzloom();
  // Gives every stage and recipe its picture.
  static void BindDatabase(LevelDatabase& db);
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);
};

}  // namespace game
