/*
 * Gives each Object a slot in one process-wide table for as long as it lives. The constructor
 * takes a freed slot or appends one; the destructor empties it and raises its generation, so ids
 * handed out earlier stop matching.
 */
#include "engine/scene/Object.h"

#include <cassert>

namespace engine {

namespace {
using Slot = ObjectRegistry::Slot;
struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: index 0 means none
  std::vector<uint32_t> free;
  size_t live = 0;
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

Object::Object() : id_(ObjectRegistry::Register(this)) {}
Object::~Object() { ObjectRegistry::Unregister(id_); }

ObjectId ObjectRegistry::Register(Object* o) {
  Table& t = table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
    // push_back may move the array, so the pointer that Find() reads is refreshed here.
    slots_ = t.slots.data();
    count_ = t.slots.size();
  }
  t.slots[index].object = o;
  ++t.live;
  return {index, t.slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
  Table& t = table();
  assert(id.index < t.slots.size() && t.slots[id.index].generation == id.generation);
  Slot& s = t.slots[id.index];
  s.object = nullptr;
  // On wrap-around 0 is skipped: it is the generation of a default id.
  if (++s.generation == 0) s.generation = 1;
  t.free.push_back(id.index);
  --t.live;
}

size_t ObjectRegistry::LiveCount() { return table().live; }

}  // namespace engine
