// The cage's templates: its effect, and the winged cage with its body, capture area, animation,
// pictures and daze stars.
#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/Particles.h"
#include "engine/render/Renderer.h"
#include "game/art/FieldArt.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/obstacles/CageArt.h"
#include "game/obstacles/CageBehavior.h"
#include "game/obstacles/ObstacleTemplates.h"

namespace game {

using engine::GameObject;

// The object carries just the component and no picture of its own, since the cage the captive sits
// in supplies what is seen.
SpecialEffectTemplate ObstacleTemplates::CageEffect() {
  SpecialEffectTemplate t;
  t.name = "Cage";
  t.build = [](GameObject* parent, const SpecialEffectTemplate&) {
    auto* o = GameObject::Create("Cage Effect", parent);
    o->Add<CageSpecialEffect>();
    return o;
  };
  return t;
}

ObjectTemplateRef ObstacleTemplates::Cage(const CageSettings& s) {
  // The builder takes its own copy of the settings: it is stored and run later, when the reference
  // passed in here may no longer be valid.
  return {s.templateName, [s](GameObject* parent) {
            auto* root = GameObject::Create("Cage", parent);
            // The tree is put together while inactive and switched on as the last step, so the
            // cage does not go live with its collider, animator and particle pointers still null.
            root->SetActive(false);
            root->SetLayer(PhysicsHelper::LAYER_DEFAULT);
            auto* rb = root->Add<engine::Body>();
            // No gravity and no turning: the cage goes where its velocity takes it, and blows off
            // centre cannot tip the wings or the stars above it, which are children of this
            // object.
            rb->SetGravityScale(0);
            rb->SetFreezeRotation(true);
            rb->SetMass(s.mass);
            rb->SetLinearDamping(s.linearDrag);
            auto* body = root->Add<engine::CircleCollider>();
            body->SetRadius(s.radius);
            body->SetMaterial({0.1f, 0.5f});
            // The wings' reach, solid to the walls alone: the cage turns before a wing passes one.
            auto* span = GameObject::Create("Wing Span", root);
            // A layer belongs to an object, not to a collider, so the wing circle needs a child of
            // its own; on the root it would share the body's layer and lose its walls-only
            // contacts.
            span->SetLayer(PhysicsHelper::LAYER_CAGE_WINGS);
            auto* wings = span->Add<engine::CircleCollider>();
            wings->SetRadius(s.wingSpan);
            auto* capture = GameObject::Create("Capture Area", root);
            capture->SetLayer(PhysicsHelper::LAYER_DEFAULT);
            auto* trigger = capture->Add<engine::CircleCollider>();
            // A trigger reports overlaps without pushing, so a bubble can come close enough to be
            // swallowed.
            trigger->SetTrigger(true);
            trigger->SetRadius(s.captureRadius);

            // Wings behind the walls, the dark inside behind the captive (10), the bars in front of it.
            auto* look = GameObject::Create("Body", root);
            // One drawing serves both wings: a mirror of -1 flips it in x for the left side, 1
            // leaves it as drawn.
            auto wing = [&](const char* name, float x, float mirror) {
              auto* w = GameObject::Create(name, look);
              w->transform().SetLocalPosition({x, 0.12f, 0});
              w->transform().SetLocalScale({mirror, 1, 1});
              auto* r = w->Add<engine::SpriteRenderer>();
              r->sprite = CageArt::Wing();
              r->sortingOrder = FieldArt::kWingOrder;
              return w;
            };
            GameObject* left = wing("Left Wing", -0.42f, -1);
            GameObject* right = wing("Right Wing", 0.42f, 1);
            auto picture = [&](const char* name, std::shared_ptr<engine::Sprite> sprite, int order) {
              auto* g = GameObject::Create(name, look);
              auto* r = g->Add<engine::SpriteRenderer>();
              r->sprite = std::move(sprite);
              r->sortingOrder = order;
              return r;
            };
            picture("Inside", CageArt::Back(), 9);
            engine::SpriteRenderer* bars = picture("Bars", CageArt::Front(), 13);

            auto* stars = GameObject::Create("Daze Stars", root);
            stars->transform().SetLocalPosition({0, 0.72f, 0});
            auto* ps = stars->Add<engine::ParticleSystem>();
            ps->settings.looping = true;
            ps->settings.duration = 1;
            // Seven stars a second living 0.7 s on average come to about five in view at a time (7
            // * 0.7 = 4.9).
            ps->settings.rateOverTime = 7;
            ps->settings.startLifetime = {0.5f, 0.9f};
            ps->settings.startSpeed = {0.3f, 0.8f};
            ps->settings.startSize = {0.14f, 0.22f};
            ps->settings.shapeRadius = 0.25f;
            ps->settings.startColorA = engine::Color::FromRGBA8(255, 235, 90);
            ps->settings.startColorB = engine::Color::FromRGBA8(255, 255, 220);
            ps->settings.texture = CageArt::Star();
            // One above the bars at 13, so the stars pass in front of the whole cage.
            ps->sortingOrder = 14;

            auto* animator = root->Add<engine::Animator>();
            // The controller and the cage below get the same captureDuration; change one alone and
            // the animation no longer keeps time with the flight.
            animator->SetController(CageArt::Controller(s.wingBeat, s.captureDuration));
            auto* view = root->Add<CageView>();
            view->animator = animator;
            view->leftWing = left;
            view->rightWing = right;
            view->body = look;
            view->bars = bars;

            auto* cage = root->Add<CageBehavior>();
            cage->cageCollider = body;
            cage->cageTrigger = trigger;
            cage->wingSpan = wings;
            cage->cageAnimator = animator;
            cage->stunParticles = ps;
            cage->strength = s.strength;
            cage->launchForce = s.launchForce;
            cage->captureDuration = s.captureDuration;
            cage->minVelocity = s.minVelocity;
            cage->stunDuration = s.stunDuration;
            cage->maxSpeed = s.maxSpeed;
            cage->view = view;
            root->SetActive(true);
            return root;
          }};
}

}  // namespace game
