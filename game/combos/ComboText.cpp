#include "game/combos/ComboText.h"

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

void ComboText::Update() {
  engine::Vec3 p = transform().position();
  p.y += riseSpeed * engine::Time::deltaTime();
  transform().SetPosition(p);
}

}  // namespace game
