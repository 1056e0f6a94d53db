#pragma once
// Authored value shapes: keyframe curves, ranges, colours and gradients, read from content JSON.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math/Gradient.h"
#include "engine/math/Math.h"

namespace core {

struct Keyframe {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

// Hermite segments between keys; held at the first and last key's values outside them.
struct Curve {
  std::vector<Keyframe> keys;
  float Evaluate(float t) const;
  float LastKeyTime() const { return keys.empty() ? 0.f : keys.back().time; }
  static Curve Linear(float t0, float v0, float t1, float v1);
  static Curve Constant(float v) { return Curve{{{0, v, 0, 0}}}; }
};

struct DuoFloat {
  float firstValue = 0, secondValue = 0;
  float Lerp(float t) const {
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return firstValue + t * (secondValue - firstValue);
  }
};

// Readers that throw with the field's path on a fault; callers name the file.
struct ContentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
Curve CurveFromJson(const nlohmann::json& j, const std::string& field);
engine::Color ColorFromJson(const nlohmann::json& j, const std::string& field);
engine::Gradient GradientFromJson(const nlohmann::json& j, const std::string& field);
// Numbers of content lie in [lo, hi]; by default within a million either side, past which no
// authored value of this game means anything.
constexpr float kContentNumberLimit = 1e6f;
DuoFloat DuoFloatFromJson(const nlohmann::json& j, const std::string& field, float lo = -kContentNumberLimit,
                          float hi = kContentNumberLimit);
float FloatFromJson(const nlohmann::json& j, const std::string& field, float lo = -kContentNumberLimit,
                    float hi = kContentNumberLimit);

}  // namespace core
