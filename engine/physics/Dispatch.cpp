/*
 * Delivers contact and overlap reports to components, answers point, circle and cast queries, and
 * draws debug outlines. Dispatch first plays the queued begin and end events, then sends stays for
 * overlaps that are not fresh. Handlers may destroy colliders or change the overlap list
 * meanwhile, so it holds colliders through handles and walks overlaps by index. Queries sync
 * transforms first, narrow down Box2D's candidates, then add the circles that have no fixture, and
 * use the colliders' sequence numbers to give a stable order.
 */
#include <SDL.h>

#include <algorithm>

#include "engine/physics/PhysicsImpl.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {

// A stay reach a hair wide, so that a listener measuring the same centres never misses a stay.
float Widened(float reach) { return reach * (1 + 1e-5f) + 1e-6f; }

// Hands each listener of `self` the report while `self` lives; components that join during the
// delivery hear from the next report on.
template <class F>
void Deliver(Collider* self, const std::vector<Handle<Component>>& listeners, F&& call) {
  // A handler may destroy self, and the listener list is cached inside self, so the handle is
  // tested before each entry is read.
  Handle<Collider> alive(self);
  for (size_t i = 0, n = listeners.size(); i < n && alive.Alive(); ++i)
    if (Component* comp = listeners[i].Get(); comp && comp->isActiveAndEnabled()) call(comp);
}

}  // namespace

const std::vector<Handle<Component>>& PhysicsWorld::Impl::ListenersOf(Collider* c) {
  // Its own object's components, then its body's object's; kept until either list changes.
  GameObject& own = c->gameObject();
  Body* rb = c->attachedBody();
  // Null when the body sits on the collider's own object, so that its components do not hear the
  // same report twice.
  GameObject* above = rb && &rb->gameObject() != &own ? &rb->gameObject() : nullptr;
  Collider::Listeners& l = c->listeners_;
  if (l.valid && l.above == above && l.ownVersion == own.ComponentsVersion() &&
      l.aboveVersion == (above ? above->ComponentsVersion() : 0))
    return l.list;
  // A component added to or removed from either object changes its version, and a move to another
  // body changes above; both lead here to a rebuild.
  l.list.clear();
  for (auto& comp : own.components()) l.list.emplace_back(comp.get());
  if (above)
    for (auto& comp : above->components()) l.list.emplace_back(comp.get());
  l.valid = true;
  l.above = above;
  l.ownVersion = own.ComponentsVersion();
  l.aboveVersion = above ? above->ComponentsVersion() : 0;
  return l.list;
}

bool PhysicsWorld::Impl::CircleCentre(const Collider* c, b2Vec2& p) const {
  // circle_ must be checked first: the cast of the fixture's shape further down is valid only for
  // a circle.
  if (!c->circle_ || !c->body_) return false;
  if (c->engineResolved_) {
    p = EngineCentre(c);
    return true;
  }
  if (c->fixtures_.size() != 1) return false;
  p = b2Mul(c->body_->GetTransform(), static_cast<const b2CircleShape*>(c->fixtures_[0]->GetShape())->m_p);
  return true;
}

bool PhysicsWorld::Impl::WithinStayReach(const Collider* self, const Collider* other) const {
  b2Vec2 p, q;
  // Reach is measured between two centres; a pair in which either side is not a single circle
  // passes unmeasured.
  if (!CircleCentre(self, p) || !CircleCentre(other, q)) return true;
  float reach = Widened(self->stayReach_);
  return b2DistanceSquared(p, q) <= reach * reach;
}

void PhysicsWorld::Impl::Dispatch() {
  // Handlers may raise new events while these are delivered; those go into the emptied list and
  // wait for the next call.
  dispatching.swap(events);
  events.clear();
  beginIndex.Clear();
  for (auto& e : dispatching) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) continue;  // one side is gone: nobody to tell about whom
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? a : b;
      Collider* other = side == 0 ? b : a;
      // The first side's handlers may have destroyed either collider, and a and b are raw
      // pointers, so both handles are asked again.
      if (!e.a.Alive() || !e.b.Alive()) break;
      const auto& listeners = ListenersOf(self);
      switch (e.kind) {
        case Event::Begin:
        case Event::End: {
          Contact col;
          col.collider = other;
          col.otherCollider = self;
          col.body = other->attachedBody();
          col.gameObject = &other->gameObject();
          // The stored values are seen from a, so b gets them with the sign turned.
          col.relativeVelocity = side == 0 ? e.relative : -e.relative;
          col.contacts = e.points;
          // If a rests on b, e.normal is (0, -1), from a down to b; a's listeners then get (0, 1)
          // and b's get (0, -1).
          Vec2 n = side == 0 ? -e.normal : e.normal;  // from the other side towards this one
          for (auto& p : col.contacts) p.normal = n;
          if (e.kind == Event::Begin) Deliver(self, listeners, [&](Component* c) { c->OnContactBegin(col); });
          else Deliver(self, listeners, [&](Component* c) { c->OnContactEnd(col); });
          break;
        }
        case Event::TriggerEnter:
          Deliver(self, listeners, [&](Component* c) { c->OnOverlapBegin(other); });
          break;
        case Event::TriggerExit:
          Deliver(self, listeners, [&](Component* c) { c->OnOverlapEnd(other); });
          break;
      }
    }
  }
  dispatching.clear();
  // Every overlap that was already there before this step stays. Handlers may end overlaps
  // (marked gone) or start new ones (appended, fresh): walk the entries present now by index.
  CompactOverlaps();
  // Our circles' centres after the step: far pairs are passed over without a look-up.
  for (Collider* c : engineTriggers) {
    auto slot = static_cast<size_t>(c->engineSlot_);
    float reach = c->body_ ? c->stayReach_ : 0;
    slotCentre[slot] = c->body_ ? EngineCentre(c) : b2Vec2(0, 0);
    // Squared once here, so that the walk below needs no roots: a reach of 2 is stored as about
    // 4.00008.
    slotReach[slot] = reach > 0 ? Widened(reach) * Widened(reach) : 0;  // squared; 0 hears all
  }
  // Entries present now lose their freshness in this walk; the ones handlers add keep it.
  size_t n = overlaps.size();
  // Appending can move the vector's storage, so entries are looked up by index each time and no
  // reference is held across a handler call. The fixed n leaves out what handlers add.
  for (size_t i = 0; i < n; ++i) {
    if (overlaps[i].fresh) {
      // A fresh overlap gets no stay in this walk, only from the next one on.
      overlaps[i].fresh = false;
      continue;
    }
    bool hears[2] = {true, true};
    if (overlaps[i].engine) {
      auto la = static_cast<size_t>(overlaps[i].slotA), lb = static_cast<size_t>(overlaps[i].slotB);
      float ra = slotReach[la], rb = slotReach[lb];
      if (ra > 0 || rb > 0) {
        float d2 = b2DistanceSquared(slotCentre[la], slotCentre[lb]);
        // Each side is judged by its own reach. With ra = 4, rb = 0 and a squared distance of 9, a
        // hears nothing while b, having no limit, still does.
        hears[0] = ra <= 0 || d2 <= ra;
        hears[1] = rb <= 0 || d2 <= rb;
        if (!hears[0] && !hears[1]) continue;
      }
    }
    for (int side = 0; side < 2; ++side) {
      // The first side's handler may have ended this overlap.
      if (overlaps[i].gone) break;
      Collider* self = (side == 0 ? overlaps[i].a : overlaps[i].b).Get();
      Collider* other = (side == 0 ? overlaps[i].b : overlaps[i].a).Get();
      if (!self || !other) break;
      if (!hears[side]) continue;
      // Pairs held by Box2D have no slots, so their distance is worked out here, and only if this
      // side has a reach.
      if (!overlaps[i].engine && self->stayReach_ > 0 && !WithinStayReach(self, other)) continue;
      Deliver(self, ListenersOf(self), [&](Component* c) { c->OnOverlapStay(other); });
    }
  }
}

// Queries

namespace {

// Gathers first and tests later: Box2D reports fixtures whose enlarged bounding boxes meet the
// area, which does not yet mean that the shapes do.
struct Candidates : b2QueryCallback {
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* f) override {
    found.push_back(f);
    return true;
  }
};

bool Accepts(const b2Fixture* f, uint32_t mask, bool hitTriggers) {
  Collider* c = ColliderOf(f);
  if (!c || !f->GetBody()->IsEnabled()) return false;
  if (f->IsSensor() && !hitTriggers) return false;
  int layer = c->gameObject().layer();
  // The range check comes first because shifting by 32 or more is undefined. Layer 3 passes mask
  // 8, since 8 >> 3 is 1.
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

void SortUnique(std::vector<Collider*>& v) {
  // Sorting puts repeats of one collider side by side, as unique needs, and frees the result from
  // the broad phase's order.
  std::sort(v.begin(), v.end(), [](Collider* a, Collider* b) { return a->Sequence() < b->Sequence(); });
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

Collider* PhysicsWorld::OverlapPoint(Vec2 p, uint32_t mask) {
  impl_->SyncToWorld();
  Candidates q;
  b2AABB box;
  box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
  box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
  impl_->world.QueryAABB(&q, box);
  std::vector<Collider*> hits;
  for (b2Fixture* f : q.found)
    if (Accepts(f, mask, settings.queriesHitTriggers) && f->TestPoint({p.x, p.y})) hits.push_back(ColliderOf(f));
  impl_->ForEngineTriggers(mask, settings.queriesHitTriggers, [&](Collider* c, b2Vec2 at, float r) {
    if (b2DistanceSquared(at, {p.x, p.y}) <= r * r) hits.push_back(c);
  });
  SortUnique(hits);
  // Among several hits, the collider that was first enabled earliest wins.
  return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 centre, float radius, uint32_t mask) {
  impl_->SyncToWorld();
  Candidates q;
  b2AABB box;
  box.lowerBound = {centre.x - radius, centre.y - radius};
  box.upperBound = {centre.x + radius, centre.y + radius};
  impl_->world.QueryAABB(&q, box);
  b2CircleShape probe;
  // A radius of 0 still probes with a tiny circle, so it acts as a point test.
  probe.m_radius = std::max(radius, 1e-4f);
  b2Transform at;
  at.Set({centre.x, centre.y}, 0);
  std::vector<Collider*> hits;
  for (b2Fixture* f : q.found) {
    if (!Accepts(f, mask, settings.queriesHitTriggers)) continue;
    const b2Shape* s = f->GetShape();
    for (int i = 0; i < s->GetChildCount(); ++i)
      if (b2TestOverlap(&probe, 0, s, i, at, f->GetBody()->GetTransform())) {
        hits.push_back(ColliderOf(f));
        // One touching child is enough for this fixture; a collider with several fixtures may
        // still be listed again until SortUnique.
        break;
      }
  }
  impl_->ForEngineTriggers(mask, settings.queriesHitTriggers, [&](Collider* c, b2Vec2 at, float r) {
    // Strictly less: circles of radius 1 and 0.5 whose centres are 1.5 apart only touch and do not
    // count.
    if (b2Distance(at, {centre.x, centre.y}) < r + probe.m_radius) hits.push_back(c);
  });
  SortUnique(hits);
  return hits;
}

bool PhysicsWorld::OverlapCircleAny(Vec2 centre, float radius, uint32_t mask) {
  return !OverlapCircleAll(centre, radius, mask).empty();
}

RayHit PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t mask) {
  impl_->SyncToWorld();
  RayHit best;
  Vec2 dir = direction.Normalized();
  // Without a length or a usable direction there is no path, and the default result is returned.
  if (distance <= 0 || dir.SqrLength() == 0) return best;
  Vec2 end = origin + dir * distance;
  Candidates q;
  b2AABB box;
  // Covers the whole sweep, from the circle at its start to the circle at its end.
  box.lowerBound = {std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius};
  box.upperBound = {std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius};
  impl_->world.QueryAABB(&q, box);
  b2CircleShape probe;
  probe.m_radius = std::max(radius, 1e-4f);
  // Real hits have a fraction of at most 1, so the first one found always replaces this.
  float bestLambda = 2;
  uint64_t bestSeq = UINT64_MAX;
  for (b2Fixture* f : q.found) {
    if (!Accepts(f, mask, settings.queriesHitTriggers)) continue;
    const b2Shape* s = f->GetShape();
    for (int i = 0; i < s->GetChildCount(); ++i) {
      // The collider is shape A and stands still; the probe is shape B and moves along the whole
      // path.
      b2ShapeCastInput in;
      in.proxyA.Set(s, i);
      in.proxyB.Set(&probe, 0);
      in.transformA = f->GetBody()->GetTransform();
      in.transformB.Set({origin.x, origin.y}, 0);
      in.translationB = {dir.x * distance, dir.y * distance};
      b2ShapeCastOutput out;
      if (!b2ShapeCast(&out, &in)) continue;
      Collider* c = ColliderOf(f);
      // Hits within 1e-6 of each other count as equal and the lower sequence number wins, so the
      // answer does not hang on the order of candidates.
      if (out.lambda < bestLambda - 1e-6f || (std::fabs(out.lambda - bestLambda) <= 1e-6f && c->Sequence() < bestSeq)) {
        bestLambda = out.lambda;
        bestSeq = c->Sequence();
        best.collider = c;
        best.point = {out.point.x, out.point.y};
        best.normal = {out.normal.x, out.normal.y};
        best.fraction = out.lambda;
        best.distance = out.lambda * distance;
        // Where the moving circle's centre is at the hit, as opposed to the contact point.
        best.centroid = origin + dir * best.distance;
      }
    }
  }
  // Ours: where the moving centre first comes within the two radii.
  impl_->ForEngineTriggers(mask, settings.queriesHitTriggers, [&](Collider* c, b2Vec2 at, float r) {
    Vec2 rel = origin - Vec2{at.x, at.y};
    float reach = r + probe.m_radius;
    // Solves |rel + dir * t| = reach for t. As dir has length 1, this reduces to t = -b - sqrt(b *
    // b - cc). From (0, 0) along x over distance 10, towards a circle at (5, 0) with reach 2: b =
    // -5, cc = 21, the root is 2, t = 3 and lambda = 0.3.
    float b = rel.x * dir.x + rel.y * dir.y, cc = rel.SqrLength() - reach * reach;
    float lambda;
    // Already overlapping at the start, so the hit is at fraction 0.
    if (cc <= 0) {
      lambda = 0;
    } else {
      float disc = b * b - cc;
      // Moving away from the circle, or passing it by. The return leaves only this circle's test,
      // not the cast.
      if (b >= 0 || disc < 0) return;
      lambda = (-b - std::sqrt(disc)) / distance;
      if (lambda > 1) return;
    }
    if (lambda < bestLambda - 1e-6f || (std::fabs(lambda - bestLambda) <= 1e-6f && c->Sequence() < bestSeq)) {
      bestLambda = lambda;
      bestSeq = c->Sequence();
      Vec2 hitCentre = origin + dir * (lambda * distance);
      // Points from the circle that was hit to the moving one. If the two centres coincide it is
      // zero, and best.point is then that centre.
      Vec2 n = (hitCentre - Vec2{at.x, at.y}).Normalized();
      best.collider = c;
      best.point = Vec2{at.x, at.y} + n * r;
      best.normal = n;
      best.fraction = lambda;
      best.distance = lambda * distance;
      best.centroid = hitCentre;
    }
  });
  return best;
}

// Debug draw: outlines of every fixture over the world, in the camera's view.

namespace {

// Turns Box2D's drawing calls into device lines through the camera. Solid shapes are drawn as
// outlines, so sprites beneath stay visible.
class DebugDraw : public b2Draw {
 public:
  const Camera* cam = nullptr;
  void Line(b2Vec2 a, b2Vec2 b, const b2Color& c) {
    Vec2 p = cam->WorldToDevice({a.x, a.y, 0}), q = cam->WorldToDevice({b.x, b.y, 0});
    SDL_SetRenderDrawColor(Graphics::Device(), ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
    SDL_RenderDrawLineF(Graphics::Device(), p.x, p.y, q.x, q.y);
  }
  void DrawPolygon(const b2Vec2* v, int32 n, const b2Color& c) override {
    for (int i = 0; i < n; ++i) Line(v[i], v[(i + 1) % n], c);
  }
  void DrawSolidPolygon(const b2Vec2* v, int32 n, const b2Color& c) override { DrawPolygon(v, n, c); }
  void DrawCircle(const b2Vec2& p, float r, const b2Color& c) override {
    // A circle is drawn as 24 straight pieces.
    const int k = 24;
    for (int i = 0; i < k; ++i) {
      float a0 = 2 * kPi * i / k, a1 = 2 * kPi * (i + 1) / k;
      Line({p.x + r * std::cos(a0), p.y + r * std::sin(a0)}, {p.x + r * std::cos(a1), p.y + r * std::sin(a1)}, c);
    }
  }
  void DrawSolidCircle(const b2Vec2& p, float r, const b2Vec2& axis, const b2Color& c) override {
    DrawCircle(p, r, c);
    Line(p, p + r * axis, c);
  }
  void DrawSegment(const b2Vec2& a, const b2Vec2& b, const b2Color& c) override { Line(a, b, c); }
  // Pure virtual in b2Draw, so it needs a body even though nothing is drawn.
  void DrawTransform(const b2Transform&) override {}
  void DrawPoint(const b2Vec2& p, float, const b2Color& c) override { Line(p, p + b2Vec2(0.02f, 0.02f), c); }
};

}  // namespace

void PhysicsWorld::SetDebugDraw(bool on) {
  // A debugDrawPass_ of 0 means off; asking for the present state does nothing, so a second pass
  // is never added.
  if (on == (debugDrawPass_ != 0)) return;
  if (!on) {
    Graphics::RemoveOverlayPass(debugDrawPass_);
    debugDrawPass_ = 0;
    return;
  }
  // The callback captures this, so the pass must be removed before the world is destroyed.
  debugDrawPass_ = Graphics::AddOverlayPass(-100, [this] {
    const Camera* cam = Camera::main();
    if (!cam || !Graphics::Device()) return;
    DebugDraw d;
    d.cam = cam;
    d.SetFlags(b2Draw::e_shapeBit);
    impl_->world.SetDebugDraw(&d);
    impl_->world.DebugDraw();
    // d lives only for this call, so Box2D must not keep its address.
    impl_->world.SetDebugDraw(nullptr);
    b2Color colour(0.9f, 0.7f, 0.7f);
    // Box2D has no fixture for these circles and cannot draw them itself.
    for (Collider* c : impl_->engineTriggers)
      if (c->body_) d.DrawCircle(impl_->EngineCentre(c), c->engineRadius_, colour);
  });
}

}  // namespace engine
