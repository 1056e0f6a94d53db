/*
 * Grows a set of points outward from a random first one. Next picks a random active point, tries
 * up to k candidates around it and returns the first that fits. Add puts an accepted point into
 * both the active list and a lookup grid. IsFarEnough reads only the grid, so a point that has
 * left the active list still keeps others away.
 */
#include "game/playfield/PoissonDiscSampler.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Random.h"

namespace game {

using engine::Random;
using engine::Vec2;

PoissonDiscSampler::PoissonDiscSampler(float width, float height, float radius)
    : width_(width), height_(height), radius2_(radius * radius), cellSize_(radius / std::sqrt(2.f)) {
  // A cell's diagonal equals the radius, so two accepted points cannot share a cell. Radius 10
  // gives cells of about 7.07, and a width of 100 needs 15 columns.
  cols_ = static_cast<int>(std::ceil(width / cellSize_));
  rows_ = static_cast<int>(std::ceil(height / cellSize_));
  // The zero vector marks an empty cell.
  grid_.assign(static_cast<size_t>(cols_) * rows_, Vec2{0, 0});
}

void PoissonDiscSampler::Add(Vec2 p) {
  activeSamples_.push_back(p);
  int gx = std::clamp(static_cast<int>(p.x / cellSize_), 0, cols_ - 1);
  int gy = std::clamp(static_cast<int>(p.y / cellSize_), 0, rows_ - 1);
  grid_[static_cast<size_t>(gy) * cols_ + gx] = p;
}

bool PoissonDiscSampler::IsFarEnough(Vec2 c) const {
  int gx = static_cast<int>(c.x / cellSize_), gy = static_cast<int>(c.y / cellSize_);
  // A point closer than the radius is at most two cells away on each axis, so a 5 by 5 block is
  // enough.
  int x0 = std::max(gx - 2, 0), y0 = std::max(gy - 2, 0);
  int x1 = std::min(gx + 2, cols_ - 1), y1 = std::min(gy + 2, rows_ - 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      Vec2 q = grid_[static_cast<size_t>(y) * cols_ + x];
      if (q.SqrLength() >= 1e-10f && (q - c).SqrLength() < radius2_) return false;
    }
  return true;
}

std::optional<Vec2> PoissonDiscSampler::Next() {
  if (!started_) {
    started_ = true;
    float u1 = Random::Value(), u2 = Random::Value();
    Vec2 first{u1 * width_, u2 * height_};
    Add(first);
    return first;
  }
  while (!activeSamples_.empty()) {
    int i = Random::Range(0, static_cast<int>(activeSamples_.size()));
    Vec2 a = activeSamples_[static_cast<size_t>(i)];
    for (int j = 0; j < k; ++j) {
      float u3 = Random::Value(), u4 = Random::Value();
      float angle = 6.2831855f * u3;
      // The distance runs from one radius (u4 = 0) to two (u4 = 1). The square root spreads
      // candidates evenly over the ring's area.
      float r = std::sqrt(radius2_ + 3 * u4 * radius2_);
      Vec2 c{a.x + r * std::cos(angle), a.y + r * std::sin(angle)};
      // The bounds tests come first because IsFarEnough does not clamp the candidate's own cell.
      if (c.y >= 0 && c.y < height_ && c.x >= 0 && c.x < width_ && IsFarEnough(c)) {
        Add(c);
        return c;
      }
    }
    // Every try failed, so this point is retired. Order in the list does not matter, which allows
    // removal without shifting.
    activeSamples_[static_cast<size_t>(i)] = activeSamples_.back();  // the last active point takes its place
    activeSamples_.pop_back();
  }
  return std::nullopt;
}

std::vector<Vec2> PoissonDiscSampler::All() {
  std::vector<Vec2> out;
  while (auto p = Next()) out.push_back(*p);
  return out;
}

}  // namespace game
