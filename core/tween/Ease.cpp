/*
 * Turns a progress value from 0 to 1 into an eased one, either by a fixed formula picked by enum
 * value or by an authored curve picked by name. The formulas sit in a table that is built on first
 * use. The authored curves live in a second shared store that Init fills and UnloadStatic empties,
 * and both name lookups search it by hash. Lookups fall back to a default instead of returning
 * null. They hand out pointers into these stores, so a pointer to an authored easing holds only
 * until the next Init or UnloadStatic.
 */
#include "core/tween/Ease.h"

#include <cmath>

#include "core/util/Hash.h"
#include "engine/platform/Log.h"

namespace core {

namespace {

using F = float (*)(float);

// Four parabolas joined so that the value is 1 at each seam: at p = 4/11 the first gives 7.5625 *
// 16/121 = 1 and the second 1.2 - 3.6 + 3.4 = 1. Changing one coefficient opens a jump there.
float BounceOut(float p) {
  if (p < 4 / 11.f) return 7.5625f * p * p;
  if (p < 8 / 11.f) return 9.075f * p * p - 9.9f * p + 3.4f;
  if (p < 0.9f) return 12.066482f * p * p - 19.635458f * p + 8.898061f;
  return 10.8f * p * p - 20.52f * p + 10.72f;
}
// BounceOut turned about the centre, so BounceIn(0) = 1 - BounceOut(1) = 0.
float BounceIn(float p) { return 1 - BounceOut(1 - p); }
// Dips below 0 before reaching 1: at f = 0.5 it gives 0.125 - 0.5 = -0.375, so users must accept
// values outside 0 to 1.
float Back(float f) { return f * f * f - f * std::sin(f * Ease::PI); }

// Indexed by Ease::Type, so the order must match the enum; a missing entry would leave a null
// pointer at the end of the array.
const F kFormulas[Ease::kTypeCount] = {
    [](float p) { return p; },
    [](float p) { return p * p; },
    [](float p) { return -p * (p - 2); },
    [](float p) { return p < 0.5f ? 2 * p * p : 4 * p - 2 * p * p - 1; },
    [](float p) { return p * p * p; },
    [](float p) { return (p - 1) * (p - 1) * (p - 1) + 1; },
    [](float p) { return p < 0.5f ? 4 * p * p * p : 0.5f * std::pow(2 * p - 2, 3.f) + 1; },
    [](float p) { return p * p * p * p; },
    [](float p) { return (p - 1) * (p - 1) * (p - 1) * (1 - p) + 1; },
    [](float p) { return p < 0.5f ? 8 * p * p * p * p : -8 * std::pow(p - 1, 4.f) + 1; },
    [](float p) { return p * p * p * p * p; },
    [](float p) { return std::pow(p - 1, 5.f) + 1; },
    [](float p) { return p < 0.5f ? 16 * std::pow(p, 5.f) : 0.5f * std::pow(2 * p - 2, 5.f) + 1; },
    [](float p) { return std::sin((p - 1) * Ease::HALF_PI) + 1; },
    [](float p) { return std::sin(p * Ease::HALF_PI); },
    [](float p) { return 0.5f * (1 - std::cos(p * Ease::PI)); },
    [](float p) { return 1 - std::sqrt(std::max(0.f, 1 - p * p)); },
    [](float p) { return std::sqrt(std::max(0.f, (2 - p) * p)); },
    [](float p) {
      // max keeps rounding, or a p outside 0 to 1, from passing a negative number to sqrt, which
      // would give NaN.
      return p < 0.5f ? 0.5f * (1 - std::sqrt(std::max(0.f, 1 - 4 * p * p)))
                      : 0.5f * (std::sqrt(std::max(0.f, -(2 * p - 3) * (2 * p - 1))) + 1);
    },
    [](float p) { return p == 0 ? 0.f : std::pow(2.f, 10 * (p - 1)); },
    [](float p) { return p == 1 ? 1.f : 1 - std::pow(2.f, -10 * p); },
    [](float p) {
      // The formula alone would miss the ends: at 0 it gives 0.5 * 2^-10, about 0.0005.
      if (p == 0 || p == 1) return p;
      return p < 0.5f ? 0.5f * std::pow(2.f, 20 * p - 10) : -0.5f * std::pow(2.f, -20 * p + 10) + 1;
    },
    [](float p) { return std::sin(13 * Ease::HALF_PI * p) * std::pow(2.f, 10 * (p - 1)); },
    [](float p) { return std::sin(-13 * Ease::HALF_PI * (p + 1)) * std::pow(2.f, -10 * p) + 1; },
    [](float p) {
      return p < 0.5f ? 0.5f * std::sin(13 * Ease::HALF_PI * 2 * p) * std::pow(2.f, 10 * (2 * p - 1))
                      : 0.5f * (std::sin(-13 * Ease::HALF_PI * 2 * p) * std::pow(2.f, -10 * (2 * p - 1)) + 2);
    },
    [](float p) { return Back(p); },
    [](float p) { return 1 - Back(1 - p); },
    [](float p) { return p < 0.5f ? 0.5f * Back(2 * p) : 0.5f * (1 - Back(1 - (2 * p - 1))) + 0.5f; },
    [](float p) { return BounceIn(p); },
    [](float p) { return BounceOut(p); },
    [](float p) { return p < 0.5f ? 0.5f * BounceIn(2 * p) : 0.5f * BounceOut(2 * p - 1) + 0.5f; },
};

class Formula : public Ease::IEasingFunction {
 public:
  explicit Formula(F f) : f_(f) {}
  float Interpolate(float p) const override { return f_(p); }

 private:
  F f_;
};

struct Table {
  std::vector<Formula> formulas;
  Table() {
    for (F f : kFormulas) formulas.emplace_back(f);
  }
};
// Built on the first call and not changed afterwards, so pointers from GetFunction stay good
// across Init and UnloadStatic.
const Table& table() {
  static Table t;
  return t;
}

struct Custom {
  std::vector<Ease::CustomEasingFunction> list;
  std::map<int32_t, size_t> link;
  std::unique_ptr<Ease::CustomEasingFunction> fallback;
};
Custom& custom() {
  static Custom c;
  return c;
}

}  // namespace

const Ease::IEasingFunction* Ease::GetFunction(Type type) {
  int i = static_cast<int>(type);
  // A value outside the enum, such as 31, falls back to Linear.
  return &table().formulas[static_cast<size_t>(i >= 0 && i < kTypeCount ? i : 0)];
}

const Ease::CustomEasingFunction* Ease::DefaultEasingFunction() {
  Custom& c = custom();
  // A smooth S from 0 to 1: two keys with flat tangents.
  if (!c.fallback) c.fallback = std::make_unique<CustomEasingFunction>("default", Curve{{{0, 0, 0, 0}, {1, 1, 0, 0}}});
  return c.fallback.get();
}

void Ease::Init(std::vector<CustomEasingFunction> customEasings) {
  Custom& c = custom();
  c.list = std::move(customEasings);
  c.link.clear();
  for (size_t i = 0; i < c.list.size(); ++i) {
    c.list[i].Init();
    c.link.emplace(StringHash(c.list[i].name), i);  // a later duplicate is ignored
  }
  c.fallback.reset();
  DefaultEasingFunction();
}

const Ease::IEasingFunction* Ease::GetCustomEasingFunction(const std::string& name) {
  Custom& c = custom();
  auto it = c.link.find(StringHash(name));
  if (it != c.link.end()) return &c.list[it->second];
  engine::Log::Error("[Tween]: Custom easing " + name + " is missing!");
  return DefaultEasingFunction();
}

const Ease::IEasingFunction* Ease::GetCustomEasingFunction(int32_t nameHash) {
  Custom& c = custom();
  auto it = c.link.find(nameHash);
  if (it != c.link.end()) return &c.list[it->second];
  engine::Log::Error("[Tween]: Custom easing is missing!");
  return DefaultEasingFunction();
}

// Checks entries in order and throws at the first bad one, so no partial list comes back. Messages
// carry the path, such as customEasings[2].name. Repeated names pass here; Init keeps the first.
std::vector<Ease::CustomEasingFunction> Ease::ParseCustomEasings(const nlohmann::json& j) {
  std::vector<CustomEasingFunction> out;
  if (!j.is_object() || !j.contains("customEasings") || !j["customEasings"].is_array())
    throw ContentError("field 'customEasings': a list is expected");
  const auto& list = j["customEasings"];
  for (size_t i = 0; i < list.size(); ++i) {
    std::string f = "customEasings[" + std::to_string(i) + "]";
    if (!list[i].is_object() || !list[i].contains("name") || !list[i]["name"].is_string())
      throw ContentError("field '" + f + ".name': a name is expected");
    if (!list[i].contains("curve")) throw ContentError("field '" + f + ".curve' is missing");
    out.emplace_back(list[i]["name"].get<std::string>(), CurveFromJson(list[i]["curve"], f + ".curve"));
  }
  return out;
}

void Ease::UnloadStatic() {
  Custom& c = custom();
  c.list.clear();
  c.link.clear();
  c.fallback.reset();
}

}  // namespace core
