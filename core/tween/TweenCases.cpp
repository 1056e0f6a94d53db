/*
 * Builds and starts tweens for scene objects, sprites and sound sources. A factory for a single
 * property reads its present value, wraps the setter in a lambda and passes both to Value, which
 * makes a ValueCase and hands it to StartCase. Motions that do not fit one start and one result
 * have their own classes: PushScale, PingPongScale and Follow. Steps dereference their object
 * handles unchecked, so they rely on Validate having passed first. A null object gives a null
 * handle, which callers must be ready for.
 */
#include "core/tween/TweenCases.h"

#include <algorithm>

namespace core {

using engine::Color;
using engine::Quat;

Quat LerpUnclamped(Quat a, Quat b, float t) {
  // Take the short way round, then blend and renormalise (no clamping of t).
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negation are the same rotation, so flipping b when the dot is negative
  // picks the shorter arc. With a = (0,0,0,1) and b = (0,0,0,-1) the dot is -1, b becomes equal to
  // a, and the blend stays still instead of collapsing to zero length.
  if (dot < 0) b = {-b.x, -b.y, -b.z, -b.w};
  Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // Dividing by a length near zero would give infinities or NaN, so the end rotation is used
  // instead.
  if (len < 1e-8f) return b;
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

namespace {

// The start is taken by value when the factory is called, so a change made to the property during
// the delay is not picked up. V is deduced from both start and result, which must therefore have
// the same type. F stays the lambda's own type, which spares each step a std::function call.
template <class V, class F>
TweenHandle Value(GameObject* go, const engine::Object* target, V start, V result, F apply, float time, float delay,
                  bool unscaled, UpdateMethod method) {
  if (!go) return nullptr;
  auto c = std::make_shared<ValueCase<V, F>>(go, target, start, result, std::move(apply));
  return StartCase(c, time, delay, unscaled, method);
}

// Two-phase scale: to the first scale, then on to the second.
class PushScale : public TweenCase {
 public:
  PushScale(GameObject* go, Vec3 first, Vec3 second, float firstTime, Ease::Type e1, Ease::Type e2)
      : start_(go->transform().localScale()), first_(first), second_(second), firstTime_(firstTime),
        e1_(Ease::GetFunction(e1)), e2_(Ease::GetFunction(e2)) {
    parentObject = go;
  }
  bool Validate() override { return parentObject.Alive(); }
  void Invoke(float) override {
    // Turns overall progress back into seconds, since the two phases are split by time. With
    // phases of 0.2 and 0.3 s, state 0.6 gives 0.3 s elapsed, which is a third of the way through
    // the second phase.
    float elapsed = duration * state;
    auto& t = parentObject->transform();
    if (elapsed <= firstTime_) {
      // With a first time of zero only the very first instant lands here, and p = 0 keeps the
      // starting scale without a division by zero.
      float p = firstTime_ > 0 ? std::clamp(elapsed / firstTime_, 0.f, 1.f) : 0.f;
      t.SetLocalScale(LerpUnclamped(start_, first_, e1_->Interpolate(p)));
    } else {
      float rest = duration - firstTime_;
      float p = rest > 0 ? std::clamp((elapsed - firstTime_) / rest, 0.f, 1.f) : 1.f;
      t.SetLocalScale(LerpUnclamped(first_, second_, e2_->Interpolate(p)));
    }
  }
  // Sets the second scale itself, so the end does not depend on rounding or on where the easing
  // curve finishes.
  void DefaultComplete() override { parentObject->transform().SetLocalScale(second_); }

 private:
  Vec3 start_, first_, second_;
  float firstTime_;
  const Ease::IEasingFunction *e1_, *e2_;
};

// There and back: min to max in the first half, back to min in the second.
class PingPongScale : public TweenCase {
 public:
  PingPongScale(GameObject* go, float minV, float maxV, Ease::Type up, Ease::Type down)
      : min_(minV), max_(maxV), up_(Ease::GetFunction(up)), down_(Ease::GetFunction(down)) {
    parentObject = go;
  }
  bool Validate() override { return parentObject.Alive(); }
  void Invoke(float dt) override {
    // Keeps its own running time from dt rather than using state, and each half is then eased by
    // its own curve. With a duration of 1, a clock of 0.25 is halfway up and 0.75 is halfway down.
    clock_ += dt;
    float half = duration / 2;
    float v = clock_ < half ? LerpUnclamped(min_, max_, up_->Interpolate(half > 0 ? clock_ / half : 1))
                            : LerpUnclamped(max_, min_, down_->Interpolate(half > 0 ? std::min(1.f, (clock_ - half) / half) : 1));
    parentObject->transform().SetLocalScale({v, v, v});
  }
  // Finishes at the minimum given by the caller; the scale the object had before the tween is not
  // restored.
  void DefaultComplete() override { parentObject->transform().SetLocalScale({min_, min_, min_}); }

 private:
  float min_, max_, clock_ = 0;
  const Ease::IEasingFunction *up_, *down_;
};

// Moves towards a moving object at a bounded speed; done when close enough.
class Follow : public TweenCase {
 public:
  Follow(GameObject* go, GameObject* followed, float speed, float minimumDistance)
      : followed_(followed), speed_(speed), minDistance_(minimumDistance) {
    parentObject = go;
  }
  // Both objects are read on each step, so losing either one makes the case invalid.
  bool Validate() override { return parentObject.Alive() && followed_.Alive(); }
  void Invoke(float dt) override {
    auto& t = parentObject->transform();
    Vec3 to = followed_->transform().position();
    Vec3 d = to - t.position();
    float dist = d.Length();
    float stepLen = speed_ * dt;
    // Snapping when the step covers the remaining distance prevents overshoot, and also keeps a
    // distance of zero out of the division below. With speed 10 and dt 0.1 the step is 1, so at
    // distance 4 the object moves a quarter of the way.
    if (dist <= stepLen) t.SetPosition(to);
    else t.SetPosition(t.position() + d * (stepLen / dist));
    // Measured again after the move, so the case can finish in the same step that brings the
    // object within range.
    if ((to - t.position()).Length() <= minDistance_) Complete();
  }
  void DefaultComplete() override {
    // Completing puts the object right on the followed one, not at the minimum distance. An empty
    // handle leaves it where it is.
    if (followed_) parentObject->transform().SetPosition(followed_->transform().position());
  }

 private:
  engine::Handle<GameObject> followed_;
  float speed_, minDistance_;
};

}  // namespace

TweenHandle DOScale(GameObject* go, Vec3 result, float time, float delay, bool unscaled, UpdateMethod m) {
  if (!go) return nullptr;
  // The lambda outlives this call, so it captures a handle instead of the raw pointer.
  engine::Handle<GameObject> h(go);
  return Value(go, nullptr, go->transform().localScale(), result, [h](const Vec3& v) { h->transform().SetLocalScale(v); },
               time, delay, unscaled, m);
}

TweenHandle DOScale(GameObject* go, float result, float time, float delay, bool unscaled, UpdateMethod m) {
  return DOScale(go, Vec3{result, result, result}, time, delay, unscaled, m);
}

TweenHandle DOScaleY(GameObject* go, float result, float time, float delay, bool unscaled, UpdateMethod m) {
  if (!go) return nullptr;
  engine::Handle<GameObject> h(go);
  return Value(go, nullptr, go->transform().localScale().y, result,
               [h](const float& v) {
                 // The scale is read afresh on each step and only y is replaced, so x and z may be
                 // changed by others while this runs.
                 Vec3 s = h->transform().localScale();
                 h->transform().SetLocalScale({s.x, v, s.z});
               },
               time, delay, unscaled, m);
}

TweenHandle DOMove(GameObject* go, Vec3 result, float time, float delay, bool unscaled, UpdateMethod m) {
  if (!go) return nullptr;
  engine::Handle<GameObject> h(go);
  return Value(go, nullptr, go->transform().position(), result, [h](const Vec3& v) { h->transform().SetPosition(v); },
               time, delay, unscaled, m);
}

namespace {
// Shared body of the single-axis moves: axis 0 is x, 1 is y and any other value is z.
TweenHandle MoveAxis(GameObject* go, int axis, float result, float time, float delay, bool unscaled, UpdateMethod m) {
  if (!go) return nullptr;
  engine::Handle<GameObject> h(go);
  Vec3 p = go->transform().position();
  float start = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
  return Value(go, nullptr, start, result,
               [h, axis](const float& v) {
                 // Rereading the position lets moves on different axes run together on one object
                 // without undoing each other.
                 Vec3 q = h->transform().position();
                 (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = v;
                 h->transform().SetPosition(q);
               },
               time, delay, unscaled, m);
}
}  // namespace

TweenHandle DOMoveX(GameObject* go, float r, float t, float d, bool u, UpdateMethod m) { return MoveAxis(go, 0, r, t, d, u, m); }
TweenHandle DOMoveY(GameObject* go, float r, float t, float d, bool u, UpdateMethod m) { return MoveAxis(go, 1, r, t, d, u, m); }
TweenHandle DOMoveZ(GameObject* go, float r, float t, float d, bool u, UpdateMethod m) { return MoveAxis(go, 2, r, t, d, u, m); }

TweenHandle DOLocalMove(GameObject* go, Vec3 result, float time, float delay, bool unscaled, UpdateMethod m) {
  if (!go) return nullptr;
  engine::Handle<GameObject> h(go);
  return Value(go, nullptr, go->transform().localPosition(), result,
               [h](const Vec3& v) { h->transform().SetLocalPosition(v); }, time, delay, unscaled, m);
}

TweenHandle DORotate(GameObject* go, Vec3 euler, float time, float delay, bool unscaled, UpdateMethod m) {
  if (!go) return nullptr;
  engine::Handle<GameObject> h(go);
  // Interpolates the three angles as plain numbers, with no search for the shorter way: a
  // component going from 350 to 10 passes through 180 at the middle. DOLocalRotate blends
  // quaternions and does take the short way.
  return Value(go, nullptr, go->transform().eulerAngles(), euler,
               [h](const Vec3& v) { h->transform().SetRotation(Quat::Euler(v)); }, time, delay, unscaled, m);
}

TweenHandle DOLocalRotate(GameObject* go, Quat result, float time, float delay, bool unscaled, UpdateMethod m) {
  if (!go) return nullptr;
  engine::Handle<GameObject> h(go);
  return Value(go, nullptr, go->transform().localRotation(), result,
               [h](const Quat& q) { h->transform().SetLocalRotation(q); }, time, delay, unscaled, m);
}

TweenHandle DOPushScale(GameObject* go, Vec3 first, Vec3 second, float firstTime, float secondTime, Ease::Type e1,
                        Ease::Type e2, float delay, bool unscaled, UpdateMethod m) {
  if (!go) return nullptr;
  // The case is told only the first time; it gets the second as what is left of the total
  // duration.
  return StartCase(std::make_shared<PushScale>(go, first, second, firstTime, e1, e2), firstTime + secondTime, delay,
               unscaled, m);
}

TweenHandle DOPingPongScale(GameObject* go, float minV, float maxV, float time, Ease::Type up, Ease::Type down,
                            float delay, bool unscaled) {
  if (!go) return nullptr;
  return StartCase(std::make_shared<PingPongScale>(go, minV, maxV, up, down), time, delay, unscaled, UpdateMethod::Update);
}

TweenHandle DoFollow(GameObject* go, GameObject* followed, float speed, float minimumDistance, float delay,
                     bool unscaled, UpdateMethod m) {
  if (!go || !followed) return nullptr;
  // The largest float stands in for a duration because arrival, not time, ends a follow: Invoke
  // completes the case by distance.
  return StartCase(std::make_shared<Follow>(go, followed, speed, minimumDistance), std::numeric_limits<float>::max(), delay,
               unscaled, m);
}

TweenHandle DoFloatOn(GameObject* owner, float start, float result, float time, SimpleFloatCallback cb, float delay,
                      bool unscaled, UpdateMethod m) {
  // The null check on the owner is left to Value, as nothing here dereferences it. An empty
  // callback is accepted and simply skipped.
  return Value(owner, nullptr, start, result, [cb = std::move(cb)](const float& v) { if (cb) cb(v); }, time, delay,
               unscaled, m);
}

TweenHandle DOFade(engine::SpriteRenderer* s, float alpha, float time, float delay, bool unscaled, UpdateMethod m) {
  if (!s) return nullptr;
  engine::Handle<engine::SpriteRenderer> h(s);
  // Writes alpha alone, so the sprite's red, green and blue can change during the fade.
  return Value(&s->gameObject(), s, s->color.a, alpha, [h](const float& a) { h->color.a = a; }, time, delay, unscaled, m);
}

TweenHandle DOColor(engine::SpriteRenderer* s, Color color, float time, float delay, bool unscaled, UpdateMethod m) {
  if (!s) return nullptr;
  engine::Handle<engine::SpriteRenderer> h(s);
  return Value(&s->gameObject(), s, s->color, color, [h](const Color& c) { h->color = c; }, time, delay, unscaled, m);
}

TweenHandle DOVolume(engine::AudioSource* a, float volume, float time, float delay, bool unscaled, UpdateMethod m) {
  if (!a) return nullptr;
  engine::Handle<engine::AudioSource> h(a);
  return Value(&a->gameObject(), a, a->volume(), volume, [h](const float& v) { h->SetVolume(v); }, time, delay, unscaled, m);
}

}  // namespace core
