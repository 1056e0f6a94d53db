/*
 * Runs a bomb from its appearing to its return to the pool. OnEnable resets it and scales it in; a
 * fast enough bubble or ForceExplode then sets isExploded_, which already means "fuse lit", and
 * calls LightFuse. The fuse tween ends in Detonate, which pushes and hits what is near and fades
 * the sprite out, after which the object is switched off. Fuse and fade share explosionTween_, so
 * killing that one handle stops whichever is running.
 */
#include "game/obstacles/BombBehavior.h"

#include <algorithm>

#include "core/audio/AudioController.h"
#include "core/haptic/Haptic.h"
#include "core/particles/ParticlesController.h"
#include "core/tween/Ease.h"
#include "core/tween/Tween.h"
#include "core/tween/TweenCases.h"
#include "engine/scene/GameObject.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/flow/LevelController.h"
#include "game/obstacles/CageBehavior.h"
#include "game/obstacles/CrateSpecialEffect.h"
#include "game/obstacles/IceSpecialEffect.h"
#include "game/playfield/LevelBehavior.h"

namespace game {

using core::TweenExtensions::KillActive;
using engine::Vec2;
using engine::Vec3;

void BombBehavior::Awake() { graphicsBounce.Init(graphicsTransform.Get()); }

void BombBehavior::SetOverlay(float v) {
  if (bombSpriteView) bombSpriteView->properties.SetFloat("_OverlayValue", v);
}

void BombBehavior::SetAlpha(float a) {
  if (bombSpriteView) bombSpriteView->properties.color = bombSpriteView->properties.color.WithAlpha(a);
}

// Undoes what the last use left behind: a blast ends with the sprite faded to alpha 0 and its
// overlay at 1.
void BombBehavior::OnEnable() {
  SetAlpha(1);
  SetOverlay(0);
  if (fuseParticles) fuseParticles->Stop(true);
  isExploded_ = false;
  KillActive(explosionTween_);
  KillActive(appearTween_);
  transform().SetLocalScale({0, 0, 0});
  appearTween_ = core::DOScale(&gameObject(), 1.f, 0.5f);
  if (appearTween_) appearTween_->SetCustomEasing(core::Ease::GetCustomEasingFunction("BackOutLight"));
}

// Back in its pool: a lit fuse goes out with it, so it never bursts on the next level or the map.
void BombBehavior::OnDisable() {
  KillActive(explosionTween_);
  KillActive(appearTween_);
  if (fuseParticles) fuseParticles->Stop(true);
  isExploded_ = false;
}

void BombBehavior::OnDestroy() {
  KillActive(explosionTween_);
  KillActive(appearTween_);
}

void BombBehavior::OnContactBegin(const engine::Contact& c) {
  if (!c.gameObject || !c.gameObject->HasTag(PhysicsHelper::TAG_BUBBLE)) return;
  auto* bubble = c.gameObject->Get<BubbleBehavior>();
  // One fuse per enabling: later contacts are ignored until OnEnable or OnDisable clears the flag.
  if (!bubble || !bubble->RB() || isExploded_) return;
  if (bubble->RB()->velocity().Length() < minVelocity) return;
  isExploded_ = true;
  timeMultiplier_ = 1;
  LightFuse();
}

// The multiplier stretches both the fuse and the final fade: with a delay of 2 and a multiplier of
// 0.5 the fuse burns 1 second and the fade takes 0.1.
void BombBehavior::ForceExplode(float timeMultiplier) {
  if (isExploded_) return;
  isExploded_ = true;
  timeMultiplier_ = timeMultiplier;
  LightFuse();
}

void BombBehavior::LightFuse() {
  graphicsBounce.Bounce();
  core::Haptic::Play(core::Haptic::HAPTIC_HARD);
  core::AudioController::PlayNamed(&core::AudioClips::bombWickSound);
  SetAlpha(1);
  SetOverlay(0);
  if (fuseParticles) fuseParticles->Play();
  KillActive(explosionTween_);
  // The tween can outlive the bomb, so its callbacks hold a handle and test it before each use.
  engine::Handle<BombBehavior> self(this);
  explosionTween_ = core::Tween::DoFloat(0, 1, explosionDelay * timeMultiplier_, [self](float t) {
    if (self) self->SetOverlay(self->explosionAnimation.Evaluate(t));
  });
  if (explosionTween_)
    explosionTween_->OnComplete([self] {
      if (self) self->Detonate();
    });
}

void BombBehavior::Detonate() {
  Vec3 at = transform().position();
  core::Haptic::Play(core::Haptic::HAPTIC_HARD);
  if (auto p = core::ParticlesController::PlayParticle(particleName)) p->SetPosition(at);
  if (!ringParticleName.empty())
    if (auto p = core::ParticlesController::PlayParticle(ringParticleName)) p->SetPosition(at);
  core::AudioController::PlayNamed(&core::AudioClips::bombExplosionSound);
  if (fuseParticles) fuseParticles->Stop();
  if (LevelBehavior* field = LevelController::LevelBehavior()) {
    field->ActivateMinDrag();
    // A copy: a crate that breaks here adds bubbles, which this blast does not reach.
    const std::vector<BubbleBehavior*> live = field->GetBubbles();
    // Hit and Stun below can change the field during the loop, so each bubble is looked up again
    // through its handle when its turn comes.
    std::vector<engine::Handle<BubbleBehavior>> list(live.begin(), live.end());
    for (auto& h : list) {
      BubbleBehavior* b = h.Get();
      if (!b || !b->gameObject().activeInHierarchy()) continue;
      Vec3 p = b->transform().position();
      Vec3 offset = p - at;
      float d = offset.Length();
      // A zero radius skips the division and leaves full strength at any distance.
      float t = explosionDistance == 0 ? 0.f : std::clamp(d / explosionDistance, 0.f, 1.f);
      float s = 1 - t;
      if (s <= 0) continue;
      // The offset is not normalised, so the push grows with distance as well as fading with it.
      // With force 5 and radius 2.5, a bubble 1 unit away gets 1 * 0.6 * 5 = 3, one at 1.25 gets
      // the peak of 3.125, and one at the centre gets nothing.
      if (b->RB()) b->RB()->AddImpulse(Vec2{offset.x, offset.y} * (s * explosionForce));
      BubbleSpecialEffect* e = b->SpecialEffect();
      if (!e) continue;
      // Effects are hit once at full value anywhere inside the radius; only the impulse fades. A
      // cage gets a unit direction away from the bomb, or zero when the two coincide.
      if (auto* ice = dynamic_cast<IceSpecialEffect*>(e)) ice->Hit();
      else if (auto* crate = dynamic_cast<CrateSpecialEffect*>(e)) crate->Hit();
      else if (auto* caged = dynamic_cast<CageSpecialEffect*>(e))
        if (CageBehavior* cage = caged->GetCageBehavior()) cage->Stun(d < 0.00001f ? Vec3{} : offset * (1 / d));
    }
  }
  graphicsBounce.Bounce();
  SetOverlay(1);
  KillActive(explosionTween_);
  engine::Handle<BombBehavior> self(this);
  explosionTween_ = core::Tween::DoFloat(1, 0, timeMultiplier_ * 0.2f, [self](float a) {
    if (self) self->SetAlpha(a);
  });
  if (explosionTween_)
    explosionTween_->OnComplete([self] {
      if (self && !self->devMode) self->gameObject().SetActive(false);
    });
}

}  // namespace game
