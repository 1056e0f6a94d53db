/*
 * Puts built-in formulas and authored curves behind one interface, so a caller can hold either by
 * the same pointer. The access is static: Init loads the authored curves, the lookups return
 * functions owned by the class, and UnloadStatic drops the authored ones.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/util/Curve.h"
#include "engine/scene/StaticState.h"

namespace core {

class Ease {
 public:
  // The values index the formula table, so its order and kTypeCount must change together with
  // them. QuadOutIn starts and ends slowly like the InOut types: 0.25 gives 0.125.
  enum class Type : int32_t {
    Linear = 0, QuadIn, QuadOut, QuadOutIn, CubicIn, CubicOut, CubicInOut, QuartIn, QuartOut, QuartInOut,
    QuintIn, QuintOut, QuintInOut, SineIn, SineOut, SineInOut, CircIn, CircOut, CircInOut, ExpoIn, ExpoOut,
    ExpoInOut, ElasticIn, ElasticOut, ElastinInOut, BackIn, BackOut, BackInOut, BounceIn, BounceOut, BounceInOut,
  };
  static constexpr int kTypeCount = 31;
  static constexpr float PI = 3.1415927f;
  static constexpr float HALF_PI = 1.5707964f;

  class IEasingFunction {
   public:
    virtual ~IEasingFunction() = default;
    virtual float Interpolate(float p) const = 0;
  };

  // Stretches p over the curve's own length: with the last key at 2, p = 0.5 reads the curve at 1.
  class CurveEasingFunction : public IEasingFunction {
   public:
    explicit CurveEasingFunction(Curve curve) : easingCurve(std::move(curve)), totalEasingTime(easingCurve.LastKeyTime()) {}
    float Interpolate(float p) const override { return easingCurve.Evaluate(p * totalEasingTime); }
    // Must stay declared before totalEasingTime: members initialise in this order, and the
    // constructor reads the last key from the stored curve.
    Curve easingCurve;
    float totalEasingTime;
  };

  class CustomEasingFunction : public CurveEasingFunction {
   public:
    CustomEasingFunction(std::string n, Curve curve) : CurveEasingFunction(std::move(curve)), name(std::move(n)) {}
    const std::string& Name() const { return name; }
    void Init() { totalEasingTime = easingCurve.LastKeyTime(); }
    std::string name;
  };

  static void Init(std::vector<CustomEasingFunction> customEasings);
  static const IEasingFunction* GetFunction(Type type);
  static float Interpolate(float p, Type type) { return GetFunction(type)->Interpolate(p); }
  static const IEasingFunction* GetCustomEasingFunction(const std::string& name);
  static const IEasingFunction* GetCustomEasingFunction(int32_t nameHash);
  static const CustomEasingFunction* DefaultEasingFunction();
  // Reads {"customEasings": [{"name": ..., "curve": [[t, v, in, out], ...]}]}; throws ContentError.
  static std::vector<CustomEasingFunction> ParseCustomEasings(const nlohmann::json& j);
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);
};

}  // namespace core
