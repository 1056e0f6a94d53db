#pragma once
// The floating "COMBO xN" over a merged bubble: its text, outlined, drifting slowly upward.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Text.h"
#include "engine/scene/Component.h"

namespace game {

class ComboText : public engine::Component {
 public:
  // Units per second the text rises while it shows.
  float riseSpeed = 0.35f;

  void Spawn(const std::string& text, engine::Vec3 position);
  // Moves the text sideways so that, drawn at `scale`, all of it lies between `left` and `right`.
  void KeepWithin(float left, float right, float scale);
  engine::TextRenderer* Text() const { return text_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::TextRenderer* text_ = nullptr;
  std::vector<engine::TextRenderer*> outline_;  // darker copies behind, on child objects
};

}  // namespace game
