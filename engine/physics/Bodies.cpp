/*
 * Ties Body and Collider components to Box2D bodies and fixtures. A Body owns a b2Body while
 * enabled; Attach hangs a collider on the nearest such Body up its parents, or on a static body of
 * its own, and Detach undoes this. Some circles get no fixture: they are kept as a centre and
 * radius in engineTriggers, for the engine's own overlap test. Setters with a backing field store
 * the value and pass it on if the b2Body exists, so OnEnable can apply it later. Shape setters
 * only mark the shape dirty, and Reshape brings it up to date.
 */
#include <algorithm>

#include "engine/physics/PhysicsImpl.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
b2BodyType ToB2(BodyType t) {
  return t == BodyType::Dynamic ? b2_dynamicBody : t == BodyType::Kinematic ? b2_kinematicBody : b2_staticBody;
}
// Box2D takes radians, while the transform's angle is in degrees.
float AngleOf(const Transform& t) { return t.rotation().ZDegrees() * kDeg2Rad; }
constexpr float kMinExtent = 0.001f;  // shapes never collapse to nothing (a bubble grows from scale 0)
}  // namespace

// Body

Body::~Body() = default;

void Body::OnEnable() {
  auto& m = PhysicsWorld::Get().impl();
  b2BodyDef def;
  def.type = ToB2(type_);
  Vec3 p = transform().position();
  def.position = {p.x, p.y};
  def.angle = AngleOf(transform());
  def.linearDamping = linearDamping_;
  def.angularDamping = angularDamping_;
  def.gravityScale = gravityScale_;
  def.fixedRotation = freezeRotation_;
  def.enabled = simulated_;
  // Lets code that holds only the b2Body find this component again.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = m.world.CreateBody(&def);
  syncedVersion_ = transform().Version();
  angleKnown_ = false;
  m.bodies.push_back(this);
  // Colliders at or below this object now hang on this body.
  for (Collider* c : m.colliders)
    if (&c->gameObject() == &gameObject() || c->gameObject().IsChildOf(&gameObject())) m.Detach(c);
  // Attach searches upwards for the nearest Body that has a b2Body, so a collider under a nested
  // Body returns to that one. This Body's body_ must be set by now, or the search would pass it
  // over.
  for (Collider* c : m.colliders)
    if (!c->attached_) m.Attach(c);
  // Attach sets the mass only when it hangs a collider here; this covers a body that has none.
  ApplyMass();
}

void Body::OnDisable() {
  if (!PhysicsWorld::Exists() || !body_) return;
  auto& m = PhysicsWorld::Get().impl();
  // Detach destroys fixtures through the b2Body, so it has to run while that still exists;
  // otherwise fixtures_ would be left pointing at freed fixtures.
  for (Collider* c : m.colliders)
    if (c->body_ == body_) m.Detach(c);
  m.world.DestroyBody(body_);
  // Cleared before the Attach pass below, which would otherwise choose the destroyed body again.
  body_ = nullptr;
  std::erase(m.bodies, this);
  // Colliders that stay enabled fall back to a parent body or a static body of their own.
  for (Collider* c : m.colliders)
    if (!c->attached_) m.Attach(c);
}

// Gives a dynamic body the mass mass_ while keeping the centre and the distribution its shapes
// imply. It must run again after whatever makes Box2D recompute mass from fixtures, such as adding
// or removing one.
void Body::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Starts from the fixtures' own mass, so that an earlier override is not scaled a second time.
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  if (PhysicsWorld::Exists()) PhysicsWorld::Get().impl().MassWithEngineCircles(body_, md);
  if (md.mass > 0 && mass_ > 0) {
    // With shapes weighing 4, inertia 2 and mass_ 1, inertia becomes 0.5 and mass 1. Inertia goes
    // first because the ratio needs the old md.mass.
    md.I *= mass_ / md.mass;
    md.mass = mass_;
    body_->SetMassData(&md);
  } else if (mass_ > 0) {
    // Every collider switched off: Box2D would leave the body without mass, deaf to impulses.
    md.mass = mass_;
    md.center = {0, 0};
    // The inertia of a solid disc of radius 1, so that the body can still be spun.
    md.I = mass_ * 0.5f;
    body_->SetMassData(&md);
  }
}

void Body::SetBodyType(BodyType t) {
  // Box2D ends every contact of a body whose type changes and finds them again a step later;
  // ours do the same.
  if (body_ && t != type_ && PhysicsWorld::Exists()) PhysicsWorld::Get().impl().EndEngineOverlapsOfBody(body_, true);
  type_ = t;
  if (body_) {
    body_->SetType(ToB2(t));
    // Box2D's SetType recomputes the mass from the fixtures, so mass_ has to be put back.
    ApplyMass();
  }
}
Vec2 Body::velocity() const {
  if (!body_) return {};
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}
// Velocity lives only in the b2Body: setting it while the Body is disabled has no effect, and
// disabling the Body loses it.
void Body::SetVelocity(Vec2 v) {
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}
float Body::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRad2Deg : 0.f; }
// Degrees per second here, radians per second inside Box2D.
void Body::SetAngularVelocity(float d) {
  if (body_) body_->SetAngularVelocity(d * kDeg2Rad);
}
void Body::SetLinearDamping(float d) {
  linearDamping_ = std::max(0.f, d);
  if (body_) body_->SetLinearDamping(linearDamping_);
}
void Body::SetAngularDamping(float d) {
  angularDamping_ = std::max(0.f, d);
  if (body_) body_->SetAngularDamping(angularDamping_);
}
void Body::SetMass(float m) {
  // The floor keeps mass_ positive, as ApplyMass requires: SetMass(0) stores 0.0001.
  mass_ = std::max(1e-4f, m);
  ApplyMass();
}
void Body::SetGravityScale(float g) {
  gravityScale_ = g;
  if (body_) body_->SetGravityScale(g);
}
void Body::SetFreezeRotation(bool f) {
  freezeRotation_ = f;
  if (body_) body_->SetFixedRotation(f);
}
void Body::SetSimulated(bool s) {
  // Box2D drops its own contacts when a body is disabled but knows nothing of the circles without
  // fixtures, so their overlaps are ended here, and only on the change from on to off.
  if (body_ && !s && simulated_ && PhysicsWorld::Exists()) PhysicsWorld::Get().impl().EndEngineOverlapsOfBody(body_, false);
  simulated_ = s;
  if (body_) body_->SetEnabled(s);
}
Vec2 Body::position() const {
  if (!body_) return transform().position().xy();
  b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}
// A body switched off takes no push: Box2D would still add an impulse to its velocity, which it
// then keeps, unmoving, until it is switched on again.
void Body::AddForce(Vec2 f) {
  if (body_ && simulated_) body_->ApplyForceToCenter({f.x, f.y}, true);
}
void Body::AddImpulse(Vec2 i) {
  // Changes the velocity at once, whereas a force acts over the next step. The true wakes a
  // sleeping body, which would otherwise ignore the push.
  if (body_ && simulated_) body_->ApplyLinearImpulseToCenter({i.x, i.y}, true);
}
void Body::WakeUp() {
  if (body_) body_->SetAwake(true);
}

// Collider

Collider::~Collider() {
  // Fixtures carry a raw pointer to this collider, so they must not outlive it.
  if (attached_ && PhysicsWorld::Exists()) PhysicsWorld::Get().impl().Detach(this);
}

void Collider::OnEnable() {
  auto& m = PhysicsWorld::Get().impl();
  // Given once, at the first enable, and kept through later ones; queries use it to order their
  // results and break ties.
  if (seq_ == 0) seq_ = m.nextSeq++;
  m.colliders.push_back(this);
  syncedLayerVersion_ = gameObject().LayerVersion();
  m.Attach(this);
  // Needs the shape that Attach has just made. Box2D updates a contact only if one of its bodies
  // is awake and not static, so sleepers inside a new static trigger would go unnoticed.
  if (isTrigger_) m.WakeAround(this);
}

void Collider::OnDisable() {
  if (!PhysicsWorld::Exists()) return;
  auto& m = PhysicsWorld::Get().impl();
  m.Detach(this);  // Box2D reports the ends of its touching contacts here
  std::erase(m.colliders, this);
}

Body* Collider::attachedBody() const { return attachedBody_.Get(); }

void Collider::MarkShapeDirty() { shapeDirty_ = true; }

void Collider::SetTrigger(bool t) {
  // Setting the same value again must not rebuild, as that would end and restart running overlaps.
  if (isTrigger_ == t) return;
  isTrigger_ = t;
  if (attached_ && PhysicsWorld::Exists()) {
    auto& m = PhysicsWorld::Get().impl();
    // The trigger flag is read when Attach builds the shape, so a change means building it again.
    m.Detach(this);
    m.Attach(this);
  }
}
void Collider::SetOffset(Vec2 o) {
  offset_ = o;
  MarkShapeDirty();
}
void Collider::SetMaterial(Material mat) {
  material_ = mat;
  // Contacts that already exist in Box2D keep the values they were made with; the new ones reach
  // contacts made from now on.
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(mat.friction);
    f->SetRestitution(mat.bounciness);
  }
}

bool Collider::OverlapPoint(Vec2 p) const {
  // Transforms may have moved since the last step; without this the test would use old places.
  if (PhysicsWorld::Exists()) PhysicsWorld::Get().impl().SyncToWorld();
  if (engineResolved_ && body_) {
    // The centre is stored in the body's frame. For a body at (3, 1) without rotation, centre
    // (0.5, 0) and radius 1, the point (4.4, 1) is 0.9 from (3.5, 1) and so inside.
    b2Vec2 c = b2Mul(body_->GetTransform(), b2Vec2(engineCentre_.x, engineCentre_.y));
    return b2DistanceSquared(c, {p.x, p.y}) <= engineRadius_ * engineRadius_;
  }
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint({p.x, p.y})) return true;
  return false;
}

// For shapes that cannot be edited in place; false makes Reshape detach and attach instead.
bool Collider::UpdateShapesInPlace(const Mat4&) { return false; }

// The body's frame as its object's transform places it (the Box2D body may not be synced yet).
Mat4 PhysicsWorld::Impl::BodyFrameInverse(const Collider* c) const {
  const Transform& t = c->attachedBody_ ? c->attachedBody_->transform() : c->transform();
  Vec3 p = t.position();
  // The frame has scale 1 because a b2Body has no scale. The object's own scale therefore stays in
  // the collider's matrix and ends up in the shape: an offset of 1 under scale 2 lies 2 from the
  // body's origin.
  return Mat4::TRS({p.x, p.y, 0}, Quat::AxisAngle({0, 0, 1}, t.rotation().ZDegrees()), {1, 1, 1}).InverseAffine();
}

void PhysicsWorld::Impl::Attach(Collider* c) {
  if (c->attached_) return;
  Body* rb = nullptr;
  // A Body without a b2Body, such as a disabled one, is passed over and the search goes on to its
  // parents.
  for (GameObject* o = &c->gameObject(); o && !rb; o = o->parent())
    if (auto* r = o->Get<Body>(); r && r->body_) rb = r;
  c->attachedBody_ = rb;
  if (rb) {
    c->body_ = rb->body_;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    Vec3 p = c->transform().position();
    def.position = {p.x, p.y};
    def.angle = AngleOf(c->transform());
    // A set ownStatic_ marks the b2Body as the collider's own, which tells Detach to destroy it.
    c->ownStatic_ = c->body_ = world.CreateBody(&def);
  }
  // Takes points from the collider's local space into the body's frame, where Box2D expects
  // shapes.
  Mat4 m = BodyFrameInverse(c) * c->transform().LocalToWorld();
  if (WantsEngine(c) && c->CircleInBodyFrame(m, c->engineCentre_, c->engineRadius_)) {
    c->engineResolved_ = true;
    // The slot is this circle's index into the per-circle tables that Dispatch fills, and overlaps
    // refer to it.
    c->engineSlot_ = TakeSlot();
    engineTriggers.push_back(c);
  }
  std::vector<std::unique_ptr<b2Shape>> shapes;
  if (!c->engineResolved_) c->BuildShapes(m, shapes);
  for (auto& s : shapes) {
    b2FixtureDef fd;
    fd.shape = s.get();
    // Equal density makes weight follow area; ApplyMass then scales the total to the body's mass_.
    fd.density = 1;
    fd.friction = c->material_.friction;
    fd.restitution = c->material_.bounciness;
    fd.isSensor = c->isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->fixtures_.push_back(c->body_->CreateFixture(&fd));
  }
  c->attached_ = true;
  c->shapeDirty_ = false;
  // Kept so that Reshape can tell whether the collider has moved relative to its body.
  c->shapeFrame_ = m;
  c->syncedVersion_ = c->transform().Version();
  if (rb) rb->ApplyMass();
}

// A trigger on a moving body wakes that body; one on a static body wakes the bodies at rest
// inside its bounds, whether Box2D holds their shapes or the circle resolve does.
void PhysicsWorld::Impl::WakeAround(const Collider* c) {
  b2Body* own = c->body_;
  if (!own || !own->IsEnabled()) return;
  if (own->GetType() != b2_staticBody) {
    own->SetAwake(true);
    return;
  }
  b2AABB box;
  bool any = false;
  auto grow = [&](const b2AABB& b) {
    // A b2AABB starts uninitialised, so the first box is copied and only later ones are merged.
    if (!any) box = b;
    else box.Combine(b);
    any = true;
  };
  if (c->engineResolved_) {
    b2Vec2 p = EngineCentre(c), r(c->engineRadius_, c->engineRadius_);
    grow({p - r, p + r});
  }
  for (b2Fixture* f : c->fixtures_)
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB b;
      f->GetShape()->ComputeAABB(&b, own->GetTransform(), i);
      grow(b);
    }
  // An outline too thin for Box2D leaves no fixture and so no bounds.
  if (!any) return;
  struct Waker : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
      // True asks for the next hit; false would end the query.
      return true;
    }
  } waker;
  world.QueryAABB(&waker, box);
  // These circles are not in Box2D's broad phase, so QueryAABB cannot find them. They are compared
  // by bounding box too, so one just off a corner may also wake.
  for (Collider* o : engineTriggers) {
    b2Body* b = o->body_;
    if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody || b->IsAwake()) continue;
    b2Vec2 p = EngineCentre(o);
    float r = o->engineRadius_;
    if (p.x + r >= box.lowerBound.x && p.x - r <= box.upperBound.x && p.y + r >= box.lowerBound.y &&
        p.y - r <= box.upperBound.y)
      b->SetAwake(true);
  }
}

void PhysicsWorld::Impl::Detach(Collider* c) {
  if (!c->attached_) return;
  if (c->engineResolved_) {
    // Overlaps name circles by slot, so they must end before the slot can go to another circle.
    EndEngineOverlaps(c);
    std::erase(engineTriggers, c);
    ReleaseSlot(c->engineSlot_);
    c->engineSlot_ = -1;
    c->engineResolved_ = false;
  }
  if (c->ownStatic_) {
    world.DestroyBody(c->ownStatic_);  // takes the fixtures with it
  } else if (c->body_) {
    for (b2Fixture* f : c->fixtures_) c->body_->DestroyFixture(f);
    // Destroying a fixture makes Box2D recompute the mass, so the override is applied again.
    if (Body* rb = c->attachedBody_.Get()) rb->ApplyMass();
  }
  c->fixtures_.clear();
  c->body_ = c->ownStatic_ = nullptr;
  c->attachedBody_.Reset();
  c->attached_ = false;
}

void PhysicsWorld::Impl::Reshape(Collider* c) {
  if (!c->attached_) return;
  if (c->ownStatic_) {
    Vec3 p = c->transform().position();
    // A static body of its own follows the transform here, so merely moving the object leaves m
    // unchanged and needs no rebuild.
    c->ownStatic_->SetTransform({p.x, p.y}, AngleOf(c->transform()));
  }
  Mat4 m = BodyFrameInverse(c) * c->transform().LocalToWorld();
  bool same = !c->shapeDirty_;
  // The tolerance absorbs rounding when body and collider move together. A new radius, size or
  // offset does not show in the matrix, which is why shapeDirty_ is checked as well.
  for (int i = 0; i < 16 && same; ++i) same = std::fabs(m.m[i] - c->shapeFrame_.m[i]) < 1e-6f;
  c->shapeFrame_ = m;
  if (same) {
    // Placed as before relative to the body: nothing to rebuild.
  } else if (c->engineResolved_ && c->CircleInBodyFrame(m, c->engineCentre_, c->engineRadius_)) {
    // No fixture: the next resolve sees the new circle; its weight still counts, as a sensor's does.
    if (Body* rb = c->attachedBody_.Get()) rb->ApplyMass();
  } else if (c->UpdateShapesInPlace(m)) {
    // Refresh the broad-phase proxies without moving the body.
    c->body_->SetTransform(c->body_->GetPosition(), c->body_->GetAngle());
    if (Body* rb = c->attachedBody_.Get()) rb->ApplyMass();
  } else {
    // The last resort: a touching pair sees its contact end and begin again.
    Detach(c);
    Attach(c);
  }
  c->shapeDirty_ = false;
  c->syncedVersion_ = c->transform().Version();
}

// Shapes

namespace {
float ScaleOf(const Mat4& m) {
  Vec3 s = m.WorldScale();
  // A circle cannot become an ellipse, so the larger of the x and y scales counts: radius 0.5
  // under scale (2, 3) becomes 1.5.
  return std::max(std::fabs(s.x), std::fabs(s.y));
}
b2Vec2 Map(const Mat4& m, Vec2 p) {
  Vec3 q = m.MultiplyPoint({p.x, p.y, 0});
  return {q.x, q.y};
}
void BoxPoints(const Mat4& m, Vec2 offset, Vec2 size, b2Vec2 out[4]) {
  // The minimum applies before the matrix, so a zero size still gives a sliver, but a zero scale
  // flattens the box and ValidPolygon refuses it.
  Vec2 h{std::max(kMinExtent, size.x / 2), std::max(kMinExtent, size.y / 2)};
  out[0] = Map(m, offset + Vec2{-h.x, -h.y});
  out[1] = Map(m, offset + Vec2{h.x, -h.y});
  out[2] = Map(m, offset + Vec2{h.x, h.y});
  out[3] = Map(m, offset + Vec2{-h.x, h.y});
}
bool ValidPolygon(const b2Vec2* pts, int n) {
  // Box2D asserts on degenerate outlines; refuse them before it sees them.
  if (n < 3) return false;
  float area = 0;
  for (int i = 0; i < n; ++i) {
    const b2Vec2& a = pts[i];
    const b2Vec2& b = pts[(i + 1) % n];
    // Sums to twice the signed area. Mirroring flips the sign, hence the fabs below.
    area += a.x * b.y - b.x * a.y;
  }
  return std::fabs(area) > 4 * b2_linearSlop * b2_linearSlop;
}
}  // namespace

void CircleCollider::SetRadius(float r) {
  radius_ = std::max(0.f, r);
  MarkShapeDirty();
}

void CircleCollider::BuildShapes(const Mat4& m, std::vector<std::unique_ptr<b2Shape>>& out) const {
  auto s = std::make_unique<b2CircleShape>();
  s->m_p = Map(m, offset());
  // Here the minimum applies after scaling, so a circle at scale 0 keeps a radius of 0.001.
  s->m_radius = std::max(kMinExtent, radius_ * ScaleOf(m));
  out.push_back(std::move(s));
}

bool CircleCollider::CircleInBodyFrame(const Mat4& m, Vec2& centre, float& radius) const {
  b2Vec2 p = Map(m, offset());
  centre = {p.x, p.y};
  radius = std::max(kMinExtent, radius_ * ScaleOf(m));
  return true;
}

bool CircleCollider::UpdateShapesInPlace(const Mat4& m) {
  if (fixtures_.size() != 1) return false;
  auto* s = static_cast<b2CircleShape*>(fixtures_[0]->GetShape());
  s->m_p = Map(m, offset());
  s->m_radius = std::max(kMinExtent, radius_ * ScaleOf(m));
  return true;
}

void BoxCollider::SetSize(Vec2 s) {
  size_ = s;
  MarkShapeDirty();
}

void BoxCollider::BuildShapes(const Mat4& m, std::vector<std::unique_ptr<b2Shape>>& out) const {
  b2Vec2 pts[4];
  BoxPoints(m, offset(), size_, pts);
  if (!ValidPolygon(pts, 4)) return;
  auto s = std::make_unique<b2PolygonShape>();
  s->Set(pts, 4);
  out.push_back(std::move(s));
}

bool BoxCollider::UpdateShapesInPlace(const Mat4& m) {
  // A box that was too flat has no fixture; false sends Reshape to Attach, which builds one once
  // the box has grown.
  if (fixtures_.size() != 1) return false;
  b2Vec2 pts[4];
  BoxPoints(m, offset(), size_, pts);
  if (!ValidPolygon(pts, 4)) return false;
  static_cast<b2PolygonShape*>(fixtures_[0]->GetShape())->Set(pts, 4);
  return true;
}

void PolygonCollider::SetPoints(std::vector<Vec2> p) {
  // A refused list leaves the old points in place.
  if (p.size() < 3 || p.size() > b2_maxPolygonVertices) {
    Log::Error("[Physics]: a polygon collider needs 3 to 8 points");
    return;
  }
  points_ = std::move(p);
  MarkShapeDirty();
}

void PolygonCollider::BuildShapes(const Mat4& m, std::vector<std::unique_ptr<b2Shape>>& out) const {
  b2Vec2 pts[b2_maxPolygonVertices];
  int n = static_cast<int>(points_.size());
  for (int i = 0; i < n; ++i) pts[i] = Map(m, offset() + points_[i]);
  if (!ValidPolygon(pts, n)) return;
  auto s = std::make_unique<b2PolygonShape>();
  // Box2D takes the convex hull of the points, so a dent in the outline is filled in.
  s->Set(pts, n);
  out.push_back(std::move(s));
}

void EdgeCollider::SetPoints(std::vector<Vec2> p, bool loop) {
  if (p.size() < 2 || (loop && p.size() < 3)) {
    Log::Error("[Physics]: an edge collider needs at least 2 points (3 for a loop)");
    return;
  }
  points_ = std::move(p);
  loop_ = loop;
  MarkShapeDirty();
}

void EdgeCollider::BuildShapes(const Mat4& m, std::vector<std::unique_ptr<b2Shape>>& out) const {
  std::vector<b2Vec2> pts;
  for (Vec2 p : points_) {
    b2Vec2 q = Map(m, offset() + p);
    // Box2D refuses points closer than the linear slop; drop such repeats.
    if (!pts.empty() && b2DistanceSquared(pts.back(), q) <= b2_linearSlop * b2_linearSlop) continue;
    pts.push_back(q);
  }
  // A loop whose last point repeats the first would get a closing segment of no length.
  if (loop_ && pts.size() > 1 && b2DistanceSquared(pts.front(), pts.back()) <= b2_linearSlop * b2_linearSlop) pts.pop_back();
  if (pts.size() < 2 || (loop_ && pts.size() < 3)) return;
  // Two-sided segments (Box2D's chains collide from one side only); a loop closes itself.
  size_t segments = loop_ ? pts.size() : pts.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    auto s = std::make_unique<b2EdgeShape>();
    // Four points make three segments when open; as a loop they make four, the modulo joining the
    // last point to the first.
    s->SetTwoSided(pts[i], pts[(i + 1) % pts.size()]);
    out.push_back(std::move(s));
  }
}

}  // namespace engine
