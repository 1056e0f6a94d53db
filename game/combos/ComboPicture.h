#pragma once
// A short-lived picture of a combo effect: it grows, turns and fades over its life, and its
// sparks burst again every time the pool hands it out.
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Particles.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class ComboPicture : public engine::Component {
 public:
  float lifetime = 0.5f;  // seconds from full to gone
  float fromScale = 0.5f, toScale = 1;
  float spin = 0;         // degrees per second
  float fadeStart = 0.3f;  // share of the life before the fade begins
  engine::Handle<engine::GameObject> body;  // what grows and turns: its sprites; the sparks stay at scale 1

  float Age() const { return age_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Apply();
  struct Tinted {
    engine::SpriteRenderer* sprite;
    engine::Color color;
  };
  std::vector<Tinted> sprites_;
  std::vector<engine::ParticleSystem*> sparks_;
  float age_ = 0;
};

}  // namespace game
