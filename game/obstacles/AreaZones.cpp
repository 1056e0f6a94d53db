#include "game/obstacles/AreaZones.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
BubbleBehavior* BubbleOf(engine::Collider* c) {
  if (!c || !c->gameObject().HasTag(PhysicsHelper::TAG_BUBBLE)) return nullptr;
  engine::Body* body = c->attachedBody();
  return body ? body->gameObject().Get<BubbleBehavior>() : c->gameObject().Get<BubbleBehavior>();
}
Vec2 Unit(Vec2 v) {
  float l = v.Length();
  return l < 0.00001f ? Vec2{} : v / l;
}
Vec2 XY(Vec3 v) { return {v.x, v.y}; }
}  // namespace

// Bookkeeping

std::vector<BubbleBehavior*> AreaZoneBehavior::ActiveBubbles() const {
  std::vector<BubbleBehavior*> list;
  for (auto& h : activeBubbles_)
    if (BubbleBehavior* b = h.Get(); b && b->gameObject().activeInHierarchy()) list.push_back(b);
  return list;
}

bool AreaZoneBehavior::Contains(const BubbleBehavior* b) const {
  return std::any_of(activeBubbles_.begin(), activeBubbles_.end(), [b](auto& h) { return h.Get() == b; });
}

void AreaZoneBehavior::OnOverlapBegin(engine::Collider* other) {
  BubbleBehavior* b = BubbleOf(other);
  if (!b || Contains(b)) return;
  activeBubbles_.emplace_back(b);
  OnBubbleEntered(b);
}

void AreaZoneBehavior::OnOverlapEnd(engine::Collider* other) {
  BubbleBehavior* b = BubbleOf(other);
  std::erase_if(activeBubbles_, [b](auto& h) { return !h || h.Get() == b; });
}

void AreaZoneBehavior::FixedUpdate() {
  // A popped bubble leaves no exit report; it goes back to the pool and must not be pushed there.
  std::erase_if(activeBubbles_, [](auto& h) { return !h || !h->gameObject().activeInHierarchy(); });
  float step = engine::Time::fixedDeltaTime();
  // By index, no copy: pushing never adds or removes bubbles.
  for (size_t i = 0; i < activeBubbles_.size(); ++i)
    if (BubbleBehavior* b = activeBubbles_[i].Get(); b && b->RB()) Push(b, step);
}

// Wind

Vec3 WindZoneBehavior::EndPosition() const {
  float width = boxCollider ? boxCollider->size().x * transform().worldScale().x : 0;
  // Along the world's x, as the zone was first set up; a turned wind keeps its far end there.
  return transform().position() + Vec3{width, 0, 0};
}

void WindZoneBehavior::OnBubbleEntered(BubbleBehavior* b) {
  if (LevelBehavior* field = LevelController::LevelBehavior()) field->ActivateMinDrag();
  engine::Body* rb = b->RB();
  if (!rb) return;
  rb->SetVelocity(rb->velocity() * 0.9f);
  rb->AddImpulse(Unit(XY(transform().right())) * (initialForce * rb->linearDamping() * engine::Time::fixedDeltaTime()));
}

void WindZoneBehavior::Forces(Vec2 p, float step, Vec2& along, Vec2& aside) const {
  Vec2 axis = Unit(XY(transform().right()));
  float d = (p - XY(EndPosition())).Length();
  // Without a side zone there is no aside push at all.
  float c = sideZoneSize > 0 ? 1 - std::clamp(d / sideZoneSize, 0.f, 1.f) : 0.f;
  aside = {};
  if (c > 0) {
    along = axis * (force * c * step);
    // Turned up or down the field, whichever side of the zone's position the bubble is on.
    aside = Vec2{0, p.y > transform().position().y ? 1.f : -1.f} * (sideForce * step);
  } else {
    along = axis * (force * step);
  }
}

void WindZoneBehavior::Push(BubbleBehavior* b, float step) {
  if (LevelBehavior* field = LevelController::LevelBehavior()) field->ActivateMinDrag();
  Vec2 along, aside;
  Forces(XY(b->transform().position()), step, along, aside);
  b->RB()->AddForce(along + aside);
}

// Linear gravity

Vec3 GravityZoneBehavior::PositionA() const {
  Vec2 o = boxCollider ? boxCollider->offset() : Vec2{}, s = boxCollider ? boxCollider->size() : Vec2{1, 1};
  return transform().TransformPoint({o.x + s.x / 2, o.y - s.y / 2, 0});
}

Vec3 GravityZoneBehavior::PositionB() const {
  Vec2 o = boxCollider ? boxCollider->offset() : Vec2{}, s = boxCollider ? boxCollider->size() : Vec2{1, 1};
  return transform().TransformPoint({o.x - s.x / 2, o.y - s.y / 2, 0});
}

Vec2 GravityZoneBehavior::ImpulseAt(Vec2 p, float step) const {
  Vec2 a = XY(PositionA()), ray = XY(PositionB()) - a;
  float rr = Vec2::Dot(ray, ray);
  float s = rr > 0 ? std::max(Vec2::Dot(p - a, ray) / rr, 0.f) : 0.f;
  Vec2 q = a + ray * s;
  Vec2 n = Unit(p - q);
  float h = transform().localScale().y;
  float t = h == 0 ? 0.f : std::clamp((p - q).Length() / h, 0.f, 1.f);
  return n * (force * (1 - t) * step);
}

void GravityZoneBehavior::Push(BubbleBehavior* b, float step) {
  b->RB()->AddImpulse(ImpulseAt(XY(b->transform().position()), step));
}

// Radial gravity

Vec2 GravityZoneRoundBehavior::ImpulseAt(Vec2 p, float step) const {
  Vec2 c = XY(transform().position());
  Vec2 n = Unit(p - c);
  float r = circleCollider ? circleCollider->radius() : 0;
  float t = r == 0 ? 0.f : std::clamp((p - c).Length() / r, 0.f, 1.f);
  return n * (force * (1 - t) * step);
}

void GravityZoneRoundBehavior::Push(BubbleBehavior* b, float step) {
  // Held at the centre, a flick would only snap back to where it was and cost a turn.
  if (b->SecondsSinceLaunch() < LAUNCH_RELEASE) return;
  b->RB()->AddImpulse(ImpulseAt(XY(b->transform().position()), step));
}

}  // namespace game
