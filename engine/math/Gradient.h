/*
 * Evaluates colours along a list of timed keys and interpolates plain float ranges.
 */
#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct ColorKey {
  float time = 0;
  Color color;
};

// Colour keys over 0..1, blended linearly and held outside the first and last key.
struct Gradient {
  // Must be in ascending time order: Evaluate stops at the first key not before t. With keys at 0
  // and 0.5, t = 0.25 blends halfway.
  std::vector<ColorKey> keys;
  Color Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i)
      if (t <= keys[i].time) {
        float span = keys[i].time - keys[i - 1].time;
        float f = span > 0 ? (t - keys[i - 1].time) / span : 1.f;
        return Color::Lerp(keys[i - 1].color, keys[i].color, f);
      }
    return keys.back().color;
  }
  static Gradient Fade(Color from, Color to) { return Gradient{{{0, from}, {1, to}}}; }
};

struct FloatRange {
  float min = 0, max = 0;
  // Not clamped: a range of 2 to 4 at t = 1.5 gives 5.
  float Lerp(float t) const { return min + (max - min) * t; }
};

}  // namespace engine
