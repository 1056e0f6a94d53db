#pragma once
// The tuning of ice, crates, bombs and portals as content gives it.
#include <string>

#include "engine/physics/Physics.h"

namespace game {

struct IceSettings {
  std::string templateName = "Ice";
  bool useVelocity = false;
  float minVelocity = 0;
  std::string crackParticleName = "IceCrack";
};

struct CrateSettings {
  std::string templateName = "Crate";
  bool useVelocity = false;
  float minVelocity = 0;
  float mass = 1, linearDrag = 0.4f;
  engine::Material material{0.3f, 0.2f};
  int dropBubbles = 3;
  float dropForce = 2;
  std::string crackParticleName = "CrateCrack";
};

struct BombSettings {
  std::string templateName = "Bomb";
  float explosionForce = 5, explosionDistance = 2.5f, explosionDelay = 2, minVelocity = 1;
  float radius = 0.36f;
  std::string particleName = "BombBlast";
};

struct TeleportSettings {
  std::string templateName = "Teleport";
  float radius = 0.32f;  // the trigger area, world units at scale 1
};

struct ObstacleSettings {
  IceSettings ice;
  CrateSettings crate;
  BombSettings bomb, bombPU{"BombPU"};
  TeleportSettings teleport;

  // Throws ContentError naming the file and field, also for a template name no builder knows.
  static ObstacleSettings Load(const std::string& relativePath = "settings/obstacles.json");
};

}  // namespace game
