#pragma once
// The obstacles' templates, built from their settings: the ice and crate effects, the two bombs
// and the portal item; and the names of the item templates the game can build.
#include <set>
#include <string>
#include <vector>

#include "game/levels/LevelData.h"
#include "game/obstacles/BubbleSpecialEffect.h"
#include "game/obstacles/ObstacleSettings.h"

namespace game {

class LevelController;

class ObstacleTemplates {
 public:
  static SpecialEffectTemplate Ice(const IceSettings& s);
  static SpecialEffectTemplate Crate(const CrateSettings& s);
  static ObjectTemplateRef Bomb(const BombSettings& s);
  // A portal facing +y: its centre at the origin, the mouth line just in front of it.
  static ObjectTemplateRef Teleport(const TeleportSettings& s);
  // Hands the level controller its effect and bomb templates.
  static void Install(LevelController& controller, const ObstacleSettings& s);
  // Binds the item templates the game can build by their names.
  static void BindItems(LevelDatabase& db, const ObstacleSettings& s);
  static const std::set<std::string>& ItemTemplateNames();
  // Appends a fault for every shape, backdrop, slot or item template the database names and
  // the game cannot build.
  static void CheckTemplateNames(const LevelDatabase& db, const std::string& file, std::vector<std::string>& faults);
};

}  // namespace game
