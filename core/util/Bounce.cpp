/*
 * Drives a node's local scale from three authored curves with one float tween per bounce.
 * JuicyBounce keeps the curve time and a depth exponent between calls, so a retrigger first kills
 * the running tween, then searches the Y curve for a matching start. SimpleBounce restarts from
 * time 0. Both tweens hold a raw pointer to their struct, which must stay at its address while
 * they run.
 */
#include "core/util/Bounce.h"

#include <cmath>

#include "core/tween/TweenCases.h"

namespace core {

void JuicyBounce::Init(engine::GameObject* node) {
  transform = node;
  bounceValue = 0;
  bounceDepth = 1;
}

// Finds the earliest curve time whose Y scale is within 0.01 of the present one, retrying with
// finer steps: 0.01, 0.001, 0.0005 and so on. At rest bounceValue is 0, so the first sample
// matches and 0 is returned.
float JuicyBounce::StartTime() const {
  float target = bounceScaleY.Evaluate(bounceValue);
  for (int k = 0; k < 8; ++k) {
    float step = k == 0 ? 0.01f : 0.01f / (10.f * k);
    int steps = static_cast<int>(1.f / step + 0.5f);
    for (int i = 0; i <= steps; ++i) {
      float t = i * step;
      if (std::fabs(bounceScaleY.Evaluate(t) - target) < 0.01f) return t;
    }
  }
  return bounceValue;  // no closer match: resume where it is
}

void JuicyBounce::Bounce() {
  // Only a bounce cut short deepens the next: 1, 1.05, 1.1, up to maxBounceDepth.
  if (TweenExtensions::KillActive(bounceCase)) bounceDepth = std::min(bounceDepth + 0.05f, maxBounceDepth);
  engine::GameObject* node = transform.Get();
  if (!node) return;
  float s = StartTime();
  engine::Handle<engine::GameObject> h = transform;
  JuicyBounce* self = this;
  bounceCase = DoFloatOn(
      node, s, 1, bounceDuration,
      [self, h](float v) {
        if (!h) return;
        self->bounceValue = v;
        float d = self->bounceDepth;
        // Depth is an exponent, so a scale of 1 stays 1 while 1.2 at depth 2 becomes 1.44.
        h->transform().SetLocalScale({std::pow(self->bounceScaleX.Evaluate(v), d), std::pow(self->bounceScaleY.Evaluate(v), d),
                                      std::pow(self->bounceScaleZ.Evaluate(v), d)});
      });
  bounceCase->OnComplete([self] {
    self->bounceValue = 0;
    self->bounceDepth = 1;
  });
}

void JuicyBounce::Clear() {
  TweenExtensions::KillActive(bounceCase);
  bounceValue = 0;
  bounceDepth = 1;
}

void SimpleBounce::Bounce(SimpleCallback onComplete) {
  TweenExtensions::KillActive(bounceCase);
  engine::GameObject* node = transform.Get();
  if (!node) return;
  // Applies the starting pose now instead of leaving the old scale until the tween's first step.
  node->transform().SetLocalScale({bounceScaleX.Evaluate(0), bounceScaleY.Evaluate(0), bounceScaleZ.Evaluate(0)});
  SimpleBounce* self = this;
  engine::Handle<engine::GameObject> h = transform;
  bounceCase = DoFloatOn(node, 0, 1, bounceDuration, [self, h](float v) {
    if (h) h->transform().SetLocalScale({self->bounceScaleX.Evaluate(v), self->bounceScaleY.Evaluate(v), self->bounceScaleZ.Evaluate(v)});
  });
  if (onComplete) bounceCase->OnComplete(std::move(onComplete));
}

void SimpleBounce::Clear() { TweenExtensions::KillActive(bounceCase); }

}  // namespace core
