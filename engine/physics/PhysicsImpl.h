#pragma once
// Internals shared by the physics sources; not for game code.
#include <box2d/box2d.h>
#include <box2d/b2_distance.h>

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"

namespace engine {

Collider* ColliderOf(const b2Fixture* f);

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
  b2World world{b2Vec2(0, 0)};
  std::string layerNames[kMaxLayers];
  uint32_t matrix[kMaxLayers] = {};
  std::vector<Body*> bodies;
  std::vector<Collider*> colliders;
  std::set<std::pair<uint64_t, uint64_t>> ignored;
  uint64_t nextSeq = 1;

  struct Event {
    enum Kind { Begin, End, TriggerEnter, TriggerExit } kind = Begin;
    Handle<Collider> a, b;
    Vec2 normal;  // from a to b
    Vec2 relative;
    std::vector<ContactPoint2D> points;
  };
  std::vector<Event> events;
  std::unordered_map<b2Contact*, size_t> beginIndex;
  struct Overlap {
    Handle<Collider> a, b;
    uint64_t sa, sb;
    bool fresh;  // entered during the current step: its first stay comes with the next
    bool gone;   // ended; dropped at the next compaction
  };
  // In order of entry; ended ones are marked and swept, so stays keep a stable order.
  std::vector<Overlap> overlaps;
  std::unordered_map<uint64_t, size_t> overlapIndex;  // by (sa, sb)
  size_t goneOverlaps = 0;
  static uint64_t OverlapKey(uint64_t sa, uint64_t sb) { return (sa << 32) ^ sb; }
  void AddOverlap(Collider* a, Collider* b);
  void RemoveOverlap(uint64_t sa, uint64_t sb);
  void CompactOverlaps();
  std::vector<Event> dispatching;
  std::vector<Handle<Component>> recipients;

  static std::pair<uint64_t, uint64_t> PairKey(uint64_t a, uint64_t b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); }

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void BeginContact(b2Contact* c) override;
  void EndContact(b2Contact* c) override;
  void PostSolve(b2Contact* c, const b2ContactImpulse* impulse) override;

  void RefilterAll();
  void Attach(Collider* c);
  void Detach(Collider* c);
  void Reshape(Collider* c);
  void SyncToWorld();
  void SyncFromWorld();
  void Dispatch();
  Mat4 BodyFrameInverse(const Collider* c) const;
};

}  // namespace engine
