/*
 * Declares the tween factories for scene objects, sprites and sound, and defines the cases they
 * are built from. ValueCase blends a start and a result with the LerpUnclamped overload for its
 * value type and passes the outcome to a stored setter. The system cases have no target object and
 * therefore switch validation off; they serve waiting, polling and frame counting. Invoke does the
 * work of one step, while DefaultComplete puts the final state in place, so a new case has to
 * supply both along with Validate.
 */
#pragma once
// The concrete cases: the engine's system cases and the value cases of every target family.
#include <functional>

#include "core/tween/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/render/Renderer.h"

namespace core {

namespace SystemTweenCases {

// Changes nothing, neither on a step nor at the end, so only the passing of its time matters.
class Default : public TweenCase {
 public:
  Default() { needsValidation_ = false; }
  bool Validate() override { return true; }
  void Invoke(float) override {}
  void DefaultComplete() override {}
};

// Runs the callback on each step and hands it the case itself, so that the callback can act on the
// case, for instance by completing it once its condition holds.
class Condition : public TweenCase {
 public:
  explicit Condition(std::function<void(TweenCase*)> cb) : cb_(std::move(cb)) { needsValidation_ = false; }
  bool Validate() override { return true; }
  void Invoke(float) override {
    if (cb_) cb_(this);
  }
  void DefaultComplete() override {}

 private:
  std::function<void(TweenCase*)> cb_;
};

// Counts steps rather than seconds. The callback sits in DefaultComplete, so Invoke only counts
// down and asks for completion.
class NextFrame : public TweenCase {
 public:
  // The added one makes an offset of 0 finish on the first step and an offset of 2 on the third.
  NextFrame(SimpleCallback cb, int framesOffset) : cb_(std::move(cb)), frames_(framesOffset + 1) {
    needsValidation_ = false;
  }
  bool Validate() override { return true; }
  void Invoke(float) override {
    // Testing for zero or less lets a negative offset finish on the first step too.
    if (--frames_ <= 0) Complete();
  }
  void DefaultComplete() override {
    if (cb_) cb_();
  }

 private:
  SimpleCallback cb_;
  int frames_;
};

}  // namespace SystemTweenCases

// Progress outside 0 to 1 is let through so that an easing curve can overshoot: from 2 to 4 at t =
// 1.1 gives 4.2.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline engine::Vec2 LerpUnclamped(engine::Vec2 a, engine::Vec2 b, float t) { return a + (b - a) * t; }
inline engine::Vec3 LerpUnclamped(engine::Vec3 a, engine::Vec3 b, float t) { return a + (b - a) * t; }
// Blending is left to Color::Lerp, so that function decides what a t outside 0 to 1 does to a
// colour.
inline engine::Color LerpUnclamped(engine::Color a, engine::Color b, float t) { return engine::Color::Lerp(a, b, t); }
engine::Quat LerpUnclamped(engine::Quat a, engine::Quat b, float t);

// A value case: start read from the target at creation, result given; every step applies
// start + (result - start) * eased progress, and the end applies exactly the result. The
// factories give the setter's own type, so a step calls it directly.
template <class Value, class Apply = std::function<void(const Value&)>>
class ValueCase : public TweenCase {
 public:
  // The target may be null when the value belongs to the object as a whole; the parent is what
  // ties the case to the scene.
  ValueCase(engine::GameObject* parent, const engine::Object* target, Value start, Value result, Apply apply)
      : target_(target), start_(start), result_(result), apply_(std::move(apply)) {
    parentObject = parent;
  }
  // Has to hold before Invoke or DefaultComplete runs, because the setters dereference their
  // handles without a check.
  bool Validate() override { return parentObject.Alive() && (!target_ || target_.Alive()); }
  void Invoke(float) override { apply_(LerpUnclamped(start_, result_, Interpolate(state))); }
  // Applies the stored result instead of interpolating at 1, where float rounding or the easing
  // curve could leave the value slightly off.
  void DefaultComplete() override { apply_(result_); }
  const Value& startValue() const { return start_; }
  const Value& resultValue() const { return result_; }

 private:
  engine::Handle<engine::Object> target_;
  Value start_, result_;
  Apply apply_;
};

using engine::GameObject;
using engine::Vec3;

// ObjectTweenCases: scene objects.
TweenHandle DOScale(GameObject* target, Vec3 result, float time, float delay = 0, bool unscaled = false,
                    UpdateMethod method = UpdateMethod::Update);
// Uniform scale: the one number is used for x, y and z.
TweenHandle DOScale(GameObject* target, float result, float time, float delay = 0, bool unscaled = false,
                    UpdateMethod method = UpdateMethod::Update);
// Leaves x and z as they are at each step.
TweenHandle DOScaleY(GameObject* target, float result, float time, float delay = 0, bool unscaled = false,
                     UpdateMethod method = UpdateMethod::Update);
TweenHandle DOMove(GameObject* target, Vec3 result, float time, float delay = 0, bool unscaled = false,
                   UpdateMethod method = UpdateMethod::Update);
// The single-axis moves write only their own coordinate, so moves on different axes can overlap.
TweenHandle DOMoveX(GameObject* target, float result, float time, float delay = 0, bool unscaled = false,
                    UpdateMethod method = UpdateMethod::Update);
TweenHandle DOMoveY(GameObject* target, float result, float time, float delay = 0, bool unscaled = false,
                    UpdateMethod method = UpdateMethod::Update);
TweenHandle DOMoveZ(GameObject* target, float result, float time, float delay = 0, bool unscaled = false,
                    UpdateMethod method = UpdateMethod::Update);
// Works on the position relative to the parent, where DOMove uses the world position.
TweenHandle DOLocalMove(GameObject* target, Vec3 result, float time, float delay = 0, bool unscaled = false,
                        UpdateMethod method = UpdateMethod::Update);
// Angles are blended one by one, so the turn may take the long way round; use the quaternion form
// below for the shortest path.
TweenHandle DORotate(GameObject* target, Vec3 eulerAngles, float time, float delay = 0, bool unscaled = false,
                     UpdateMethod method = UpdateMethod::Update);
TweenHandle DOLocalRotate(GameObject* target, engine::Quat result, float time, float delay = 0, bool unscaled = false,
                          UpdateMethod method = UpdateMethod::Update);
// The tween lasts the sum of both times, and each phase has its own easing.
TweenHandle DOPushScale(GameObject* target, Vec3 firstScale, Vec3 secondScale, float firstScaleTime,
                        float secondScaleTime, Ease::Type firstScaleEasing = Ease::Type::Linear,
                        Ease::Type secondScaleEasing = Ease::Type::Linear, float delay = 0, bool unscaled = false,
                        UpdateMethod method = UpdateMethod::Update);
// Goes from minValue to maxValue in the first half of time and back in the second, on all three
// axes. It takes no update method and runs in UpdateMethod::Update.
TweenHandle DOPingPongScale(GameObject* target, float minValue, float maxValue, float time,
                            Ease::Type positiveScaleEasing = Ease::Type::Linear,
                            Ease::Type negativeScaleEasing = Ease::Type::Linear, float delay = 0, bool unscaled = false);
// Takes a speed in units per second instead of a time, and ends once the distance is at most
// minimumDistance.
TweenHandle DoFollow(GameObject* target, GameObject* followed, float speed, float minimumDistance, float delay = 0,
                     bool unscaled = false, UpdateMethod method = UpdateMethod::Update);

// A float driven for a scene object: stops by itself when the object is destroyed.
TweenHandle DoFloatOn(GameObject* owner, float start, float result, float time, SimpleFloatCallback callback,
                      float delay = 0, bool unscaled = false, UpdateMethod method = UpdateMethod::Update);

// SpriteTweenCases: sprites.
TweenHandle DOFade(engine::SpriteRenderer* target, float alpha, float time, float delay = 0, bool unscaled = false,
                   UpdateMethod method = UpdateMethod::Update);
// Alpha is part of the colour, so this would overwrite a DOFade running on the same sprite.
TweenHandle DOColor(engine::SpriteRenderer* target, engine::Color color, float time, float delay = 0,
                    bool unscaled = false, UpdateMethod method = UpdateMethod::Update);

// AudioTweenCases: sound sources.
TweenHandle DOVolume(engine::AudioSource* target, float volume, float time, float delay = 0, bool unscaled = false,
                     UpdateMethod method = UpdateMethod::Update);

}  // namespace core
