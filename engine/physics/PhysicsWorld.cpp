/*
 * Drives the 2D world through Box2D and pairs some circle triggers itself on a uniform grid. A
 * step pushes changed transforms and shapes into Box2D, resolves those circles, simulates, copies
 * poses back and then dispatches, each stage relying on what the one before it left. Box2D's
 * callbacks and the circle resolve append to the same event queue and share one overlap list with
 * its index, so both kinds of trigger come out as one stream. The layer names and matrix feed
 * Box2D's filter and also decide which layers the grid takes over, so a change to either has to
 * pass through RefilterAll.
 */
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
// Not an owner: the runtime holds the world, and the destructor resets this so that a later Get
// makes a new one.
PhysicsWorld* g_world = nullptr;
// LayerToName returns a reference, so its answer for a bad index needs a string that outlives the
// call.
const std::string kNoName;
}  // namespace

// User data of zero gives null, which the filter and the listener take as a fixture to skip.
Collider* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

PhysicsWorld& PhysicsWorld::Get() {
  if (!g_world) {
    auto w = std::shared_ptr<PhysicsWorld>(new PhysicsWorld());
    g_world = w.get();
    Runtime& rt = Runtime::Get();
    // The hook finds the world through g_world at call time and captures nothing, so once the
    // world is gone it does nothing.
    rt.AddHook(Phase::Physics, [] {
      if (g_world) g_world->Step(Time::fixedDeltaTime());
    });
    rt.Own(w);
  }
  return *g_world;
}

bool PhysicsWorld::Exists() { return g_world != nullptr; }

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->owner = this;
  impl_->world.SetContactListener(impl_.get());
  impl_->world.SetContactFilter(impl_.get());
  // Every pair touches after this, so no layer qualifies for the circle grid until
  // SetLayerCollision or LoadLayers narrows the matrix.
  SetLayers({"Default", "Player", "Bubble", "BubbleActive", "BubbleMerging", "Wall", "Magnet", "UI"});
}

PhysicsWorld::~PhysicsWorld() {
  SetDebugDraw(false);
  g_world = nullptr;
  // Components outlived by the world (never the case in a runtime teardown) forget it.
  for (Collider* c : impl_->colliders) {
    // Box2D frees fixtures and bodies along with its world, so these pointers would dangle if a
    // component outlived it.
    c->fixtures_.clear();
    c->body_ = c->ownStatic_ = nullptr;
    c->attached_ = false;
  }
  for (Body* r : impl_->bodies) r->body_ = nullptr;
  // The Box2D world is the first member of Impl and so is destroyed last, after the queues and
  // tables the callbacks write to. Without a listener its teardown can't reach them.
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

// Renames every slot and resets the whole matrix to touching, so earlier SetLayerCollision calls
// are lost. Names past the 32nd are dropped, and slots past the end of the list become unnamed.
void PhysicsWorld::SetLayers(const std::vector<std::string>& names) {
  for (int i = 0; i < kMaxLayers; ++i) {
    impl_->layerNames[i] = i < static_cast<int>(names.size()) ? names[i] : "";
    impl_->matrix[i] = kAllLayers;
  }
  impl_->RefilterAll();
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return;
  // Both directions are written because the filter reads only the row of the first collider's
  // layer, and Box2D may hand over the two fixtures in either order.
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

// The whole text is checked before the world is touched, so on failure the current names and
// matrix stay as they were.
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
    // Names are resolved to indices by first match, so a second layer of the same name could never
    // be reached.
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
      // Looks in the list just parsed, not in the world, whose names are still the old ones. With
      // layers A, B, C the pair [A, C] becomes (0, 2).
      auto find = [&](const std::string& n) {
        auto it = std::find(names.begin(), names.end(), n);
        return it == names.end() ? -1 : static_cast<int>(it - names.begin());
      };
      int a = find(p[0].get<std::string>()), b = find(p[1].get<std::string>());
      if (a < 0 || b < 0) return fail(where + ": unknown layer '" + (a < 0 ? p[0] : p[1]).get<std::string>() + "'");
      ignore.emplace_back(a, b);
    }
  }
  // Must come before the pairs are applied, since it sets every matrix bit again.
  SetLayers(names);
  for (auto [a, b] : ignore) SetLayerCollision(a, b, false);
  return true;
}

// Unknown names add nothing, so a list without a known name gives 0, which matches no layer. With
// the default table, Player and Wall are layers 1 and 5 and give 0x22. Makes the world if there is
// none yet.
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
  // The smaller sequence number goes first, so (a, b) and (b, a) share one entry.
  auto key = Impl::PairKey(a->Sequence(), b->Sequence());
  if (ignore) impl_->ignored.insert(key);
  else impl_->ignored.erase(key);
  // Refilter makes Box2D ask ShouldCollide again about contacts that already exist. Circles
  // resolved by the grid have no fixtures here; their next resolve reads `ignored` itself.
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
  // Also guards the shift and the matrix index below, which need layers from 0 to 31.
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
    if (!AddOverlap(a, b, false)) return;  // another fixture of the same pair already touches
  } else {
    e.kind = Event::Begin;
    // Worked out now because the contact's geometry can change, or the contact can go, before the
    // events are delivered.
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    int n = c->GetManifold()->pointCount;
    e.normal = {wm.normal.x, wm.normal.y};
    // The impulse starts at 0 and is filled in by PostSolve; the point's own normal isn't set
    // here.
    for (int i = 0; i < n; ++i) e.points.push_back({{wm.points[i].x, wm.points[i].y}, {}, 0});
    // The solver hasn't acted on this contact yet, so this is the speed of approach, a's minus
    // b's: 3 against -2 gives 5.
    b2Vec2 va = c->GetFixtureA()->GetBody()->GetLinearVelocity();
    b2Vec2 vb = c->GetFixtureB()->GetBody()->GetLinearVelocity();
    e.relative = {va.x - vb.x, va.y - vb.y};
    // The size before the push is the index this event is about to get, so nothing may be queued
    // between here and the push.
    beginIndex.Set(ContactKey(c), static_cast<uint32_t>(events.size()));
  }
  events.push_back(std::move(e));
}

void PhysicsWorld::Impl::EndContact(b2Contact* c) {
  Collider* a = ColliderOf(c->GetFixtureA());
  Collider* b = ColliderOf(c->GetFixtureB());
  if (!a || !b) return;
  // Box2D can reuse the memory of a dead contact. A key left behind would send a new contact's
  // impulses to the old event.
  beginIndex.Erase(ContactKey(c));
  Event e;
  e.a = a;
  e.b = b;
  if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) {
    e.kind = Event::TriggerExit;
    if (!RemoveOverlap(a->Sequence(), b->Sequence())) return;  // another fixture still touches
  } else {
    e.kind = Event::End;
  }
  events.push_back(std::move(e));
}

// Counts one more touch of the pair, or opens it with a count of one. For an engine pair both
// colliders must already hold slots, since the pair's bit is set from them.
bool PhysicsWorld::Impl::AddOverlap(Collider* a, Collider* b, bool engine) {
  uint64_t key = OverlapKey(a->Sequence(), b->Sequence());
  uint32_t at = 0;
  if (overlapIndex.Find(key, at)) {
    ++overlaps[at].touches;
    return false;
  }
  // Taken before the push, so the size is the new entry's index.
  overlapIndex.Set(key, static_cast<uint32_t>(overlaps.size()));
  int32_t la = engine ? a->engineSlot_ : -1, lb = engine ? b->engineSlot_ : -1;
  overlaps.push_back({a, b, a->Sequence(), b->Sequence(), 1, true, false, engine, la, lb});
  if (engine) SetBit(pairBits, PairBit(la, lb), true);
  return true;
}

bool PhysicsWorld::Impl::RemoveOverlap(uint64_t sa, uint64_t sb) {
  uint64_t key = OverlapKey(sa, sb);
  uint32_t at = 0;
  if (!overlapIndex.Find(key, at)) return false;
  // A collider touching three fixtures of a chain has a count of 3, and only the third end brings
  // it to 0 and reports the exit.
  if (--overlaps[at].touches > 0) return false;
  // Marked and not erased, so the other entries keep their indices and callers looping over the
  // list keep valid references.
  overlaps[at].gone = true;
  if (overlaps[at].engine) SetBit(pairBits, PairBit(overlaps[at].slotA, overlaps[at].slotB), false);
  // Goes at once, unlike the entry, so a pair that touches again before compaction opens a new
  // overlap instead of reviving the ended one.
  overlapIndex.Erase(key);
  ++goneOverlaps;
  return true;
}

void PhysicsWorld::Impl::CompactOverlaps() {
  if (goneOverlaps == 0) return;
  // Slide the survivors down and move only their index entries.
  size_t w = 0;
  for (size_t r = 0; r < overlaps.size(); ++r) {
    if (overlaps[r].gone) continue;
    // With entries [gone, B, C], B moves to 0 and C to 1 and both index entries are rewritten;
    // survivors ahead of the first gap cost nothing.
    if (w != r) {
      overlaps[w] = overlaps[r];
      overlapIndex.Set(OverlapKey(overlaps[w].sa, overlaps[w].sb), static_cast<uint32_t>(w));
    }
    ++w;
  }
  overlaps.resize(w);
  goneOverlaps = 0;
}

// PairIndex

size_t PairIndex::Home(uint64_t key) const {
  // Folds the high half into the low bits, which are all the mask keeps. Without it the pairs (5,
  // 9) and (6, 9) would both start at slot 9 of 64. The mask needs a power-of-two size, which Grow
  // maintains.
  key ^= key >> 33;
  key *= 0xff51afd7ed558ccdULL;
  key ^= key >> 33;
  return static_cast<size_t>(key) & (slots_.size() - 1);
}

bool PairIndex::Find(uint64_t key, uint32_t& value) const {
  if (slots_.empty()) return false;
  // Ends because Set keeps at least half the slots empty, so a probe for an absent key meets a
  // zero key. `value` is left alone in that case.
  for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
    if (slots_[i].key == key) {
      value = slots_[i].value;
      return true;
    }
    if (slots_[i].key == 0) return false;
  }
}

void PairIndex::Set(uint64_t key, uint32_t value) {
  // Keeps the table at most half full: 64 slots take 32 keys, and the next call to Set doubles the
  // table first. An empty table grows to 64 here.
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
    if (slots_[i].key == key) {
      slots_[i].value = value;
      return;
    }
    if (slots_[i].key == 0) {
      slots_[i] = {key, value};
      ++count_;
      return;
    }
  }
}

void PairIndex::Erase(uint64_t key) {
  if (slots_.empty()) return;
  size_t mask = slots_.size() - 1, i = Home(key);
  while (slots_[i].key != key) {
    if (slots_[i].key == 0) return;
    i = (i + 1) & mask;
  }
  // Backward shift: pull later members of the probe run into the hole.
  for (size_t j = (i + 1) & mask; slots_[j].key != 0; j = (j + 1) & mask) {
    size_t home = Home(slots_[j].key);
    // True when the entry's home lies after the hole and no later than its own slot, going round
    // the end of the table; such an entry is still reachable and stays. With the hole at 3, an
    // entry at 5 whose home is 4 stays, while one whose home is 3 moves, as lookups would
    // otherwise stop at the hole.
    bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
    if (between) continue;
    slots_[i] = slots_[j];
    i = j;
  }
  slots_[i] = {};
  --count_;
}

void PairIndex::Clear() {
  if (count_ == 0) return;
  std::fill(slots_.begin(), slots_.end(), Slot{});
  count_ = 0;
}

void PairIndex::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
  // Set counts each key again as it goes back in, and the doubled table is roomy enough that this
  // can't call Grow again.
  count_ = 0;
  for (const Slot& s : old)
    if (s.key != 0) Set(s.key, s.value);
}

// Circle triggers of our own

void PhysicsWorld::Impl::UpdateEngineLayers() {
  // Unnamed layers are left out because SetLayers fills every row with all 32 bits, and those
  // spare bits would disqualify every layer.
  uint32_t named = 0;
  for (int i = 0; i < kMaxLayers; ++i)
    if (!layerNames[i].empty()) named |= 1u << i;
  // With layers 0 to 2 named, layer 2 qualifies once its row has lost bits 0 and 1. A layer that
  // touches nothing at all qualifies too; the resolve then finds no pairs on it.
  engineLayers = 0;
  for (int i = 0; i < kMaxLayers; ++i)
    if ((named >> i) & 1u && (matrix[i] & named & ~(1u << i)) == 0) engineLayers |= 1u << i;
}

bool PhysicsWorld::Impl::WantsEngine(const Collider* c) const {
  if (!owner->settings.engineCircleTriggers || !c->circle_ || !c->isTrigger_) return false;
  int l = c->gameObject().layer();
  return l >= 0 && l < kMaxLayers && ((engineLayers >> l) & 1u);
}

// Both colliders need a body and a layer within the matrix before this is called.
bool PhysicsWorld::Impl::EnginePairAllowed(const Collider* a, const Collider* b) const {
  // Box2D's own rules: never two fixtures of one body, and one side must be dynamic.
  if (a->body_ == b->body_) return false;
  if (a->body_->GetType() != b2_dynamicBody && b->body_->GetType() != b2_dynamicBody) return false;
  int la = a->gameObject().layer(), lb = b->gameObject().layer();
  if (!((matrix[la] >> lb) & 1u)) return false;
  return ignored.empty() || !ignored.count(PairKey(a->Sequence(), b->Sequence()));
}

int32_t PhysicsWorld::Impl::TakeSlot() {
  if (!freeSlots.empty()) {
    int32_t s = freeSlots.back();
    freeSlots.pop_back();
    return s;
  }
  // Slots are numbered densely and reused from the free list first, which keeps the bit tables,
  // whose size is the square of the stride, small.
  int32_t s = slotCount++;
  if (static_cast<size_t>(slotCount) > slotStride) {
    // Wider tables: rows change length, so the overlap bits are laid down again.
    slotStride = std::max<size_t>(64, slotStride * 2);
    // One bit per slot pair: a stride of 64 takes 64 words, and 128 takes 256.
    size_t words = (slotStride * slotStride + 63) / 64;
    pairBits.assign(words, 0);
    seenBits.assign(words, 0);
    for (const Overlap& o : overlaps)
      if (o.engine && !o.gone) SetBit(pairBits, PairBit(o.slotA, o.slotB), true);
  }
  if (slotCentre.size() < static_cast<size_t>(slotCount)) {
    slotCentre.resize(slotStride);
    slotReach.resize(slotStride);
    slotCircle.resize(slotStride, -1);
  }
  return s;
}

// The slot's pair bits must be clear by the time it is handed out again, or its next owner would
// seem to overlap already. A negative slot means none was held.
void PhysicsWorld::Impl::ReleaseSlot(int32_t slot) {
  if (slot >= 0) freeSlots.push_back(slot);
}

namespace {
// Box2D re-tests a contact only when one of its bodies passes this test; a static body never does,
// whatever its awake flag says.
bool Stirring(const b2Body* b) { return b->IsAwake() && b->GetType() != b2_staticBody; }

// b2TestOverlap for two circles, to the same float arithmetic.
bool CirclesTouch(b2Vec2 pa, float ra, b2Vec2 pb, float rb) {
  float d = b2Distance(pa, pb), r = ra + rb;
  if (d > r && d > b2_epsilon) d -= r;
  else d = 0;
  return d < 10.0f * b2_epsilon;
}

// The same answer without a root for pairs plainly apart or plainly inside each other.
bool CirclesTouchFast(b2Vec2 pa, float ra, b2Vec2 pb, float rb) {
  float dx = pb.x - pa.x, dy = pb.y - pa.y, d2 = dx * dx + dy * dy, r = ra + rb;
  // For radii summing to 1 the margin is 0.002, so only distances between 0.998 and 1.002 need the
  // exact test.
  float margin = 1e-3f * (r + 1);
  if (d2 > (r + margin) * (r + margin)) return false;
  // Without the first condition a sum smaller than the margin would square a negative number and
  // report a touch for circles that are apart.
  if (r > margin && d2 < (r - margin) * (r - margin)) return true;
  return CirclesTouch(pa, ra, pb, rb);
}
}  // namespace

// Snapshots the active circles, bins them into a grid, and marks each known pair still touching
// while collecting the new ones. Known pairs left unmarked then exit, unless both sides sleep, and
// the new ones enter last.
void PhysicsWorld::Impl::ResolveCircleTriggers() {
  ++resolveStamp;
  // Zero is the value of a collider that isn't held, so the counter skips it when it wraps.
  if (resolveStamp == 0) resolveStamp = 1;
  circles.clear();
  std::fill(slotCircle.begin(), slotCircle.end(), -1);
  float maxR = 0;
  for (Collider* c : engineTriggers) {
    b2Body* b = c->body_;
    // A circle left out here keeps -1 in slotCircle, which sends its old pairs to the slower check
    // further down.
    if (!b || !b->IsEnabled() || c->engineHold_ == resolveStamp) continue;
    slotCircle[static_cast<size_t>(c->engineSlot_)] = static_cast<int32_t>(circles.size());
    b2Vec2 p = EngineCentre(c);
    circles.push_back({p, c->engineRadius_, c, 0, 0, c->Sequence(), b, c->engineSlot_, c->gameObject().layer(),
                       b->GetType() == b2_dynamicBody, Stirring(b)});
    maxR = std::max(maxR, c->engineRadius_);
  }
  entering.clear();
  std::fill(seenBits.begin(), seenBits.end(), 0);
  if (!circles.empty()) {
    // A uniform grid of cells one diameter wide: touching circles lie in neighbouring cells.
    float cell = std::max(2 * maxR, 1e-3f);
    b2Vec2 lo = circles[0].p, hi = circles[0].p;
    for (const Circle& k : circles) {
      lo = b2Min(lo, k.p);
      hi = b2Max(hi, k.p);
    }
    // A field spread wide apart gets coarser cells rather than a huge table.
    while ((hi.x - lo.x) / cell > 256 || (hi.y - lo.y) / cell > 256) cell *= 2;
    // The coarsening above keeps each side to at most 257 cells. Circles of radius 0.5 spread over
    // 10.4 units give a cell of 1 and 11 columns.
    int32_t w = static_cast<int32_t>((hi.x - lo.x) / cell) + 1, h = static_cast<int32_t>((hi.y - lo.y) / cell) + 1;
    cellStart.assign(static_cast<size_t>(w) * h + 1, 0);
    for (Circle& k : circles) {
      k.cx = std::min(w - 1, static_cast<int32_t>((k.p.x - lo.x) / cell));
      k.cy = std::min(h - 1, static_cast<int32_t>((k.p.y - lo.y) / cell));
      // Counted one place up, so the running sum turns counts into starts: cells holding 2, 0 and
      // 3 circles give 0, 2, 2, 5.
      ++cellStart[static_cast<size_t>(k.cy) * w + k.cx + 1];
    }
    for (size_t i = 1; i < cellStart.size(); ++i) cellStart[i] += cellStart[i - 1];
    cellOrder.resize(circles.size());
    for (uint32_t i = 0; i < circles.size(); ++i) {
      const Circle& k = circles[i];
      // Each placement moves the cell's start on by one, so the starts 0, 2, 2 finish as the ends
      // 2, 2, 5.
      cellOrder[cellStart[static_cast<size_t>(k.cy) * w + k.cx]++] = i;
    }
    // cellStart[c] now ends cell c; the cell before it ends where c begins.
    // Two sleepers keep what they had (see the ends below): every pair is seen from a side that
    // moves, stirring pairs once, a stirring circle and a sleeper from the stirring one.
    for (uint32_t i = 0; i < circles.size(); ++i) {
      const Circle& k = circles[i];
      if (!k.stirring) continue;
      for (int32_t y = std::max(0, k.cy - 1); y <= std::min(h - 1, k.cy + 1); ++y)
        for (int32_t x = std::max(0, k.cx - 1); x <= std::min(w - 1, k.cx + 1); ++x) {
          size_t c = static_cast<size_t>(y) * w + x;
          for (uint32_t at = c == 0 ? 0 : cellStart[c - 1]; at < cellStart[c]; ++at) {
            uint32_t j = cellOrder[at];
            const Circle& o = circles[j];
            // Two stirring circles find each other from both sides, and only the lower index keeps
            // the pair. A sleeper never searches, so it is accepted at any index.
            if (j == i || (o.stirring && j < i)) continue;
            if (!CirclesTouchFast(k.p, k.r, o.p, o.r)) continue;
            // Box2D's rules (see EnginePairAllowed) on what the circle already holds.
            if (k.body == o.body || (!k.dynamic && !o.dynamic) || !((matrix[k.layer] >> o.layer) & 1u)) continue;
            // The older collider is always a, so a pair has the same key and the same order in its
            // events whichever side found it.
            const Circle& a = k.seq < o.seq ? k : o;
            const Circle& b = &a == &k ? o : k;
            if (!ignored.empty() && ignored.count(PairKey(a.seq, b.seq))) continue;
            size_t bit = PairBit(a.slot, b.slot);
            // The bit says whether the pair was already overlapping: a known pair is only marked
            // as seen, so no second enter is queued.
            if (TestBit(pairBits, bit)) SetBit(seenBits, bit, true);
            else if (a.stirring || b.stirring) entering.push_back({OverlapKey(a.seq, b.seq), a.c, b.c});
            // Both asleep: Box2D keeps their last answer, and so do we.
          }
        }
    }
  }
  // Ends first, in order of entry; a pair of sleepers keeps what it had.
  for (size_t i = 0, n = overlaps.size(); i < n; ++i) {
    // The reference stays valid because RemoveOverlap only marks entries and the events go to
    // another list.
    Overlap& o = overlaps[i];
    if (!o.engine || o.gone || TestBit(seenBits, PairBit(o.slotA, o.slotB))) continue;
    // Two sleepers in this resolve, still allowed to pair: kept, read from the circles alone.
    int32_t ia = slotCircle[static_cast<size_t>(o.slotA)], ib = slotCircle[static_cast<size_t>(o.slotB)];
    if (ia >= 0 && ib >= 0) {
      const Circle &ka = circles[static_cast<size_t>(ia)], &kb = circles[static_cast<size_t>(ib)];
      if (!ka.stirring && !kb.stirring && ka.body != kb.body && (ka.dynamic || kb.dynamic) &&
          ((matrix[ka.layer] >> kb.layer) & 1u) && (ignored.empty() || !ignored.count(PairKey(o.sa, o.sb))))
        continue;
    }
    // Reached also by pairs with a side missing from this resolve. A dead handle, a missing or
    // disabled body, or a pair no longer allowed falls through to the exit.
    Collider* a = o.a.Get();
    Collider* b = o.b.Get();
    if (a && b && a->body_ && b->body_ && a->body_->IsEnabled() && b->body_->IsEnabled() && !Stirring(a->body_) &&
        !Stirring(b->body_) && EnginePairAllowed(a, b))
      continue;
    Event e;
    e.kind = Event::TriggerExit;
    e.a = o.a;
    e.b = o.b;
    // Makes the single RemoveOverlap call below end the pair whatever the count was.
    o.touches = 1;
    RemoveOverlap(o.sa, o.sb);
    events.push_back(std::move(e));
  }
  // Then begins, by the pair's creation order, so the grid's layout never shows.
  std::sort(entering.begin(), entering.end());
  for (const Entering& en : entering) {
    Collider *a = en.a, *b = en.b;
    AddOverlap(a, b, true);
    Event e;
    e.kind = Event::TriggerEnter;
    e.a = a;
    e.b = b;
    events.push_back(std::move(e));
  }
}

void PhysicsWorld::Impl::MassWithEngineCircles(const b2Body* body, b2MassData& md) const {
  bool any = false;
  for (const Collider* c : engineTriggers) any = any || c->body_ == body;
  // `md` is left as the caller filled it when no engine circle hangs on the body.
  if (!any) return;
  // Box2D weighs sensors like any fixture (density 1); ours weigh the same, summed as
  // b2Body::ResetMassData sums, so a body moves exactly as it did with a sensor.
  float mass = 0, inertia = 0;
  b2Vec2 centre(0, 0);
  auto add = [&](const b2MassData& d) {
    mass += d.mass;
    centre += d.mass * d.center;
    inertia += d.I;
  };
  for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    if (f->GetDensity() == 0.0f) continue;
    b2MassData d;
    f->GetMassData(&d);
    add(d);
  }
  // Walked from the back because Box2D puts each new fixture at the head of its list, and float
  // sums depend on the order of adding.
  for (auto it = engineTriggers.rbegin(); it != engineTriggers.rend(); ++it) {
    if ((*it)->body_ != body) continue;
    b2CircleShape s;
    s.m_p.Set((*it)->engineCentre_.x, (*it)->engineCentre_.y);
    s.m_radius = (*it)->engineRadius_;
    b2MassData d;
    s.ComputeMass(&d, 1.0f);
    add(d);
  }
  if (mass > 0.0f) centre *= 1.0f / mass;
  // Inertia about the centre of mass, moved back to the body's origin at the end. Mass 2 with its
  // centre 1 away and a sum of 5 gives 3 here and 5 in md.I; with fixed rotation this stays 0 and
  // md.I is 2.
  float local = 0;
  if (inertia > 0.0f && !body->IsFixedRotation()) local = inertia - mass * b2Dot(centre, centre);
  md.mass = mass;
  md.center = centre;
  md.I = local + mass * b2Dot(centre, centre);
}

// Queues the exits straight away instead of leaving them to the next resolve, while the collider's
// sequence and slot still belong to its pairs.
void PhysicsWorld::Impl::EndEngineOverlaps(const Collider* c) {
  uint64_t seq = c->Sequence();
  for (size_t i = 0, n = overlaps.size(); i < n; ++i) {
    Overlap& o = overlaps[i];
    if (!o.engine || o.gone || (o.sa != seq && o.sb != seq)) continue;
    Event e;
    e.kind = Event::TriggerExit;
    e.a = o.a;
    e.b = o.b;
    o.touches = 1;
    RemoveOverlap(o.sa, o.sb);
    events.push_back(std::move(e));
  }
}

void PhysicsWorld::Impl::EndEngineOverlapsOfBody(const b2Body* b, bool holdAStep) {
  for (Collider* c : engineTriggers) {
    if (c->body_ != b) continue;
    EndEngineOverlaps(c);
    // Holds the number the next resolve will count to: at stamp 7 the hold is 8, so resolve 8
    // skips the circle and resolve 9 takes it back. Wrapping gives 1, to match the resolve's own
    // skip of zero.
    if (holdAStep) c->engineHold_ = resolveStamp + 1 == 0 ? 1 : resolveStamp + 1;
  }
}

void PhysicsWorld::Impl::PostSolve(b2Contact* c, const b2ContactImpulse* impulse) {
  uint32_t at = 0;
  // Impulses are kept only for contacts whose begin event is still indexed; for others there is no
  // event to write them to.
  if (!beginIndex.Find(ContactKey(c), at)) return;
  Event& e = events[at];
  // Box2D can solve one contact more than once in a step, so each point keeps its strongest
  // impulse: 3 and then 1.5 leaves 3.
  for (size_t i = 0; i < e.points.size() && static_cast<int>(i) < impulse->count; ++i)
    e.points[i].normalImpulse = std::max(e.points[i].normalImpulse, impulse->normalImpulses[i]);
}

void PhysicsWorld::Impl::RefilterAll() {
  // Only recomputes which layers qualify. The circle triggers themselves change hands in the next
  // SyncToWorld.
  UpdateEngineLayers();
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

// The step

void PhysicsWorld::Impl::SyncToWorld() {
  // Bodies go before colliders because the shapes are built in the body's frame, which has to be
  // current by then.
  for (Body* r : bodies) {
    if (!r->body_) continue;
    const Transform& t = r->transform();
    // SyncFromWorld records the version after its own writes, so a difference means something else
    // moved the transform. Untouched bodies skip the SetTransform.
    if (t.Version() != r->syncedVersion_) {
      Vec3 p = t.position();
      r->syncedAngle_ = t.rotation().ZDegrees();
      r->angleKnown_ = true;
      r->body_->SetTransform({p.x, p.y}, r->syncedAngle_ * kDeg2Rad);
      r->syncedVersion_ = t.Version();
    }
  }
  for (Collider* c : colliders) {
    if (!c->attached_) Attach(c);
    if (c->gameObject().LayerVersion() != c->syncedLayerVersion_) {
      c->syncedLayerVersion_ = c->gameObject().LayerVersion();
      for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
    // A layer, matrix or setting change can hand a circle trigger between Box2D and us.
    if (c->isTrigger_ && c->circle_ && WantsEngine(c) != c->engineResolved_) {
      // Attach chooses the side again under the current rules, so the old fixture or slot has to
      // be given up first.
      Detach(c);
      Attach(c);
    }
    if (c->shapeDirty_ || c->transform().Version() != c->syncedVersion_) Reshape(c);
  }
}

void PhysicsWorld::Impl::SyncFromWorld() {
  for (Body* r : bodies) {
    b2Body* b = r->body_;
    // The simulation moves neither static nor disabled bodies, so their transforms are left to the
    // game.
    if (!b || b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
    Transform& t = r->transform();
    b2Vec2 p = b->GetPosition();
    Vec3 cur = t.position();
    float angle = b->GetAngle() * kRad2Deg;
    bool rotates = !b->IsFixedRotation();
    // Read before the position is written, which moves the version on.
    float now = !rotates                                                ? 0
                : r->angleKnown_ && t.Version() == r->syncedVersion_ ? r->syncedAngle_
                                                                      : t.rotation().ZDegrees();
    // Keeps the transform's own z, which Box2D knows nothing of, and writes only on a change so
    // that the version of a resting body stands still.
    if (cur.x != p.x || cur.y != p.y) t.SetPosition({p.x, p.y, cur.z});
    if (rotates) {
      // Compared with the angle the transform really has, so small turns add up: at 0.00004
      // degrees a step the third step passes the limit and is written.
      if (std::fabs(now - angle) > 1e-4f) {
        t.SetRotation(Quat::AxisAngle({0, 0, 1}, angle));
        now = angle;
      }
      r->syncedAngle_ = now;
      r->angleKnown_ = true;
    }
    // Read after both writes, or the next SyncToWorld would take them for a move by the game and
    // set the body again.
    r->syncedVersion_ = t.Version();
  }
  // Moving a body moves its colliders with it; that is no reshaping.
  for (Collider* c : colliders)
    if (c->body_ && !c->ownStatic_) c->syncedVersion_ = c->transform().Version();
}

void PhysicsWorld::Step(float dt) {
  Impl& m = *impl_;
  m.SyncToWorld();
  m.ResolveCircleTriggers();  // at the start of the step, where Box2D tests its sensors
  // Copied every step, so an edit to the public settings takes effect without a setter.
  m.world.SetGravity({settings.gravity.x, settings.gravity.y});
  // The filter and listener callbacks run inside this call, while Box2D's world is locked, which
  // is why they only queue.
  m.world.Step(dt, settings.velocityIterations, settings.positionIterations);
  m.SyncFromWorld();
  // Comes after the poses are written back, so listeners see the objects where the step left them
  // and may change bodies again.
  m.Dispatch();
}

}  // namespace engine
