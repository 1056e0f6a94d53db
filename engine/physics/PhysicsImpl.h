#pragma once
// Internals shared by the physics sources; not for game code.
#include <box2d/box2d.h>
#include <box2d/b2_distance.h>

#include <set>
#include <string>
#include <unordered_map>
#include <cstdint>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"

namespace engine {

Collider* ColliderOf(const b2Fixture* f);

// Pair key to slot, open addressing: no allocation once the table has grown to the field's size.
class PairIndex {
 public:
  bool Find(uint64_t key, uint32_t& value) const;
  void Set(uint64_t key, uint32_t value);  // inserts or assigns; key 0 is not allowed
  void Erase(uint64_t key);
  void Clear();  // keeps its room
  size_t size() const { return count_; }

 private:
  struct Slot {
    uint64_t key = 0;
    uint32_t value = 0;
  };
  std::vector<Slot> slots_;
  size_t count_ = 0;
  size_t Home(uint64_t key) const;
  void Grow();
};

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
  b2World world{b2Vec2(0, 0)};
  PhysicsWorld* owner = nullptr;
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
    ContactPoints points;
  };
  std::vector<Event> events;
  PairIndex beginIndex;  // a touching contact's begin event in `events`, keyed by the contact's address
  static uint64_t ContactKey(const b2Contact* c) { return reinterpret_cast<uintptr_t>(c); }
  struct Overlap {
    Handle<Collider> a, b;
    uint64_t sa, sb;
    int touches;   // Box2D contacts behind it (one per fixture pair: an edge chain has many)
    bool fresh;    // entered during the current step: its first stay comes with the next
    bool gone;     // ended; dropped at the next compaction
    bool engine;   // resolved by ResolveCircleTriggers, not by Box2D
    int32_t slotA, slotB;  // the engine's slots of a and b (engine pairs only)
  };
  // In order of entry; ended ones are marked and swept, so stays keep a stable order.
  std::vector<Overlap> overlaps;
  PairIndex overlapIndex;  // by (sa, sb)
  size_t goneOverlaps = 0;
  static uint64_t OverlapKey(uint64_t sa, uint64_t sb) { return (sa << 32) ^ sb; }
  bool AddOverlap(Collider* a, Collider* b, bool engine);  // true when the pair is new
  bool RemoveOverlap(uint64_t sa, uint64_t sb);            // true when the pair ended
  void CompactOverlaps();

  // Circle triggers on layers that touch only themselves are resolved here, not by Box2D: their
  // pairs come from a uniform grid at the start of each step, with Box2D's rules (not on one
  // body, one side dynamic, both asleep keeps the last answer), so the cost follows near pairs.
  uint32_t engineLayers = 0;  // layers whose circle triggers are ours
  std::vector<Collider*> engineTriggers;
  struct Circle {
    b2Vec2 p;
    float r;
    Collider* c;
    int32_t cx, cy;
    uint64_t seq;
    const b2Body* body;
    int32_t slot, layer;
    bool dynamic, stirring;
  };
  // Every engine trigger holds a slot; a bit table over slot pairs says which pairs overlap and
  // which the current resolve found, so the hot loop needs no hashing.
  std::vector<int32_t> freeSlots;
  int32_t slotCount = 0;
  size_t slotStride = 0;  // slots per row of the bit tables
  std::vector<uint64_t> pairBits, seenBits;
  std::vector<b2Vec2> slotCentre;  // after the step, for the stay reach
  std::vector<float> slotReach;   // squared and a hair wide; 0 for none
  std::vector<int32_t> slotCircle;  // a slot's entry in `circles` during a resolve, else -1
  int32_t TakeSlot();
  void ReleaseSlot(int32_t slot);
  size_t PairBit(int32_t a, int32_t b) const {
    return a < b ? static_cast<size_t>(a) * slotStride + static_cast<size_t>(b)
                 : static_cast<size_t>(b) * slotStride + static_cast<size_t>(a);
  }
  static bool TestBit(const std::vector<uint64_t>& v, size_t i) { return (v[i >> 6] >> (i & 63)) & 1u; }
  static void SetBit(std::vector<uint64_t>& v, size_t i, bool on) {
    if (on) v[i >> 6] |= uint64_t{1} << (i & 63);
    else v[i >> 6] &= ~(uint64_t{1} << (i & 63));
  }
  std::vector<Circle> circles;
  std::vector<uint32_t> cellStart, cellOrder;
  struct Entering {
    uint64_t key;
    Collider *a, *b;
    bool operator<(const Entering& o) const { return key < o.key; }
  };
  std::vector<Entering> entering;
  // World centre of one of ours, for queries and the debug draw.
  b2Vec2 EngineCentre(const Collider* c) const {
    return b2Mul(c->body_->GetTransform(), b2Vec2(c->engineCentre_.x, c->engineCentre_.y));
  }
  // World centre of any circle collider; false for other shapes.
  bool CircleCentre(const Collider* c, b2Vec2& p) const;
  // Whether `self`'s stay reach lets it hear about `other` now.
  bool WithinStayReach(const Collider* self, const Collider* other) const;
  // Ours have no fixture: the queries look at them one by one.
  template <class F>
  void ForEngineTriggers(uint32_t mask, bool hitTriggers, F&& f) const {
    if (!hitTriggers || !(mask & engineLayers)) return;
    for (Collider* c : engineTriggers) {
      if (!c->body_ || !c->body_->IsEnabled()) continue;
      int layer = c->gameObject().layer();
      if (layer >= 0 && layer < 32 && ((mask >> layer) & 1u)) f(c, EngineCentre(c), c->engineRadius_);
    }
  }
  uint32_t resolveStamp = 0;  // counts resolves; a collider held out for one holds its number
  bool WantsEngine(const Collider* c) const;
  bool EnginePairAllowed(const Collider* a, const Collider* b) const;
  void ResolveCircleTriggers();
  void EndEngineOverlaps(const Collider* c);  // exits now, as Box2D does when a fixture goes
  void EndEngineOverlapsOfBody(const b2Body* b, bool holdAStep);
  void UpdateEngineLayers();
  // Mass data of a body as Box2D would weigh it with our circles as fixtures.
  void MassWithEngineCircles(const b2Body* body, b2MassData& md) const;
  std::vector<Event> dispatching;
  const std::vector<Handle<Component>>& ListenersOf(Collider* c);

  static std::pair<uint64_t, uint64_t> PairKey(uint64_t a, uint64_t b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); }

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void BeginContact(b2Contact* c) override;
  void EndContact(b2Contact* c) override;
  void PostSolve(b2Contact* c, const b2ContactImpulse* impulse) override;

  void RefilterAll();
  void Attach(Collider* c);
  // Wakes what a trigger switched on may touch: pairs of sleepers are never looked at again.
  void WakeAround(const Collider* c);
  void Detach(Collider* c);
  void Reshape(Collider* c);
  void SyncToWorld();
  void SyncFromWorld();
  void Dispatch();
  Mat4 BodyFrameInverse(const Collider* c) const;
};

}  // namespace engine
