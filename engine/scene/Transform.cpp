/*
 * Local values are the source of truth, and the world matrix is derived from them on demand.
 * Setters write a local value and mark the subtree dirty; the next LocalToWorld rebuilds the
 * matrix through the ancestors and caches it. World setters convert into the parent's space first,
 * so they depend on where the parent is at that moment. SetParent hands the object to its new
 * owner, then refits the local values.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

// Descends even when dirty_ is already set, because version_ has to rise at every change and not
// just at the first since the last read.
void Transform::MarkDirty() {
  ++version_;
  dirty_ = true;
  for (auto& c : owner_->children()) c->transform().MarkDirty();
}

uint32_t Transform::Version() const { return version_; }

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(Quat q) {
  localRotation_ = q;
  MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
  if (dirty_) {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    Transform* p = parent();
    world_ = p ? p->LocalToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

// Multiplies local rotations up the chain instead of reading the matrix, so scale does not enter
// the result.
Quat Transform::rotation() const {
  Quat q = localRotation_;
  for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
  return q;
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
  Transform* p = parent();
  SetLocalRotation(p ? p->rotation().Inverse() * world : world);
}

void Transform::SetPositionAndRotation(Vec3 pos, Quat q) {
  SetPosition(pos);
  SetRotation(q);
}

void Transform::SetParent(GameObject* newParent, bool worldPositionStays) {
  GameObject* self = owner_;
  if (newParent == self->parent()) return;
  if (newParent && (newParent == self || newParent->IsChildOf(self))) return;  // no cycles
  // Read before the detach, while parent() still leads to the old parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 keptScale = worldScale();

  // Holds the object alive between its old owner and the new one.
  std::unique_ptr<GameObject> owned = self->DetachFromOwner();
  if (newParent) {
    newParent->AdoptChild(std::move(owned));
  } else {
    Scene* s = self->scene();
    self->parent_ = nullptr;
    s->roots_.push_back(std::move(owned));
  }

  if (worldPositionStays) {
    Transform* p = parent();
    if (p) {
      localPosition_ = p->InverseTransformPoint(worldPos);
      localRotation_ = p->rotation().Inverse() * worldRot;
      // A kept world scale of 6 under a parent of scale 2 becomes a local 3; a parent axis of
      // scale 0 gives 0 instead of a division by zero.
      Vec3 ps = p->worldScale();
      auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
      localScale_ = {div(keptScale.x, ps.x), div(keptScale.y, ps.y), div(keptScale.z, ps.z)};
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = keptScale;
    }
  }
  // The fields above are written directly, so this one call marks the subtree for all of them.
  MarkDirty();
  self->RefreshActiveInHierarchy();
}

}  // namespace engine
