#pragma once
// The obstacles' templates, built from their settings: the ice, crate and cage effects, the two
// bombs, the portal, the cage and the zones; and the names of the item templates the game can build.
#include <set>
#include <string>
#include <vector>

#include "core/util/Bounce.h"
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
  // Wind from the origin along +x over scale-x units; linear gravity standing on the origin,
  // scale-y high; radial gravity around the origin; the contact zones, bars along x.
  // The cage's effect (no picture: the cage draws itself round the captive) and the cage.
  static SpecialEffectTemplate CageEffect();
  static ObjectTemplateRef Cage(const CageSettings& s);
  static ObjectTemplateRef Wind(const WindSettings& s);
  static ObjectTemplateRef Gravity(const GravitySettings& s);
  static ObjectTemplateRef GravityRound(const GravityRoundSettings& s);
  static ObjectTemplateRef BounceZone(const ContactZoneSettings& s);
  static ObjectTemplateRef IceZone(const ContactZoneSettings& s);
  static ObjectTemplateRef SpikesZone(const ContactZoneSettings& s);
  // The squash-and-stretch every bouncing picture shares.
  static void SetBounceCurves(core::JuicyBounce& b);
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
