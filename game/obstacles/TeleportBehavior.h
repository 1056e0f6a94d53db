#pragma once
// A portal of a pair: a free bubble that rolls in is drawn to its centre and thrown out of the
// partner along the partner's facing, passing through everything for 0.15 s to clear the exit,
// or until it comes to a wall in front of the exit: it is never let out inside one.
#include <vector>

#include "core/tween/TweenCase.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace game {

class BubbleBehavior;

class TeleportBehavior : public engine::Component {
 public:
  enum class PointPos : int32_t { On = 0, Left = 1, Right = 2 };
  static constexpr float kPassTime = 0.15f;      // drawn in, and passing out, in seconds
  static constexpr float kExitImpulse = 10;

  engine::Handle<engine::GameObject> teleportPoint, forwardPoint, upPos, downPos;

  TeleportBehavior* Neighbour() const { return neighbour_.Get(); }
  void SetNeighbour(TeleportBehavior* t) { neighbour_ = t; }
  // Which pair this portal belongs to, in level order; the pictures take their colour from it.
  int PairIndex() const { return pairIndex_; }
  void SetPairIndex(int index);

  engine::Vec3 teleportPosition() const;
  engine::Vec2 forwardDirection() const;
  PointPos GetPointPos(engine::Vec2 point) const;
  // True on the same side of the mouth line as the centre (both on the line counts).
  virtual bool IsPointInside(engine::Vec2 worldPoint) const;
  // This portal becomes the exit for `bubble`.
  void TeleportBubble(BubbleBehavior* bubble);
  bool IsPassingOut(const BubbleBehavior* bubble) const;
  size_t PassingOutCount() const { return teleportedBubbles_.size(); }

  void OnOverlapBegin(engine::Collider* other) override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  struct Passing {
    engine::Handle<BubbleBehavior> bubble;
    float time = 0;
    float clearRun = 0;  // how far it may go from the exit before it meets a wall
  };
  void Forget(const BubbleBehavior* bubble);
  // How far a bubble of `radius` goes out of this exit along its facing before it touches a wall.
  float ClearRun(float radius) const;

  engine::Handle<TeleportBehavior> neighbour_;
  std::vector<Passing> teleportedBubbles_;  // with the game time each came out
  std::vector<core::TweenHandle> moves_;
  int pairIndex_ = 0;
};

}  // namespace game
