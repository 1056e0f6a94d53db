#pragma once
#include "engine/math/Math.h"

namespace engine {

class GameObject;

// Placement of a scene object relative to its parent. World values are derived lazily and
// cached; changing a local value marks the subtree stale.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
  void SetLocalScale(Vec3 s);

  Vec3 position() const { return LocalToWorld().Translation(); }
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  Vec3 worldScale() const { return LocalToWorld().WorldScale(); }
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().InverseAffine(); }
  Vec3 TransformPoint(Vec3 p) const { return LocalToWorld().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return WorldToLocal().MultiplyPoint(p); }
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 TransformVector(Vec3 v) const { return LocalToWorld().MultiplyVector(v); }

  // Counts every change of the world placement; physics and renderers compare it with theirs.
  uint32_t Version() const;

  void SetParent(GameObject* parent, bool worldPositionStays = true);

 private:
  friend class GameObject;
  void MarkDirty();

  GameObject* owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_{};
  mutable bool dirty_ = true;
  uint32_t version_ = 1;
};

}  // namespace engine
