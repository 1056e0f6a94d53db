/*
 * Flies pooled icons from the field to recipe slots and reports when they arrive. FlyingObjects
 * picks a kind of icon by the slot's branch, takes one from that kind's pool, and calls Init and
 * then Activate on its behaviour. The behaviour tweens the icon to the slot, tells the slot on
 * landing, and shortly after turns itself off and runs the completion. When no flight is possible,
 * a timed call stands in for it, so the caller still gets its completion.
 */
#include "ui/game/FlyingObjects.h"

#include "core/tween/Tween.h"
#include "core/tween/TweenCases.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIRect.h"
#include "game/playfield/RequirementBehavior.h"
#include "ui/UIAnimations.h"

namespace ui {

// On failure `out` is left untouched; the icon's Activate relies on this by filling it with its
// own position first.
bool SlotWorldPosition(game::RequirementBehavior* slot, engine::Vec3& out) {
  engine::Camera* cam = engine::Camera::main();
  if (!slot || !cam || !slot->gameObject().activeInHierarchy()) return false;
  auto* rt = slot->gameObject().Get<engine::UIRect>();
  if (!rt) return false;
  engine::Vec2 c = rt->ScreenBounds().center();
  // The depth passed is the camera's distance to the z = 0 plane: a camera at z = -10 gives 10.
  // The fixed z afterwards matches the one flights start from, so an icon stays in one plane.
  out = cam->ScreenToWorld({c.x, c.y, -cam->transform().position().z});
  out.z = -0.5f;
  return true;
}

void FlyingObjectBehavior::Init(ObjectData* objectData, game::RequirementBehavior* slot, std::function<void()> onCompleted) {
  objectData_ = objectData;
  requirementBehavior_ = slot;
  onCompleted_ = std::move(onCompleted);
}

void DefaultFlyingObjectBehavior::Activate(std::shared_ptr<engine::Sprite> icon) {
  // A reused icon still has the size its last flight shrank it to, so it goes back to full size
  // before the bounce is set up.
  transform().SetLocalScale({1, 1, 1});
  if (iconImage) {
    iconImage->sprite = std::move(icon);
    iconImage->color = engine::Color::White();
  }
  juicyBounce.Init(&gameObject());
  juicyBounce.Bounce();
  engine::Vec3 target = transform().position();
  SlotWorldPosition(requirementBehavior_.Get(), target);
  // With the default values the shrink ends at 0.05 + 1.1 = 1.15 s, just as the icon is put away:
  // it lands at 1.05 s and waits 0.1 s more.
  scale_ = core::DOScale(&gameObject(), scale, scaleDuration, delay);
  if (scale_) scale_->SetCurveEasing(scaleCurve);
  // The callbacks hold a handle rather than `this`, so one that fires after the component is
  // destroyed finds null and stops.
  engine::Handle<DefaultFlyingObjectBehavior> self(this);
  move_ = core::DOMove(&gameObject(), target, duration, delay);
  if (!move_) return;
  EaseFlight(move_.get(), easing);  // the slot counts it when a full flight lands: the game plays the same
  move_->OnComplete([self] {
    DefaultFlyingObjectBehavior* f = self.Get();
    if (!f) return;
    f->juicyBounce.Bounce();
    if (auto* slot = f->requirementBehavior_.Get()) slot->OnFlyingObjectHitted();
    f->arrival_ = core::Tween::DelayedCall(0.1f, [self] {
      DefaultFlyingObjectBehavior* g = self.Get();
      if (!g) return;
      // The callback is moved out first because turning the object off leads through OnDisable to
      // Clear, which empties onCompleted_. It runs last, when the icon is already free for another
      // flight.
      auto done = std::move(g->onCompleted_);
      g->onCompleted_ = nullptr;
      g->gameObject().SetActive(false);  // back to its pool
      if (done) done();
    });
  });
}

// Also runs from OnDisable, so turning an icon off in mid-flight cancels its tweens and drops its
// completion without calling it.
void DefaultFlyingObjectBehavior::Clear() {
  core::TweenExtensions::KillActive(move_);
  core::TweenExtensions::KillActive(scale_);
  core::TweenExtensions::KillActive(arrival_);
  onCompleted_ = nullptr;
  juicyBounce.Clear();
}

core::ObjectTemplate FlyingObjects::DefaultTemplate() {
  return {"FlyingIcon", [](engine::GameObject* parent) {
            auto* o = engine::GameObject::Create("FlyingIcon", parent);
            o->SetActive(false);
            auto* r = o->Add<engine::SpriteRenderer>();
            r->sortingOrder = 60;
            auto* b = o->Add<DefaultFlyingObjectBehavior>();
            b->iconImage = r;
            b->juicyBounce.bounceDuration = 0.25f;
            // Squash and stretch: 35% into the bounce the icon is 1.2 times as wide and 0.85 times
            // as high, then returns to its normal shape.
            b->juicyBounce.bounceScaleX = core::Curve{{{0, 1, 0, 0}, {0.35f, 1.2f, 0, 0}, {1, 1, 0, 0}}};
            b->juicyBounce.bounceScaleY = core::Curve{{{0, 1, 0, 0}, {0.35f, 0.85f, 0, 0}, {1, 1, 0, 0}}};
            b->juicyBounce.bounceScaleZ = core::Curve::Constant(1);
            b->scaleCurve = core::Curve{{{0, 0, 0, 0}, {1, 1, 2, 0}}};
            return o;
          }};
}

// May be called again: cases that have a pool keep it, and those without a template are skipped. A
// custom case added later has no pool until the next call.
void FlyingObjects::Init() {
  engine::GameObject* container = containerTransform ? containerTransform : &gameObject();
  auto make = [container](ObjectData& d) {
    if (!d.flyingObjectTemplate || d.pool) return;
    d.pool = std::make_shared<core::Pool>(d.flyingObjectTemplate, "Object_" + d.flyingObjectTemplate.name, container);
  };
  make(defaultCase);
  for (auto& c : customCases) make(c);
}

void FlyingObjects::Activate(engine::Vec3 position, std::shared_ptr<engine::Sprite> icon, game::RequirementBehavior* slot,
                             std::function<void()> onComplete) {
  // The first custom case of the slot's branch wins. If that case has no pool, the default is not
  // tried; the timed arrival is used.
  ObjectData* data = &defaultCase;
  if (slot)
    for (auto& c : customCases)
      if (c.branch == slot->Requirement().branch) {
        data = &c;
        break;
      }
  engine::GameObject* o = data->pool ? data->pool->GetPooledObject() : nullptr;
  auto* behaviour = o ? o->Get<FlyingObjectBehavior>() : nullptr;
  engine::Vec3 target;
  if (!behaviour || !SlotWorldPosition(slot, target)) {
    if (o) o->SetActive(false);
    // Nothing to fly to: the icon arrives after the usual flight time.
    std::erase_if(unseenArrivals_, [](const core::TweenHandle& h) { return !core::TweenExtensions::ExistsAndActive(h); });
    // The handle is kept so that Clear can cancel the call. The 1.1 s is close to a default
    // flight's 1.15 s.
    unseenArrivals_.push_back(core::Tween::DelayedCall(1.1f, [onComplete] {
      if (onComplete) onComplete();
    }));
    return;
  }
  o->transform().SetPosition({position.x, position.y, -0.5f});
  // The behaviour stores the address of the chosen case, so customCases must not grow or shrink
  // while icons hold it.
  behaviour->Init(data, slot, std::move(onComplete));
  behaviour->Activate(std::move(icon));
}

void FlyingObjects::Clear() {
  if (defaultCase.pool) defaultCase.pool->ReturnToPoolEverything(false);
  for (auto& c : customCases)
    if (c.pool) c.pool->ReturnToPoolEverything(false);
  for (auto& h : unseenArrivals_) core::TweenExtensions::KillActive(h);
  unseenArrivals_.clear();
}

void FlyingObjects::OnDestroy() {
  for (ObjectData* d : {&defaultCase}) {
    if (d->pool) core::PoolManager::DestroyPool(d->pool.get());
    d->pool.reset();
  }
  for (auto& c : customCases) {
    if (c.pool) core::PoolManager::DestroyPool(c.pool.get());
    c.pool.reset();
  }
  // A newer instance may have taken the pointer in its Awake, so it is cleared only if it is still
  // this one.
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace ui
