/*
 * Places a combo's text and its outline copies, then lets them rise each frame; KeepWithin
 * measures what Spawn wrote, so it has to come after it.
 */
#include "game/combos/ComboText.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace game {

void ComboText::Awake() {
  text_ = gameObject().Get<engine::TextRenderer>();
  for (auto& child : gameObject().children())
    if (auto* t = child->Get<engine::TextRenderer>()) outline_.push_back(t);
}

void ComboText::Spawn(const std::string& text, engine::Vec3 position) {
  transform().SetPosition(position);
  if (text_) text_->text = text;
  for (auto* t : outline_) t->text = text;
}

void ComboText::KeepWithin(float left, float right, float scale) {
  if (!text_) return;
  engine::Vec2 size = engine::TextCache::Measure(text_->text, 64, text_->style);
  // As the renderer draws it: the line's height in world units, the width in proportion.
  float half = size.y > 0 ? 0.5f * text_->lineHeight * scale * size.x / size.y : 0;
  engine::Vec3 p = transform().position();
  float lo = left + half, hi = right - half;
  // A text wider than the field is centred, since clamp needs lo <= hi: with walls at -2 and 2 and
  // a half width of 3, lo is 1, hi is -1 and x becomes 0.
  p.x = lo > hi ? (left + right) / 2 : std::clamp(p.x, lo, hi);
  transform().SetPosition(p);
}

void ComboText::Update() {
  engine::Vec3 p = transform().position();
  p.y += riseSpeed * engine::Time::deltaTime();
  transform().SetPosition(p);
}

}  // namespace game
