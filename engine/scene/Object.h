#pragma once
// Every scene object and component has an id with a generation: a weak handle keeps the id and
// finds its target through the registry, so a destroyed target is detected, never followed.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
  uint32_t index = 0;  // 0 means none
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ObjectId Id() const { return id_; }

 private:
  ObjectId id_;
};

class ObjectRegistry {
 public:
  // Inline: every handle dereference comes through here.
  static Object* Find(ObjectId id) {
    if (id.index == 0 || id.index >= count_) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  static size_t LiveCount();

  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };

 private:
  // The table's slots as they are now.
  static inline const Slot* slots_ = nullptr;
  static inline size_t count_ = 0;
  friend class Object;
  static ObjectId Register(Object* o);
  static void Unregister(ObjectId id);
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* target) : id_(target ? target->Id() : ObjectId{}) {}
  T* Get() const { return id_ ? static_cast<T*>(ObjectRegistry::Find(id_)) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Alive() const { return Get() != nullptr; }
  // True when the handle once pointed at something that is gone now.
  bool Expired() const { return id_ && !Get(); }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }
  bool operator==(const Handle& o) const { return id_ == o.id_; }
  bool operator==(const T* o) const { return Get() == o; }

 private:
  ObjectId id_;
};

}  // namespace engine
