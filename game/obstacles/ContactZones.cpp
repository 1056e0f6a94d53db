/*
 * Turns a bubble's contact with a zone into one immediate effect: a kick, a coat of ice or a pop.
 * The shared contact handler filters out whatever is not an active bubble and hands the rest to
 * the zone's own OnBubbleStruck. The zones reach the field through LevelController, which may have
 * none, so the field is tested before use. The pad and the ice ignore a merging bubble, while the
 * spikes take its partner along.
 */
#include "game/obstacles/ContactZones.h"

#include <cmath>

#include "core/audio/AudioController.h"
#include "core/particles/ParticlesController.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/flow/LevelController.h"
#include "game/obstacles/IceSpecialEffect.h"
#include "game/playfield/LevelBehavior.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
Vec3 Unit3(Vec3 v) {
  float l = v.Length();
  return l < 0.00001f ? Vec3{} : v * (1 / l);
}
// A uniform point inside the unit sphere.
Vec3 InsideUnitSphere() {
  // Draws from the enclosing cube and rejects what lies outside the sphere; about 52 % of draws
  // pass, so two tries are usual.
  for (;;) {
    Vec3 p{engine::Random::Range(-1.f, 1.f), engine::Random::Range(-1.f, 1.f), engine::Random::Range(-1.f, 1.f)};
    if (p.Length() <= 1) return p;
  }
}
}  // namespace

void ContactZoneBehavior::OnContactBegin(const engine::Contact& c) {
  if (!c.gameObject || !c.gameObject->HasTag(PhysicsHelper::TAG_BUBBLE)) return;
  // The tagged collider may sit on a child, so the bubble is looked up on the object that owns the
  // body.
  engine::GameObject* owner = c.body ? &c.body->gameObject() : c.gameObject;
  if (auto* b = owner->Get<BubbleBehavior>(); b && b->gameObject().activeInHierarchy()) OnBubbleStruck(b);
}

void BounceZoneBehavior::OnBubbleStruck(BubbleBehavior* b) {
  if (b->IsMerging()) return;
  if (LevelBehavior* field = LevelController::LevelBehavior()) field->ActivateMinDrag();
  if (auto p = core::ParticlesController::PlayParticle(particleName))
    p->SetPosition(transform().position())->SetRotation(transform().rotation());
  // The random offset varies the kick. The vector is made unit length in 3D and then loses z, so
  // the impulse can be weaker than `force`: (0, -1.2, 0) less (0, 0, 0.9) gives (0, -0.8, -0.6),
  // and a force of -5 pushes by 4 upwards.
  Vec3 v = Unit3(transform().position() - b->transform().position() - InsideUnitSphere());
  if (b->RB()) b->RB()->AddImpulse(Vec2{v.x, v.y} * force);
  graphicsBounce.Bounce();
  core::AudioController::PlayNamed(&core::AudioClips::bouncePlatformSound);
}

void IceZoneBehavior::OnBubbleStruck(BubbleBehavior* b) {
  if (b->IsMerging() || b->SpecialEffect()) return;
  // The last bubble that could still be flicked stays free: frozen, the level would be lost with turns in hand.
  if (LevelBehavior* field = LevelController::LevelBehavior(); field && !field->IsActiveBubbleExists(b)) return;
  SpecialEffectTemplate* templ = LevelController::IceSpecialEffect();
  if (!templ || !*templ) return;
  templ->SetHealth(1);
  auto* ice = dynamic_cast<IceSpecialEffect*>(templ->ApplyEffect(b));
  if (!ice) return;
  ice->PlayFadeAnimation();
  core::AudioController::PlayNamed(&core::AudioClips::freezingSound);
  graphicsBounce.Bounce();
  Vec3 d = Unit3(transform().position() - b->transform().position());
  ice->LaunchAndDisablePhysics(Vec2{d.x, d.y} * kThrow, kSlide);
}

void SpikesZoneBehavior::OnBubbleStruck(BubbleBehavior* b) {
  Level* level = LevelController::Level();
  if (level) level->AddBubbleToQueue(b->Data());
  Vec3 at = b->transform().position();
  engine::Handle<BubbleBehavior> self(b);
  if (BubbleBehavior* partner = b->IsMerging() ? b->MergingPartner() : nullptr) {
    if (level) level->AddBubbleToQueue(partner->Data());
    // Popping one of a merging pair pops the other too.
    if (partner->gameObject().activeInHierarchy()) partner->Pop();
  }
  // The partner's pop may already have taken this bubble, so the handle is asked again.
  if (self && self->gameObject().activeInHierarchy()) self->Pop();
  graphicsBounce.Bounce();
  if (auto p = core::ParticlesController::PlayParticle(particleName)) p->SetPosition(at);
  if (LevelBehavior* field = LevelController::LevelBehavior()) field->OnBubblePopped(self.Get());
}

}  // namespace game
