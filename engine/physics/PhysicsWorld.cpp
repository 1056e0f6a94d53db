#include <box2d/box2d.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "engine/physics/PhysicsImpl.h"
#include "engine/platform/Log.h"
#include "engine/scene/Runtime.h"

namespace engine {

namespace {
PhysicsWorld* g_world = nullptr;
const std::string kNoName;
}  // namespace

Collider* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

PhysicsWorld& PhysicsWorld::Get() {
  if (!g_world) {
    auto w = std::shared_ptr<PhysicsWorld>(new PhysicsWorld());
    g_world = w.get();
    Runtime& rt = Runtime::Get();
    rt.AddHook(Phase::Physics, [] {
      if (g_world) g_world->Step(Time::fixedDeltaTime());
    });
    rt.Own(w);
  }
  return *g_world;
}

bool PhysicsWorld::Exists() { return g_world != nullptr; }

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->world.SetContactListener(impl_.get());
  impl_->world.SetContactFilter(impl_.get());
  SetLayers({"Default", "Player", "Bubble", "BubbleActive", "BubbleMerging", "Wall", "Magnet", "UI"});
}

PhysicsWorld::~PhysicsWorld() {
  SetDebugDraw(false);
  g_world = nullptr;
  // Components outlived by the world (never the case in a runtime teardown) forget it.
  for (Collider* c : impl_->colliders) {
    c->fixtures_.clear();
    c->body_ = c->ownStatic_ = nullptr;
    c->attached_ = false;
  }
  for (Body* r : impl_->bodies) r->body_ = nullptr;
  impl_->world.SetContactListener(nullptr);
}

size_t PhysicsWorld::BodyCount() const { return static_cast<size_t>(impl_->world.GetBodyCount()); }

// Layers

int PhysicsWorld::NameToLayer(const std::string& name) const {
  for (int i = 0; i < kMaxLayers; ++i)
    if (!impl_->layerNames[i].empty() && impl_->layerNames[i] == name) return i;
  return -1;
}

const std::string& PhysicsWorld::LayerToName(int layer) const {
  return layer >= 0 && layer < kMaxLayers ? impl_->layerNames[layer] : kNoName;
}

void PhysicsWorld::SetLayers(const std::vector<std::string>& names) {
  for (int i = 0; i < kMaxLayers; ++i) {
    impl_->layerNames[i] = i < static_cast<int>(names.size()) ? names[i] : "";
    impl_->matrix[i] = kAllLayers;
  }
  impl_->RefilterAll();
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return;
  auto set = [&](int x, int y) {
    if (collide) impl_->matrix[x] |= (1u << y);
    else impl_->matrix[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  impl_->RefilterAll();
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return false;
  return (impl_->matrix[a] >> b) & 1u;
}

bool PhysicsWorld::LoadLayers(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& m) {
    if (error) *error = m;
    return false;
  };
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    return fail(std::string("not JSON: ") + e.what());
  }
  if (!j.is_object() || !j.contains("layers") || !j["layers"].is_array()) return fail("field 'layers': a list of names is missing");
  std::vector<std::string> names;
  for (size_t i = 0; i < j["layers"].size(); ++i) {
    const auto& n = j["layers"][i];
    if (!n.is_string() || n.get<std::string>().empty()) return fail("field 'layers[" + std::to_string(i) + "]': a name is expected");
    if (std::find(names.begin(), names.end(), n.get<std::string>()) != names.end())
      return fail("field 'layers[" + std::to_string(i) + "]': '" + n.get<std::string>() + "' appears twice");
    names.push_back(n.get<std::string>());
  }
  if (names.size() > kMaxLayers) return fail("field 'layers': at most 32 layers");
  std::vector<std::pair<int, int>> ignore;
  if (j.contains("ignore")) {
    if (!j["ignore"].is_array()) return fail("field 'ignore': a list of layer pairs is expected");
    for (size_t i = 0; i < j["ignore"].size(); ++i) {
      const auto& p = j["ignore"][i];
      std::string where = "field 'ignore[" + std::to_string(i) + "]'";
      if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string()) return fail(where + ": a pair of layer names is expected");
      auto find = [&](const std::string& n) {
        auto it = std::find(names.begin(), names.end(), n);
        return it == names.end() ? -1 : static_cast<int>(it - names.begin());
      };
      int a = find(p[0].get<std::string>()), b = find(p[1].get<std::string>());
      if (a < 0 || b < 0) return fail(where + ": unknown layer '" + (a < 0 ? p[0] : p[1]).get<std::string>() + "'");
      ignore.emplace_back(a, b);
    }
  }
  SetLayers(names);
  for (auto [a, b] : ignore) SetLayerCollision(a, b, false);
  return true;
}

uint32_t PhysicsWorld::LayerMask(std::initializer_list<const char*> names) {
  uint32_t m = 0;
  for (const char* n : names) {
    int l = Get().NameToLayer(n);
    if (l >= 0) m |= 1u << l;
  }
  return m;
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!a || !b) return;
  auto key = Impl::PairKey(a->Sequence(), b->Sequence());
  if (ignore) impl_->ignored.insert(key);
  else impl_->ignored.erase(key);
  for (b2Fixture* f : a->fixtures_) f->Refilter();
  for (b2Fixture* f : b->fixtures_) f->Refilter();
}

bool PhysicsWorld::IsIgnoring(const Collider* a, const Collider* b) const {
  return impl_->ignored.count(Impl::PairKey(a->Sequence(), b->Sequence())) > 0;
}

// Filter and listener: only record, never call game code.

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider* a = ColliderOf(fa);
  Collider* b = ColliderOf(fb);
  if (!a || !b) return false;
  int la = a->gameObject().layer(), lb = b->gameObject().layer();
  if (la < 0 || la >= kMaxLayers || lb < 0 || lb >= kMaxLayers) return false;
  if (!((matrix[la] >> lb) & 1u)) return false;
  return !ignored.count(PairKey(a->Sequence(), b->Sequence()));
}

void PhysicsWorld::Impl::BeginContact(b2Contact* c) {
  Collider* a = ColliderOf(c->GetFixtureA());
  Collider* b = ColliderOf(c->GetFixtureB());
  if (!a || !b) return;
  Event e;
  e.a = a;
  e.b = b;
  if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) {
    e.kind = Event::TriggerEnter;
    AddOverlap(a, b);
  } else {
    e.kind = Event::Begin;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    int n = c->GetManifold()->pointCount;
    e.normal = {wm.normal.x, wm.normal.y};
    for (int i = 0; i < n; ++i) e.points.push_back({{wm.points[i].x, wm.points[i].y}, {}, 0});
    b2Vec2 va = c->GetFixtureA()->GetBody()->GetLinearVelocity();
    b2Vec2 vb = c->GetFixtureB()->GetBody()->GetLinearVelocity();
    e.relative = {va.x - vb.x, va.y - vb.y};
    beginIndex[c] = events.size();
  }
  events.push_back(std::move(e));
}

void PhysicsWorld::Impl::EndContact(b2Contact* c) {
  Collider* a = ColliderOf(c->GetFixtureA());
  Collider* b = ColliderOf(c->GetFixtureB());
  if (!a || !b) return;
  beginIndex.erase(c);
  Event e;
  e.a = a;
  e.b = b;
  if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) {
    e.kind = Event::TriggerExit;
    RemoveOverlap(a->Sequence(), b->Sequence());
  } else {
    e.kind = Event::End;
  }
  events.push_back(std::move(e));
}

void PhysicsWorld::Impl::AddOverlap(Collider* a, Collider* b) {
  overlapIndex[OverlapKey(a->Sequence(), b->Sequence())] = overlaps.size();
  overlaps.push_back({a, b, a->Sequence(), b->Sequence(), true, false});
}

void PhysicsWorld::Impl::RemoveOverlap(uint64_t sa, uint64_t sb) {
  auto it = overlapIndex.find(OverlapKey(sa, sb));
  if (it == overlapIndex.end()) return;
  overlaps[it->second].gone = true;
  overlapIndex.erase(it);
  ++goneOverlaps;
}

void PhysicsWorld::Impl::CompactOverlaps() {
  if (goneOverlaps == 0) return;
  std::erase_if(overlaps, [](const Overlap& o) { return o.gone; });
  overlapIndex.clear();
  for (size_t i = 0; i < overlaps.size(); ++i) overlapIndex[OverlapKey(overlaps[i].sa, overlaps[i].sb)] = i;
  goneOverlaps = 0;
}

void PhysicsWorld::Impl::PostSolve(b2Contact* c, const b2ContactImpulse* impulse) {
  auto it = beginIndex.find(c);
  if (it == beginIndex.end()) return;
  Event& e = events[it->second];
  for (size_t i = 0; i < e.points.size() && static_cast<int>(i) < impulse->count; ++i)
    e.points[i].normalImpulse = std::max(e.points[i].normalImpulse, impulse->normalImpulses[i]);
}

void PhysicsWorld::Impl::RefilterAll() {
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

// The step

void PhysicsWorld::Impl::SyncToWorld() {
  for (Body* r : bodies) {
    if (!r->body_) continue;
    const Transform& t = r->transform();
    if (t.Version() != r->syncedVersion_) {
      Vec3 p = t.position();
      r->body_->SetTransform({p.x, p.y}, t.rotation().ZDegrees() * kDeg2Rad);
      r->syncedVersion_ = t.Version();
    }
  }
  for (Collider* c : colliders) {
    if (!c->attached_) Attach(c);
    if (c->gameObject().LayerVersion() != c->syncedLayerVersion_) {
      c->syncedLayerVersion_ = c->gameObject().LayerVersion();
      for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
    if (c->shapeDirty_ || c->transform().Version() != c->syncedVersion_) Reshape(c);
  }
}

void PhysicsWorld::Impl::SyncFromWorld() {
  for (Body* r : bodies) {
    b2Body* b = r->body_;
    if (!b || b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
    Transform& t = r->transform();
    b2Vec2 p = b->GetPosition();
    Vec3 cur = t.position();
    float angle = b->GetAngle() * kRad2Deg;
    bool rotates = !b->IsFixedRotation();
    if (cur.x != p.x || cur.y != p.y) t.SetPosition({p.x, p.y, cur.z});
    if (rotates && std::fabs(t.rotation().ZDegrees() - angle) > 1e-4f) t.SetRotation(Quat::AxisAngle({0, 0, 1}, angle));
    r->syncedVersion_ = t.Version();
  }
  // Moving a body moves its colliders with it; that is no reshaping.
  for (Collider* c : colliders)
    if (c->body_ && !c->ownStatic_) c->syncedVersion_ = c->transform().Version();
}

void PhysicsWorld::Step(float dt) {
  Impl& m = *impl_;
  m.SyncToWorld();
  m.world.SetGravity({settings.gravity.x, settings.gravity.y});
  m.world.Step(dt, settings.velocityIterations, settings.positionIterations);
  m.SyncFromWorld();
  m.Dispatch();
}

}  // namespace engine
