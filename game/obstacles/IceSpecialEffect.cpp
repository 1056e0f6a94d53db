/*
 * Pins a bubble by making its body static and counts hits down until Hit makes it dynamic again,
 * turns its magnet back on and takes the effect off. isIceActive_ alone decides whether the bubble
 * may merge or be picked up. kinematicTweenCase_ belongs to the launch, which moves a frozen
 * bubble for a while, and it has to stop before the ice comes off.
 */
#include "game/obstacles/IceSpecialEffect.h"

#include "core/audio/AudioController.h"
#include "core/haptic/Haptic.h"
#include "core/particles/ParticlesController.h"
#include "core/tween/Tween.h"
#include "core/tween/TweenCases.h"
#include "engine/physics/Physics.h"
#include "game/bubbles/BubbleBehavior.h"

namespace game {

using core::TweenExtensions::KillActive;

void IceSpecialEffect::ShowSprite(int index) {
  // The last hit passes -1, which leaves the picture as it was.
  if (!iceSpriteView || index < 0 || index >= static_cast<int>(crackSprites.size())) return;
  iceSpriteView->sprite = crackSprites[static_cast<size_t>(index)];
}

void IceSpecialEffect::OnCreated() {
  isIceActive_ = true;
  BubbleBehavior* b = LinkedBubble();
  if (b && b->RB()) {
    b->RB()->SetVelocity({0, 0});
    b->RB()->SetBodyType(engine::BodyType::Static);
  }
  if (b) b->SetMagnetActive(false);
  currentHealth_ = health;
  ShowSprite(static_cast<int>(crackSprites.size()) - 1);
}

void IceSpecialEffect::OnBubbleCollided(BubbleBehavior* other) {
  if (!other) return;
  if (useVelocity && (!other->RB() || other->RB()->velocity().Length() < minVelocity)) return;
  if (BubbleSpecialEffect* e = other->SpecialEffect(); e && e->EffectType() == Type::Ice) return;
  Hit();
  core::Haptic::Play(core::Haptic::HAPTIC_LIGHT);
}

void IceSpecialEffect::Hit() {
  --currentHealth_;
  core::AudioController::PlayNamed(&core::AudioClips::iceCrackSound);
  ShowSprite(currentHealth_ - 1);
  if (auto p = core::ParticlesController::PlayParticle(crackParticleName)) p->SetPosition(transform().position());
  if (currentHealth_ > 0) return;
  // Stopped first: its completion would otherwise turn the freed bubble kinematic after it has
  // been made dynamic.
  KillActive(kinematicTweenCase_);
  if (BubbleBehavior* b = LinkedBubble()) {
    if (b->RB()) b->RB()->SetBodyType(engine::BodyType::Dynamic);
    b->SetMagnetActive(true);
  }
  if (auto* g = graphicsObject.Get()) g->SetActive(false);
  isIceActive_ = false;
  DisableEffect();
}

void IceSpecialEffect::OnBubbleDisabled() {
  KillActive(kinematicTweenCase_);
  if (auto* g = graphicsObject.Get()) g->SetActive(false);
  engine::Destroy(&gameObject());
}

void IceSpecialEffect::PlayFadeAnimation() {
  if (!iceSpriteView) return;
  iceSpriteView->color = iceSpriteView->color.WithAlpha(0);
  core::DOFade(iceSpriteView, 1, 0.4f);
}

void IceSpecialEffect::LaunchAndDisablePhysics(engine::Vec2 force, float delay) {
  KillActive(kinematicTweenCase_);
  BubbleBehavior* b = LinkedBubble();
  if (!b || !b->RB()) return;
  // An impulse does not move a static body, so the bubble turns dynamic before the push.
  b->RB()->SetBodyType(engine::BodyType::Dynamic);
  b->RB()->AddImpulse(force);
  engine::Handle<BubbleBehavior> bubble(b);
  // Each update scales a velocity that earlier updates have already scaled, so the factors
  // compound: a speed of 10 after 0.9 and 0.8 is 7.2, not 8.
  kinematicTweenCase_ = core::Tween::DoFloat(1, 0, delay, [bubble](float v) {
    if (bubble && bubble->RB()) bubble->RB()->SetVelocity(bubble->RB()->velocity() * v);
  });
  if (kinematicTweenCase_)
    kinematicTweenCase_->OnComplete([bubble] {
      if (bubble && bubble->RB()) bubble->RB()->SetBodyType(engine::BodyType::Kinematic);
    });
}

}  // namespace game
