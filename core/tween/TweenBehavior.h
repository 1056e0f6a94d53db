/*
 * Plays a tween on the component's own object each time it is enabled, and repeats it as
 * configured. Awake records the object's value once; OnEnable derives the start and end from it
 * and the target, and StartLoop writes the start, runs one case and hooks LoopEnd to its
 * completion. LoopEnd shifts the two ends by loop type and calls StartLoop again, until the loop
 * count is reached or the component is disabled. The derived classes supply how the value is read,
 * written and animated.
 */
#pragma once
// Authored tweens that animate their own object whenever they are enabled.
#include <optional>

#include "core/tween/TweenCases.h"
#include "core/tween/UITweenCases.h"

namespace core {

enum class LoopType : int32_t { Repeat = 0, Yoyo = 1, Increment = 2 };
enum class TweenDirection : int32_t { From = 0, To = 1 };

// Value needs + and - as well as copying, because LoopEnd's Increment branch is compiled for each
// type whether or not it is used.
template <class Value>
class TweenBehavior : public engine::Component {
 public:
  float duration = 1;
  float delay = 0;
  Ease::Type easing = Ease::Type::Linear;
  bool hasCustomCurve = false;
  Curve customCurve;
  int loopAmount = 1;  // 0 or less: until disabled
  LoopType loopType = LoopType::Repeat;
  TweenDirection type = TweenDirection::To;
  Value target{};

  TweenHandle Case() const { return tweenCase_; }

 protected:
  virtual Value Current() const = 0;
  virtual void Set(const Value& v) = 0;
  virtual TweenHandle Run(const Value& end, float time) = 0;

  void Awake() override { initialValue_ = Current(); }
  // Both ends are rebuilt from the value Awake recorded, so leftovers of an interrupted or
  // incremented run do not carry over. With From, the object jumps to the target and animates back
  // to its initial value.
  void OnEnable() override {
    startValue_ = type == TweenDirection::To ? initialValue_ : target;
    endValue_ = type == TweenDirection::To ? target : initialValue_;
    loopId_ = 0;
    StartLoop(delay);
  }
  void OnDisable() override { TweenExtensions::KillActive(tweenCase_); }

 private:
  void StartLoop(float withDelay) {
    // Run receives only the end value, so the start must be in place first. It shows at once, even
    // while a delay is still running.
    Set(startValue_);
    tweenCase_ = Run(endValue_, duration);
    // With no case there is no completion to call LoopEnd, so the looping ends here.
    if (!tweenCase_) return;
    ++loopId_;
    tweenCase_->SetDelay(withDelay);
    if (hasCustomCurve) tweenCase_->SetCurveEasing(customCurve);
    else tweenCase_->SetEasing(easing);
    // loopId_ already counts this run. With loopAmount 3, runs 1 and 2 get a completion action and
    // run 3 does not; with 0 or less the two never match and it goes on.
    if (loopId_ != loopAmount) {
      engine::Handle<engine::Component> self(this);
      tweenCase_->OnComplete([this, self] {
        // The handle tells whether the component still exists when the case completes; `this`
        // alone could not.
        if (self) LoopEnd();
      });
    }
  }
  // From a run of 0 to 10, Repeat plays 0 to 10 again, Yoyo plays 10 to 0, and Increment plays 10
  // to 20, then 20 to 30.
  void LoopEnd() {
    if (loopType == LoopType::Increment) {
      Value step = endValue_ - startValue_;
      startValue_ = endValue_;
      endValue_ = endValue_ + step;
    } else if (loopType == LoopType::Yoyo) {
      std::swap(startValue_, endValue_);
    }
    // The authored delay applies to the first run only.
    StartLoop(0);
  }

  Value initialValue_{}, startValue_{}, endValue_{};
  int loopId_ = 0;
  TweenHandle tweenCase_;
};

class ScaleTweenBehavior : public TweenBehavior<engine::Vec3> {
 protected:
  engine::Vec3 Current() const override { return transform().localScale(); }
  void Set(const engine::Vec3& v) override { transform().SetLocalScale(v); }
  TweenHandle Run(const engine::Vec3& end, float time) override { return DOScale(&gameObject(), end, time); }
};

class RotateTweenBehavior : public TweenBehavior<engine::Vec3> {
 protected:
  engine::Vec3 Current() const override { return transform().localEulerAngles(); }
  void Set(const engine::Vec3& v) override {
    current_ = v;
    transform().SetLocalEulerAngles(v);
  }
  TweenHandle Run(const engine::Vec3& end, float time) override {
    // Euler angles interpolated as numbers, so a loop can turn past 360.
    engine::Handle<engine::GameObject> h(&gameObject());
    // Taken from the numbers last set, not from the transform, whose angles may read back in
    // another form: 450 could return as 90 and spoil an Increment loop.
    engine::Vec3 from = current_;
    auto c = std::make_shared<ValueCase<engine::Vec3>>(&gameObject(), nullptr, from, end, [this, h](const engine::Vec3& v) {
      if (h) {
        current_ = v;
        h->transform().SetLocalEulerAngles(v);
      }
    });
    return StartCase(c, time, 0, false, UpdateMethod::Update);
  }

 private:
  engine::Vec3 current_{};
};

class FadeTweenBehavior : public TweenBehavior<float> {
 protected:
  engine::WidgetGroup* Group() {
    auto* g = gameObject().Get<engine::WidgetGroup>();
    return g ? g : gameObject().Add<engine::WidgetGroup>();
  }
  // Reads without adding a group, so Awake leaves the object as it is; the first Set adds one when
  // it is absent, and 1 stands for its alpha until then.
  float Current() const override {
    auto* g = gameObject().Get<engine::WidgetGroup>();
    return g ? g->alpha : 1.f;
  }
  void Set(const float& v) override { Group()->alpha = v; }
  TweenHandle Run(const float& end, float time) override { return DOFade(Group(), end, time); }
};

// The Graphic is looked up at each call, so one exchanged while disabled is used at the next
// enable, though the initial color still dates from Awake.
class ColorTweenBehavior : public TweenBehavior<engine::Color> {
 protected:
  engine::Color Current() const override {
    auto* g = gameObject().Get<engine::Graphic>();
    return g ? g->color : engine::Color::White();
  }
  void Set(const engine::Color& v) override {
    if (auto* g = gameObject().Get<engine::Graphic>()) g->color = v;
  }
  TweenHandle Run(const engine::Color& end, float time) override {
    return DOColor(gameObject().Get<engine::Graphic>(), end, time);
  }
};

// The rect is dereferenced unchecked, so UIRect::Of must find one by the time Awake runs.
class AnchoredPositionTweenBehavior : public TweenBehavior<engine::Vec2> {
 protected:
  engine::Vec2 Current() const override { return engine::UIRect::Of(&gameObject())->anchoredPosition; }
  void Set(const engine::Vec2& v) override { engine::UIRect::Of(&gameObject())->anchoredPosition = v; }
  TweenHandle Run(const engine::Vec2& end, float time) override {
    return DOAnchoredPosition(engine::UIRect::Of(&gameObject()), end, time);
  }
};

}  // namespace core
