#pragma once
// The obstacles' pictures, painted from code: ice by remaining strength, crates by strength,
// the bomb, the portals in one colour per pair, and the particles of cracks and blasts.
#include <memory>
#include <vector>

#include "core/particles/ParticlesController.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/StaticState.h"

namespace game {

class ObstacleArt {
 public:
  static constexpr int kIceSprites = 4;    // fresh, then three stages of cracks
  static constexpr int kCrateSprites = 5;  // one bolt per hit it still takes
  // Index h - 1 shows h hits left; the last is the fresh ice.
  static const std::vector<std::shared_ptr<engine::Sprite>>& IceSprites();
  static const std::vector<std::shared_ptr<engine::Sprite>>& CrateSprites();
  // A crate hit down to its last bolt: its boards split.
  static const std::shared_ptr<engine::Sprite>& SplitCrateSprite();
  static std::shared_ptr<engine::Texture> Bomb();
  static std::shared_ptr<engine::Sprite> Portal();
  static std::shared_ptr<engine::Sprite> PortalArrow();
  static engine::Color PortalColor(int pairIndex);  // grey below 0: a portal without a partner
  // Colours a portal object's pictures for its pair.
  static void TintPortal(engine::GameObject& portal, int pairIndex);
  // "IceCrack", "CrateCrack", "BombBlast", "BombRing", and the zones' and the cage's.
  static std::vector<core::Particle> Particles();
  // One burst of particles, as every crack, blast and zone effect plays it.
  static core::Particle Burst(const std::string& name, int count, engine::FloatRange life, engine::FloatRange speed,
                              engine::FloatRange size, engine::Color a, engine::Color b, float drag,
                              std::shared_ptr<engine::Texture> tex = nullptr, engine::FloatRange sizeOverLife = {1, 0.3f},
                              engine::Vec2 gravity = {}, float duration = 0.4f);
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);
};

}  // namespace game
