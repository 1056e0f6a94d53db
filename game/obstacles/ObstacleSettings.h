#pragma once
// The tuning of ice, crates, bombs, portals, the cage and the force zones as content gives it.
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

// The wandering cage.
struct CageSettings {
  std::string templateName = "Cage";
  float strength = 10;         // force of one wing flap
  float launchForce = 6;       // how hard the captive is spat out
  float captureDuration = 0.3f;
  float minVelocity = 0.5f;    // slowest blow that stuns it
  float stunDuration = 2;
  float wingBeat = 0.35f;      // seconds between two flaps
  float radius = 0.42f;        // its body
  float captureRadius = 0.62f; // the capture area
  float wingSpan = 0.95f;      // its wings' reach, which the walls hold in
  float maxSpeed = 0.6f;       // never faster, flapping or knocked, so the eye can follow it
  float mass = 1, linearDrag = 1.5f;
};

// Wind blows along the zone's x axis over a box from its position to scale-x further on.
struct WindSettings {
  std::string templateName = "Wind";
  float force = 400, initialForce = 60, sideForce = 150, sideZoneSize = 2;
};

// Linear gravity over a box standing on the zone's position (its bottom edge), scale-y high.
struct GravitySettings {
  std::string templateName = "GravityZone";
  float force = 6;
};

// Radial gravity over a circle of `radius` around the zone's position.
struct GravityRoundSettings {
  std::string templateName = "GravityZoneRound";
  float force = -6;
  float radius = 1.6f;
};

// The three contact zones: a bar one unit long (scale x) and `thickness` high.
struct ContactZoneSettings {
  std::string templateName;
  float force = 0;  // the bounce pad's kick
  float thickness = 0.3f;
  std::string particleName;
};

struct ObstacleSettings {
  IceSettings ice;
  CrateSettings crate;
  BombSettings bomb, bombPU{"BombPU"};
  TeleportSettings teleport;
  CageSettings cage;
  WindSettings wind;
  GravitySettings gravity;
  GravityRoundSettings gravityRound;
  ContactZoneSettings bounce{"BounceZone", 5, 0.3f, "BounceKick"}, iceZone{"IceZone", 0, 0.3f, ""},
      spikes{"SpikesZone", 0, 0.3f, "SpikesPop"};

  // Throws ContentError naming the file and field, also for a template name no builder knows.
  static ObstacleSettings Load(const std::string& relativePath = "settings/obstacles.json");
};

}  // namespace game
