#pragma once
// The zones that push every bubble inside them on each physics step: wind, linear gravity and
// radial gravity. Each keeps the bubbles inside its trigger area in entry order.
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace game {

class BubbleBehavior;

class AreaZoneBehavior : public engine::Component {
 public:
  // The live bubbles inside, in entry order.
  std::vector<BubbleBehavior*> ActiveBubbles() const;
  bool Contains(const BubbleBehavior* b) const;

  void OnOverlapBegin(engine::Collider* other) override;
  void OnOverlapEnd(engine::Collider* other) override;

 protected:
  // A bubble that was not inside yet has just been added.
  virtual void OnBubbleEntered(BubbleBehavior*) {}
  virtual void Push(BubbleBehavior* b, float step) = 0;
  void FixedUpdate() override;
  void OnDisable() override { activeBubbles_.clear(); }

 private:
  std::vector<engine::Handle<BubbleBehavior>> activeBubbles_;
};

// Blows along its x axis over a box from its position to `width` further on; near that far end
// the bubbles are turned up or down the field, away from the zone's position.
class WindZoneBehavior : public AreaZoneBehavior {
 public:
  float force = 400;         // steady push
  float initialForce = 60;   // one-off push on entry
  float sideForce = 150;     // aside, near the far end
  float sideZoneSize = 2;    // radius around the far end where the aside push acts; 0: none
  engine::BoxCollider* boxCollider = nullptr;

  engine::Vec3 EndPosition() const;
  // The push a bubble at `p` gets this step, as forces: along the wind, and aside.
  void Forces(engine::Vec2 p, float step, engine::Vec2& along, engine::Vec2& aside) const;

 protected:
  void OnBubbleEntered(BubbleBehavior* b) override;
  void Push(BubbleBehavior* b, float step) override;
};

// Pushes away from its box's bottom edge (or pulls towards it when `force` is negative), in full
// at the edge and fading to nothing one zone height above it.
class GravityZoneBehavior : public AreaZoneBehavior {
 public:
  float force = 6;
  engine::BoxCollider* boxCollider = nullptr;

  // The impulse a bubble at `p` gets in one step.
  engine::Vec2 ImpulseAt(engine::Vec2 p, float step) const;
  engine::Vec3 PositionA() const;  // bottom-right corner
  engine::Vec3 PositionB() const;  // bottom-left corner

 protected:
  void Push(BubbleBehavior* b, float step) override;
};

// Pushes away from its centre (pulls towards it when `force` is negative), fading to nothing at
// the rim of its circle as authored.
class GravityZoneRoundBehavior : public AreaZoneBehavior {
 public:
  // A bubble the player has just flicked flies free of the pull this long, so it can leave.
  static constexpr float LAUNCH_RELEASE = 1.0f;
  float force = -6;
  engine::CircleCollider* circleCollider = nullptr;

  engine::Vec2 ImpulseAt(engine::Vec2 p, float step) const;

 protected:
  void Push(BubbleBehavior* b, float step) override;
};

}  // namespace game
