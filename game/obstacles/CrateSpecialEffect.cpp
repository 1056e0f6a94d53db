/*
 * Boxes a bubble and wears the box down blow by blow. OnCreated hides the bubble's mesh, stores
 * its material, mass and damping and puts the crate's in their place; OnBubbleDisabled gives them
 * back and destroys the effect object. In between, OnBubbleCollided lets strong enough strikes
 * through to Hit, which counts down, changes the picture and, at zero, drops bubbles and ends the
 * effect.
 */
#include "game/obstacles/CrateSpecialEffect.h"

#include <algorithm>

#include "core/audio/AudioController.h"
#include "core/haptic/Haptic.h"
#include "core/particles/ParticlesController.h"
#include "engine/platform/Random.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/bubbles/BubbleGraphicsBehavior.h"
#include "game/bubbles/WallRoom.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"

namespace game {

namespace {
void ShowMesh(BubbleBehavior* b, bool on) {
  if (b && b->Graphics() && b->Graphics()->meshView()) b->Graphics()->meshView()->SetEnabled(on);
}
}  // namespace

void CrateSpecialEffect::UpdateSprite() {
  // Health 3 shows picture 2. Health above the number of pictures clamps to one past the end,
  // which leaves the current picture alone, and zero health stays on picture 0.
  int index = std::clamp(currentHealth_ - 1, 0, static_cast<int>(crackSprites.size()));
  if (crateSpriteView && index < static_cast<int>(crackSprites.size()))
    crateSpriteView->sprite = crackSprites[static_cast<size_t>(index)];
  if (crateSpriteView && splitSprite && currentHealth_ == 1 && health > 1) crateSpriteView->sprite = splitSprite;
}

void CrateSpecialEffect::OnCreated() {
  BubbleBehavior* b = LinkedBubble();
  ShowMesh(b, false);
  if (b && b->ColliderRef()) {
    // The old values must be read before they are overwritten, as OnBubbleDisabled has no other
    // source for them.
    tempPhysicMaterial_ = b->ColliderRef()->material();
    b->ColliderRef()->SetMaterial(physicMaterial);
  }
  if (b && b->RB()) {
    tempLinearDrag_ = b->RB()->linearDamping();
    tempMass_ = b->RB()->mass();
    b->RB()->SetLinearDamping(linearDrag);
    b->RB()->SetMass(mass);
  }
  if (b) b->SetMagnetActive(false);
  currentHealth_ = health;
  UpdateSprite();
}

void CrateSpecialEffect::OnBubbleCollided(BubbleBehavior* other) {
  if (!other) return;
  // A striker without a body cannot show its speed and does not count; one at exactly minVelocity
  // does.
  if (useVelocity && (!other->RB() || other->RB()->velocity().Length() < minVelocity)) return;
  core::Haptic::Play(core::Haptic::HAPTIC_MEDIUM);
  Hit();
}

void CrateSpecialEffect::Hit() {
  --currentHealth_;
  core::AudioController::PlayNamed(&core::AudioClips::crateCrackSound);
  UpdateSprite();
  engine::Vec3 at = transform().position();
  if (auto p = core::ParticlesController::PlayParticle(crackParticleName)) p->SetPosition(at);
  if (currentHealth_ > 0) return;
  LevelBehavior* field = LevelController::LevelBehavior();
  for (int i = 0; i < dropBubbles && field; ++i) {
    BubbleBehavior* nb = field->SpawnRandomBubble(true, false);
    if (!nb) continue;
    engine::Vec3 p{at.x + engine::Random::Range(-0.5f, 0.5f), at.y + engine::Random::Range(-0.5f, 0.5f), at.z};
    // Beside a crate against a wall the drop would land in the wall and stay there for good.
    engine::Vec2 fit = OutOfTheWalls(p.xy(), at.xy(), nb->GrownRadius());
    p = {fit.x, fit.y, at.z};
    nb->transform().SetPosition(p);
    // The push is towards the crate's centre: a drop at offset (0.3, 0.4) has length 0.5 and, with
    // dropForce 2, gets (-1.2, -1.6). A drop right on the centre has no direction and gets none.
    engine::Vec2 d{at.x - p.x, at.y - p.y};
    float len = d.Length();
    if (nb->RB() && len >= 0.00001f) nb->RB()->AddImpulse(d / len * dropForce);
  }
  if (auto* g = graphicsObject.Get()) g->SetActive(false);
  DisableEffect();
}

void CrateSpecialEffect::OnBubbleDisabled() {
  BubbleBehavior* b = LinkedBubble();
  if (b && b->ColliderRef()) b->ColliderRef()->SetMaterial(tempPhysicMaterial_);
  if (b && b->RB()) {
    b->RB()->SetMass(tempMass_);
    b->RB()->SetLinearDamping(tempLinearDrag_);
  }
  if (b) b->SetMagnetActive(true);
  ShowMesh(b, true);
  if (auto* g = graphicsObject.Get()) g->SetActive(false);
  engine::Destroy(&gameObject());
}

}  // namespace game
