#pragma once
// 2D rigid-body physics over Box2D. Box2D's callbacks only queue; reports are delivered after
// each step, in the order Box2D produced them, to the collider's object and the body's object.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class b2Body;
class b2Fixture;

namespace engine {

class Body;
class Collider;
class PhysicsWorld;

struct Material {
  float friction = 0.4f;
  float bounciness = 0;
};

struct ContactPoint {
  Vec2 point;
  Vec2 normal;  // from the other collider towards this one
  float normalImpulse = 0;
};

// A contact's points, at most two as a manifold holds them: kept inline, so reports cost no heap.
class ContactPoints {
 public:
  static constexpr size_t kMax = 2;
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  ContactPoint* begin() { return p_; }
  ContactPoint* end() { return p_ + n_; }
  const ContactPoint* begin() const { return p_; }
  const ContactPoint* end() const { return p_ + n_; }
  ContactPoint& operator[](size_t i) { return p_[i]; }
  const ContactPoint& operator[](size_t i) const { return p_[i]; }
  const ContactPoint& front() const { return p_[0]; }
  void push_back(const ContactPoint& p) {
    if (n_ < kMax) p_[n_++] = p;
  }

 private:
  ContactPoint p_[kMax];
  size_t n_ = 0;
};

// What one side of a contact hears: `collider` is the other side, `otherCollider` its own.
struct Contact {
  Collider* collider = nullptr;
  Collider* otherCollider = nullptr;
  Body* body = nullptr;  // the other side's body, if it has one
  GameObject* gameObject = nullptr;  // the other collider's object
  Vec2 relativeVelocity;
  ContactPoints contacts;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

struct RayHit {
  Collider* collider = nullptr;
  Vec2 point, normal, centroid;
  float distance = 0, fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
};

enum class BodyType { Dynamic, Kinematic, Static };

class Body : public Component {
 public:
  ~Body() override;
  BodyType bodyType() const { return type_; }
  void SetBodyType(BodyType t);
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  float linearDamping() const { return linearDamping_; }
  void SetLinearDamping(float d);
  float angularDamping() const { return angularDamping_; }
  void SetAngularDamping(float d);
  float mass() const { return mass_; }
  void SetMass(float m);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float g);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool f);
  bool simulated() const { return simulated_; }
  void SetSimulated(bool s);  // off: the body neither moves nor touches anything
  Vec2 position() const;
  void AddForce(Vec2 force);      // at the centre, for the next step
  void AddImpulse(Vec2 impulse);  // at the centre, at once
  void WakeUp();
  b2Body* body() const { return body_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  void ApplyMass();
  b2Body* body_ = nullptr;
  BodyType type_ = BodyType::Dynamic;
  float linearDamping_ = 0, angularDamping_ = 0.05f, mass_ = 1, gravityScale_ = 1;
  bool freezeRotation_ = false, simulated_ = true;
  uint32_t syncedVersion_ = 0;
  // The z angle (degrees) last written to or read from the transform at syncedVersion_: saves
  // reading it back from the rotation every step.
  float syncedAngle_ = 0;
  bool angleKnown_ = false;
};

class Collider : public Component {
 public:
  ~Collider() override;
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool t);
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 o);
  Material material() const { return material_; }
  void SetMaterial(Material m);
  Body* attachedBody() const;
  bool OverlapPoint(Vec2 p) const;
  uint64_t Sequence() const { return seq_; }  // creation order, for deterministic query results

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void MarkShapeDirty();
  // Fills the fixture shapes in the body's frame; `m` maps this collider's local space there.
  virtual void BuildShapes(const Mat4& m, std::vector<std::unique_ptr<class b2Shape>>& out) const = 0;
  // Updates existing shapes in place when the kind is unchanged (keeps contacts alive).
  virtual bool UpdateShapesInPlace(const Mat4& m);
  // A circle's centre and radius in the body's frame, for circles the engine resolves itself.
  virtual bool CircleInBodyFrame(const Mat4&, Vec2&, float&) const { return false; }

  std::vector<b2Fixture*> fixtures_;
  bool circle_ = false;
  float stayReach_ = 0;

 private:
  friend class PhysicsWorld;
  friend class Body;
  bool isTrigger_ = false;
  Vec2 offset_{};
  Material material_{};
  b2Body* body_ = nullptr;       // the body the fixtures hang on
  b2Body* ownStatic_ = nullptr;  // a static body of its own when no body is above it
  Handle<Body> attachedBody_;
  uint32_t syncedVersion_ = 0;
  uint32_t syncedLayerVersion_ = 0;
  bool shapeDirty_ = true;
  bool attached_ = false;
  Mat4 shapeFrame_;  // this collider's space in the body's frame when the shapes were made
  uint64_t seq_ = 0;
  bool engineResolved_ = false;  // a circle trigger without a fixture (see PhysicsWorld::Impl)
  Vec2 engineCentre_{};          // in the body's frame
  float engineRadius_ = 0;
  uint32_t engineHold_ = 0;
  int32_t engineSlot_ = -1;  // its row in the engine's pair table while resolved by the engine
  // The components that hear this collider's reports, rebuilt when they change.
  struct Listeners {
    std::vector<Handle<Component>> list;
    const GameObject* above = nullptr;  // the body's object when it is not this one
    uint32_t ownVersion = 0, aboveVersion = 0;
    bool valid = false;
  } listeners_;      // the resolve that skips it (Box2D re-pairs a retyped body a step late)
};

class CircleCollider : public Collider {
 public:
  CircleCollider() { circle_ = true; }
  float radius() const { return radius_; }
  void SetRadius(float r);
  // As a trigger, hears stays only from circles whose centre lies within `reach` (world units)
  // of its own, so a wide trigger costs no calls for far pairs; 0 hears every stay.
  float stayReach() const { return stayReach_; }
  void SetStayReach(float reach) { stayReach_ = std::max(0.f, reach); }

 protected:
  void BuildShapes(const Mat4& m, std::vector<std::unique_ptr<b2Shape>>& out) const override;
  bool UpdateShapesInPlace(const Mat4& m) override;
  bool CircleInBodyFrame(const Mat4& m, Vec2& centre, float& radius) const override;

 private:
  float radius_ = 0.5f;
};

class BoxCollider : public Collider {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 s);

 protected:
  void BuildShapes(const Mat4& m, std::vector<std::unique_ptr<b2Shape>>& out) const override;
  bool UpdateShapesInPlace(const Mat4& m) override;

 private:
  Vec2 size_{1, 1};
};

class PolygonCollider : public Collider {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> p);  // a convex outline of 3 to 8 points

 protected:
  void BuildShapes(const Mat4& m, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}};
};

class EdgeCollider : public Collider {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> p, bool loop = false);

 protected:
  void BuildShapes(const Mat4& m, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
  bool loop_ = false;
};

struct PhysicsSettings {
  Vec2 gravity{0, 0};
  int velocityIterations = 8;
  int positionIterations = 3;
  bool queriesHitTriggers = true;
  // Circle triggers on layers that touch only themselves are paired by the engine's own grid
  // instead of Box2D sensors (same reports, cost by near pairs); off hands them to Box2D.
  bool engineCircleTriggers = true;
};

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

class PhysicsWorld {
 public:
  // The world of the current runtime, made on first use; it lives as long as the runtime.
  static PhysicsWorld& Get();
  static bool Exists();
  ~PhysicsWorld();

  PhysicsSettings settings;

  // Layers: index by name; the collision matrix says which layer pairs touch.
  static constexpr int kMaxLayers = 32;
  int NameToLayer(const std::string& name) const;  // -1 when unknown
  const std::string& LayerToName(int layer) const;
  void SetLayers(const std::vector<std::string>& names);
  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;
  // Reads {"layers": [names], "ignore": [[a, b], ...]}; false with a message naming the fault.
  bool LoadLayers(const std::string& jsonText, std::string* error);
  static uint32_t LayerMask(std::initializer_list<const char*> names);

  void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  bool IsIgnoring(const Collider* a, const Collider* b) const;

  Collider* OverlapPoint(Vec2 p, uint32_t layerMask = kAllLayers);
  std::vector<Collider*> OverlapCircleAll(Vec2 centre, float radius, uint32_t layerMask = kAllLayers);
  bool OverlapCircleAny(Vec2 centre, float radius, uint32_t layerMask = kAllLayers);
  RayHit CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask = kAllLayers);

  void Step(float dt);  // sync, simulate, write back, report
  void SetDebugDraw(bool on);
  bool debugDraw() const { return debugDrawPass_ != 0; }
  size_t BodyCount() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  PhysicsWorld();
  std::unique_ptr<Impl> impl_;
  int debugDrawPass_ = 0;
};

}  // namespace engine
