#pragma once
// Evenly spread points in a rectangle, none closer than a radius (Bridson), produced one by one.
#include <optional>
#include <vector>

#include "engine/math/Math.h"

namespace game {

class PoissonDiscSampler {
 public:
  PoissonDiscSampler(float width, float height, float radius);
  // The next point, or none when the rectangle is full.
  std::optional<engine::Vec2> Next();
  std::vector<engine::Vec2> All();

 private:
  void Add(engine::Vec2 p);
  bool IsFarEnough(engine::Vec2 c) const;
  float width_, height_, radius2_, cellSize_;
  int cols_, rows_;
  std::vector<engine::Vec2> grid_;
  std::vector<engine::Vec2> activeSamples_;
  bool started_ = false;
  static constexpr int k = 30;
};

}  // namespace game
