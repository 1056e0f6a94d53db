#pragma once
// The force zones' pictures, painted from code at the size each zone is placed at, and their
// motion: streaks riding the wind, arrows climbing or sinking through a gravity field, rings
// swelling out of or closing into a radial one.
#include <functional>
#include <memory>
#include <vector>

#include "core/particles/ParticlesController.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticState.h"

namespace game {

// Paints its sprite for the world size of `frame` (its scale times `baseSize`) and undoes that
// scale on itself, so a zone stretched by its level keeps round corners and even strokes.
class FittedPicture : public engine::Component {
 public:
  enum class Kind { Wind, Gravity, GravityRound, Bounce, Ice, Spikes };
  Kind kind = Kind::Bounce;
  engine::Handle<engine::GameObject> frame;
  engine::Vec2 baseSize{1, 1};
  engine::Vec2 pivot{0.5f, 0.5f};
  bool pull = false;  // gravity that pulls in rather than pushes out
  engine::Vec2 WorldSize() const { return size_; }

 protected:
  void Start() override;

 private:
  engine::Vec2 size_{};
};

// Moves copies of one sprite through a zone, in the world units of a fitted picture.
class ZoneFlow : public engine::Component {
 public:
  enum class Mode { Along, Up, Down, Out, In };
  Mode mode = Mode::Along;
  int count = 8;
  float speed = 1;  // world units per second
  engine::Color color = engine::Color::White();

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Piece {
    engine::Handle<engine::GameObject> node;
    engine::SpriteRenderer* view = nullptr;
    float phase = 0, lane = 0;
  };
  void Place(Piece& p) const;
  std::vector<Piece> pieces_;
  engine::Vec2 size_{1, 1};
};

class ZoneArt {
 public:
  static std::shared_ptr<engine::Sprite> Picture(FittedPicture::Kind kind, engine::Vec2 worldSize, bool pull);
  static std::shared_ptr<engine::Sprite> Streak();
  static std::shared_ptr<engine::Sprite> Chevron();
  static std::shared_ptr<engine::Sprite> Ring();
  // "BounceKick", "SpikesPop", "CageStars".
  static std::vector<core::Particle> Particles();
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);
};

}  // namespace game
