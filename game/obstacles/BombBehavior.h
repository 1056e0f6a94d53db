#pragma once
// A bomb on the field: a fast enough bubble lights its fuse; when the fuse has burnt it throws
// the bubbles within its radius outwards, cracks ice and crates there, and goes back to its pool.
#include <string>

#include "core/tween/TweenCase.h"
#include "core/util/Bounce.h"
#include "core/util/Curve.h"
#include "engine/physics/Physics.h"
#include "engine/render/Particles.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace game {

class BombBehavior : public engine::Component {
 public:
  engine::Handle<engine::GameObject> graphicsTransform;
  engine::MeshRenderer* bombSpriteView = nullptr;  // its "_OverlayValue" and alpha are animated
  engine::ParticleSystem* fuseParticles = nullptr;
  float explosionForce = 5;
  float explosionDistance = 2.5f;  // world units
  float explosionDelay = 2;        // seconds at time multiplier 1
  core::Curve explosionAnimation;  // overlay by fuse progress
  float minVelocity = 1;           // a bubble at exactly this speed lights the fuse
  core::JuicyBounce graphicsBounce;
  std::string particleName;
  std::string ringParticleName;  // the shock ring drawn with the blast; none when empty
  bool devMode = false;  // stays on the field after the blast

  bool IsExploded() const { return isExploded_; }
  float TimeMultiplier() const { return timeMultiplier_; }
  // Lights the fuse without a contact, scaled by `timeMultiplier`; nothing when already lit.
  void ForceExplode(float timeMultiplier);

  void OnContactBegin(const engine::Contact& contact) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void LightFuse();
  void Detonate();
  void SetOverlay(float v);
  void SetAlpha(float a);

  bool isExploded_ = false;
  float timeMultiplier_ = 1;
  core::TweenHandle explosionTween_, appearTween_;
};

}  // namespace game
