/*
 * Declares a value paired with an enabled flag, plus two bounce effects that tween a node's scale
 * along per-axis curves. Init supplies the node, and Bounce does nothing to the scale without one.
 * Clear stops the tween but leaves the node at the scale it last had.
 */
#pragma once
// Squash-and-stretch of a scene node, and authored values with an override switch.
#include "core/tween/TweenCase.h"
#include "core/util/Curve.h"
#include "engine/audio/Audio.h"

namespace core {

template <class T>
struct ToggleType {
  bool enabled = false;
  T value{};
  ToggleType() = default;
  ToggleType(bool e, T v) : enabled(e), value(std::move(v)) {}
  bool Enabled() const { return enabled; }
  const T& Value() const { return value; }
  // The stored value wins only when enabled: {false, 5} with fallback 3 gives 3, {true, 5} gives
  // 5.
  T Handle(T fallback) const { return enabled ? value : fallback; }
};
// Inheriting the constructors lets each named toggle be built from a flag and a value, as its base
// is.
struct BoolToggle : ToggleType<bool> { using ToggleType::ToggleType; };
struct FloatToggle : ToggleType<float> { using ToggleType::ToggleType; };
struct IntToggle : ToggleType<int32_t> { using ToggleType::ToggleType; };
struct LongToggle : ToggleType<int64_t> { using ToggleType::ToggleType; };
struct StringToggle : ToggleType<std::string> { using ToggleType::ToggleType; };
struct DoubleToggle : ToggleType<double> { using ToggleType::ToggleType; };
struct ObjectToggle : ToggleType<engine::Handle<engine::GameObject>> { using ToggleType::ToggleType; };
struct AudioClipToggle : ToggleType<std::shared_ptr<engine::AudioClip>> { using ToggleType::ToggleType; };
struct Vector3Toggle : ToggleType<engine::Vec3> { using ToggleType::ToggleType; };

// A bounce that deepens when retriggered and resumes where its Y curve is now.
struct JuicyBounce {
  float bounceDuration = 0.3f;
  // Upper limit of the exponent; at 2 the curve scales are at most squared.
  float maxBounceDepth = 2;
  Curve bounceScaleX, bounceScaleY, bounceScaleZ;
  // Curve time last applied by the tween, kept after a kill so that StartTime can resume from it.
  float bounceValue = 0;
  float bounceDepth = 1;
  TweenHandle bounceCase;
  engine::Handle<engine::GameObject> transform;

  void Init(engine::GameObject* node);
  void Bounce();
  void Clear();
  float StartTime() const;
};

struct SimpleBounce {
  float bounceDuration = 0.2f;
  Curve bounceScaleX, bounceScaleY, bounceScaleZ;
  TweenHandle bounceCase;
  engine::Handle<engine::GameObject> transform;

  void Init(engine::GameObject* node) { transform = node; }
  void Bounce(SimpleCallback onComplete = nullptr);
  void Clear();
};

}  // namespace core
