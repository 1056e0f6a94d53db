/*
 * Carries a bubble that touches this portal to its partner and out of its mouth. The entry portal
 * switches the bubble's physics off and draws it to its centre, then calls TeleportBubble on the
 * partner. From there the partner owns the passage: it lists the bubble, pushes it forward, and
 * its Update makes it solid again once the time is up or a wall is reached. The list also stops
 * the exit from swallowing a bubble it is just letting out.
 */
#include "game/obstacles/TeleportBehavior.h"

#include <algorithm>

#include "core/tween/TweenCases.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/bubbles/WallRoom.h"
#include "game/obstacles/ObstacleArt.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
// Falls back when the handle is empty or its object is gone.
Vec2 XY(const engine::Handle<engine::GameObject>& h, Vec2 fallback) {
  if (auto* o = h.Get()) return o->transform().position().xy();
  return fallback;
}
}  // namespace

void TeleportBehavior::SetPairIndex(int index) {
  pairIndex_ = index;
  ObstacleArt::TintPortal(gameObject(), index);
}

Vec3 TeleportBehavior::teleportPosition() const {
  if (auto* o = teleportPoint.Get()) return o->transform().position();
  return transform().position();
}

// Unit vector in world space, so it turns with the portal. If the two points coincide or the
// forward point is missing it is zero, which avoids a division by zero and leaves the exit without
// a push.
Vec2 TeleportBehavior::forwardDirection() const {
  Vec2 d = XY(forwardPoint, teleportPosition().xy()) - teleportPosition().xy();
  return d.Length() < 0.00001f ? Vec2{} : d / d.Length();
}

TeleportBehavior::PointPos TeleportBehavior::GetPointPos(Vec2 p) const {
  Vec2 a = XY(upPos, transform().position().xy()), b = XY(downPos, transform().position().xy());
  float k = (p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y);
  return k > 0 ? PointPos::Left : k < 0 ? PointPos::Right : PointPos::On;
}

// Inside means on the centre's side of the mouth line; a point exactly on the line does not count.
bool TeleportBehavior::IsPointInside(Vec2 p) const { return GetPointPos(p) == GetPointPos(teleportPosition().xy()); }

// Needs a live bubble: null would match an entry whose bubble is gone.
bool TeleportBehavior::IsPassingOut(const BubbleBehavior* b) const {
  return std::any_of(teleportedBubbles_.begin(), teleportedBubbles_.end(), [b](const Passing& p) { return p.bubble.Get() == b; });
}

void TeleportBehavior::Forget(const BubbleBehavior* b) {
  std::erase_if(teleportedBubbles_, [b](const Passing& p) { return !p.bubble || p.bubble.Get() == b; });
}

void TeleportBehavior::OnOverlapBegin(engine::Collider* other) {
  if (!other || other->gameObject().layer() != PhysicsHelper::LAYER_BUBBLE) return;
  engine::Body* body = other->attachedBody();
  BubbleBehavior* b = body ? body->gameObject().Get<BubbleBehavior>() : nullptr;
  if (!b || b->IsMerging() || b->SpecialEffect() || IsPassingOut(b)) return;
  // A portal without a partner has nowhere to send a bubble: it lets it roll over.
  if (!Neighbour()) return;
  // Physics off and speed zeroed, so the move below alone decides the path.
  b->DisablePhysics();
  if (b->RB()) b->RB()->SetVelocity({0, 0});
  // Drops finished moves so the list does not grow with each passage; those still running stay for
  // OnDestroy to kill.
  std::erase_if(moves_, [](const core::TweenHandle& t) { return !core::TweenExtensions::ExistsAndActive(t); });
  core::TweenHandle move = core::DOMove(&b->gameObject(), teleportPosition(), kPassTime);
  b->SetTeleport(this);
  if (!move) return;
  move->SetEasing(core::Ease::Type::QuadIn);
  // Handles, because either object may be destroyed before the move ends.
  engine::Handle<TeleportBehavior> self(this);
  engine::Handle<BubbleBehavior> bubble(b);
  move->OnComplete([self, bubble] {
    if (!self || !bubble || !bubble->gameObject().activeInHierarchy()) return;
    // The partner is looked up again on arrival, as it may have changed since the start.
    if (TeleportBehavior* exit = self->Neighbour()) exit->TeleportBubble(bubble.Get());
    if (self->IsPassingOut(bubble.Get())) self->Forget(bubble.Get());
  });
  moves_.push_back(move);
}

// How far the bubble's centre can travel from the exit before its edge meets a wall, found by
// sweeping a circle of its size. With no wall within 100 units it returns 100.
float TeleportBehavior::ClearRun(float radius) const {
  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
  bool triggers = world.settings.queriesHitTriggers;
  // This switch belongs to the whole physics world, so it is put back right after the cast.
  world.settings.queriesHitTriggers = false;
  constexpr float kFar = 100;
  engine::RayHit hit =
      world.CircleCast(teleportPosition().xy(), radius, forwardDirection(), kFar, 1u << PhysicsHelper::LAYER_WALL);
  world.settings.queriesHitTriggers = triggers;
  return hit ? hit.distance : kFar;
}

void TeleportBehavior::TeleportBubble(BubbleBehavior* b) {
  if (!b) return;
  // A bubble already listed keeps its first start time and clear run.
  if (!IsPassingOut(b))
    teleportedBubbles_.push_back({engine::Handle<BubbleBehavior>(b), engine::Time::time(), ClearRun(b->GrownRadius())});
  b->transform().SetPosition(teleportPosition());
  if (b->RB()) b->RB()->AddImpulse(forwardDirection() * kExitImpulse);
  b->SetTeleport(this);
}

void TeleportBehavior::Update() {
  if (teleportedBubbles_.empty()) return;
  float now = engine::Time::time();
  std::vector<BubbleBehavior*> released;
  const Vec2 exit = teleportPosition().xy();
  for (Passing& p : teleportedBubbles_) {
    BubbleBehavior* b = p.bubble.Get();
    if (!b) continue;
    Vec2 at = b->transform().position().xy();
    // At a wall before its time is up it comes back to solid there, to bounce off it.
    if (now - p.time <= kPassTime && (at - exit).Length() < p.clearRun) continue;
    // Moved only if the fitted point differs, and its depth is kept.
    if (Vec2 fit = OutOfTheWalls(at, exit, b->GrownRadius()); fit.x != at.x || fit.y != at.y)
      b->transform().SetPosition({fit.x, fit.y, b->transform().position().z});
    b->EnablePhysics();
    b->SetTeleport(nullptr);
    released.push_back(b);
  }
  // Entries go after the loop, since erasing inside it would invalidate the iteration. Until then
  // a bubble just made solid still counts as passing out.
  std::erase_if(teleportedBubbles_, [&](const Passing& p) {
    return !p.bubble || std::find(released.begin(), released.end(), p.bubble.Get()) != released.end();
  });
  for (BubbleBehavior* b : released) b->SetTeleport(nullptr);
}

void TeleportBehavior::OnDestroy() {
  // Stops moves still running, so none goes on drawing a bubble to a portal that is gone.
  for (auto& m : moves_) core::TweenExtensions::KillActive(m);
  // Bubbles still passing through get their colliders back rather than staying ghosts.
  for (Passing& p : teleportedBubbles_)
    if (BubbleBehavior* b = p.bubble.Get()) {
      b->EnablePhysics();
      b->SetTeleport(nullptr);
    }
  teleportedBubbles_.clear();
}

}  // namespace game
