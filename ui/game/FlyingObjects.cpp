#include "ui/game/FlyingObjects.h"

#include "core/pool/Pool.h"
#include "core/tween/Tween.h"
#include "core/tween/TweenCases.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/playfield/RequirementBehavior.h"

namespace ui {

namespace {
// Where a slot of the page sits in the world, for an icon that flies there over the field.
bool SlotWorldPosition(game::RequirementBehavior* slot, engine::Vec3& out) {
  engine::Camera* cam = engine::Camera::main();
  if (!slot || !cam || !slot->gameObject().activeInHierarchy()) return false;
  auto* rt = slot->gameObject().GetComponent<engine::RectTransform>();
  if (!rt) return false;
  engine::Vec2 c = rt->ScreenBounds().center();
  out = cam->ScreenToWorldPoint({c.x, c.y, -cam->transform().position().z});
  out.z = -0.5f;
  return true;
}

std::unique_ptr<core::Pool>& IconPool() {
  static std::unique_ptr<core::Pool> pool;
  return pool;
}
}  // namespace

void FlyingObjects::Activate(engine::Vec3 position, std::shared_ptr<engine::Sprite> icon, game::RequirementBehavior* slot,
                             std::function<void()> onComplete) {
  engine::Vec3 target;
  if (!SlotWorldPosition(slot, target)) {
    // No page to fly to: the icon arrives after the usual flight time.
    core::Tween::DelayedCall(1.1f, [onComplete] {
      if (onComplete) onComplete();
    });
    return;
  }
  auto& pool = IconPool();
  if (!pool || !core::PoolManager::HasPool("Object_FlyingIcon")) {
    engine::Handle<engine::GameObject> container(&gameObject());
    pool = std::make_unique<core::Pool>(core::ObjectTemplate{"FlyingIcon", [](engine::GameObject* parent) {
                                          auto* o = engine::GameObject::Create("FlyingIcon", parent);
                                          auto* r = o->AddComponent<engine::SpriteRenderer>();
                                          r->sortingOrder = 60;
                                          o->SetActive(false);
                                          return o;
                                        }},
                                        "Object_FlyingIcon", &gameObject());
  }
  engine::GameObject* o = pool->GetPooledObject();
  if (!o) return;
  o->transform().SetPosition({position.x, position.y, -0.5f});
  o->transform().SetLocalScale({1, 1, 1});
  auto* r = o->GetComponent<engine::SpriteRenderer>();
  r->sprite = icon;
  r->color = engine::Color::White();
  const float duration = 1, delay = 0.05f, scale = 0.4f, scaleDuration = 1.1f;
  core::DOScale(o, scale, scaleDuration, delay)->SetEasing(core::Ease::Type::SineOut);
  engine::Handle<engine::GameObject> h(o);
  engine::Handle<game::RequirementBehavior> s(slot);
  core::DOMove(o, target, duration, delay)->SetEasing(core::Ease::Type::SineInOut)->OnComplete([h, s, onComplete] {
    if (auto* slotNow = s.Get()) slotNow->OnFlyingObjectHitted();
    core::Tween::DelayedCall(0.1f, [h, onComplete] {
      if (auto* icon = h.Get()) icon->SetActive(false);
      if (onComplete) onComplete();
    });
  });
}

void FlyingObjects::OnDestroy() {
  if (auto& pool = IconPool()) {
    core::PoolManager::DestroyPool(pool.get());
    pool.reset();
  }
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace ui
