/*
 * Evaluates keyframe curves and turns JSON into curves, colours, gradients and number pairs. The
 * readers pass a growing field path down to FloatFromJson, and any fault ends in Bad, which throws
 * ContentError with that path. CurveFromJson enforces the rising key times that the binary search
 * in Evaluate depends on.
 */
#include "core/util/Curve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace core {

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Finds the first key later than t. The two early returns put t strictly between the end keys,
  // so both this key and the one before it exist.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  // A non-finite tangent on either side holds the left key's value until the next key's time.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // a stepped key
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // Cubic Hermite weights. At s = 0.5 they are 0.5, 0.125, 0.5 and -0.125, so flat keys of value 0
  // and 1 give 0.5. Tangents are slopes per unit of time, hence the factor dt when they are
  // applied.
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so the slope falls back to 0.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return Curve{{{t0, v0, slope, slope}, {t1, v1, slope, slope}}};
}

namespace {
[[noreturn]] void Bad(const std::string& field, const std::string& what) { throw ContentError("field '" + field + "': " + what); }
std::string Short(float f) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", static_cast<double>(f));
  return b;
}
std::string RangeText(float lo, float hi) { return Short(lo) + " .. " + Short(hi); }
}  // namespace

float FloatFromJson(const nlohmann::json& j, const std::string& field, float lo, float hi) {
  if (!j.is_number()) Bad(field, "a number is expected");
  double v = j.get<double>();
  // Compares as double before narrowing, so an oversized number is caught rather than converted.
  // The negated form also rejects NaN, for which both comparisons are false.
  if (!(v >= lo && v <= hi)) Bad(field, j.dump() + " is out of range (" + RangeText(lo, hi) + ")");
  return static_cast<float>(v);
}

Curve CurveFromJson(const nlohmann::json& j, const std::string& field) {
  // [[time, value, inTangent, outTangent], ...] or [[time, value], ...] with flat tangents
  if (!j.is_array() || j.empty()) Bad(field, "a list of keys [time, value, in, out] is expected");
  Curve c;
  for (size_t i = 0; i < j.size(); ++i) {
    std::string f = field + "[" + std::to_string(i) + "]";
    const auto& k = j[i];
    if (!k.is_array() || (k.size() != 2 && k.size() != 4)) Bad(f, "a key is [time, value] or [time, value, in, out]");
    // Braces evaluate left to right, so a bad time is reported before a bad value.
    Keyframe key{FloatFromJson(k[0], f + "[0]"), FloatFromJson(k[1], f + "[1]"), 0, 0};
    if (k.size() == 4) {
      key.inTangent = FloatFromJson(k[2], f + "[2]");
      key.outTangent = FloatFromJson(k[3], f + "[3]");
    }
    // Equal times are refused too, which keeps every segment's length above zero.
    if (!c.keys.empty() && key.time <= c.keys.back().time) Bad(f, "key times must rise");
    c.keys.push_back(key);
  }
  return c;
}

engine::Color ColorFromJson(const nlohmann::json& j, const std::string& field) {
  // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Checking length and digits here means std::stoi below sees only valid hex pairs. The short
    // form "#RGB" fails on its length.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
      Bad(field, "a colour is \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
    // For "#FF8000" the offsets 1, 3 and 5 give 255, 128 and 0, and alpha defaults to 255.
    auto byte = [&](size_t at) { return static_cast<uint8_t>(std::stoi(s.substr(at, 2), nullptr, 16)); };
    return engine::Color::FromRGBA8(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 255);
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Bad(field, "a colour is \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
  // The preset alpha of 1 remains when the array has three channels.
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    c[i] = FloatFromJson(j[i], field + "[" + std::to_string(i) + "]");
    if (c[i] < 0 || c[i] > 1) Bad(field, "colour channels are 0..1");
  }
  return {c[0], c[1], c[2], c[3]};
}

engine::Gradient GradientFromJson(const nlohmann::json& j, const std::string& field) {
  // [[time, colour], ...]
  if (!j.is_array() || j.empty()) Bad(field, "a list of [time, colour] keys is expected");
  engine::Gradient g;
  for (size_t i = 0; i < j.size(); ++i) {
    std::string f = field + "[" + std::to_string(i) + "]";
    if (!j[i].is_array() || j[i].size() != 2) Bad(f, "a key is [time, colour]");
    g.keys.push_back({FloatFromJson(j[i][0], f + "[0]"), ColorFromJson(j[i][1], f + "[1]")});
  }
  return g;
}

// The same bounds apply to both numbers, but their order is not compared, so [5, 2] is accepted.
DuoFloat DuoFloatFromJson(const nlohmann::json& j, const std::string& field, float lo, float hi) {
  if (!j.is_array() || j.size() != 2) Bad(field, "a pair [first, second] is expected");
  return {FloatFromJson(j[0], field + "[0]", lo, hi), FloatFromJson(j[1], field + "[1]", lo, hi)};
}

}  // namespace core
