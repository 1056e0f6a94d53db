/*
 * Drives a pooled picture from one clock, age_: enabling restarts it, each frame adds to it, and
 * Apply derives scale, turn and alpha from it.
 */
#include "game/combos/ComboPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace game {

void ComboPicture::Awake() {
  std::vector<engine::SpriteRenderer*> sprites;
  gameObject().GetAllInTree(sprites, true);
  for (auto* s : sprites) sprites_.push_back({s, s->color});
  gameObject().GetAllInTree(sparks_, true);
}

void ComboPicture::OnEnable() {
  age_ = 0;
  Apply();
  for (auto* p : sparks_) {
    p->Clear();
    p->Play();
  }
}

void ComboPicture::Update() {
  age_ += engine::Time::deltaTime();
  Apply();
}

void ComboPicture::Apply() {
  float t = lifetime > 0 ? std::clamp(age_ / lifetime, 0.f, 1.f) : 1.f;
  // Halfway through, 1 - 0.125 gives 0.875, so a scale going from 0.5 to 1 is already at 0.9375.
  float grow = 1 - (1 - t) * (1 - t) * (1 - t);  // fast out, soft landing
  float s = fromScale + (toScale - fromScale) * grow;
  engine::GameObject* b = body.Get();
  engine::Transform& t2 = b ? b->transform() : transform();
  t2.SetLocalScale({s, s, 1});
  if (spin != 0) t2.SetLocalRotation(engine::Quat::Euler(0, 0, spin * age_));
  float fade = t <= fadeStart ? 1.f : 1 - (t - fadeStart) / std::max(1e-4f, 1 - fadeStart);
  // Fades from the colour Awake recorded; multiplying the current one would compound every frame.
  for (auto& s : sprites_) s.sprite->color = s.color.WithAlpha(s.color.a * fade);
}

}  // namespace game
