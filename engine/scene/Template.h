#pragma once
#include <functional>
#include <utility>

#include "engine/scene/GameObject.h"

namespace engine {

// An object template: authored parameters plus a builder. Every instantiation builds a fresh
// hierarchy from the parameters as they are at that moment, wiring its internal references.
template <class Params>
class Template {
 public:
  using Builder = std::function<GameObject*(const Params&, GameObject* parent)>;
  Template() = default;
  Template(Params p, Builder b) : params(std::move(p)), build_(std::move(b)) {}

  Params params;

  explicit operator bool() const { return static_cast<bool>(build_); }
  GameObject* Instantiate(GameObject* parent = nullptr) const { return build_ ? build_(params, parent) : nullptr; }
  GameObject* Instantiate(Vec3 position, Quat rotation, GameObject* parent = nullptr) const {
    GameObject* o = Instantiate(parent);
    if (o) o->transform().SetPositionAndRotation(position, rotation);
    return o;
  }

 private:
  Builder build_;
};

}  // namespace engine
