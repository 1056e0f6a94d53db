#include "engine/scene/Object.h"

#include <cassert>

namespace engine {

namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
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
  if (++s.generation == 0) s.generation = 1;
  t.free.push_back(id.index);
  --t.live;
}

Object* ObjectRegistry::Find(ObjectId id) {
  Table& t = table();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

size_t ObjectRegistry::LiveCount() { return table().live; }

}  // namespace engine
