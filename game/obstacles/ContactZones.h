#pragma once
// The zones that act once, when a bubble strikes them: the bounce pad kicks it, the ice zone
// freezes it where it lands, the spikes pop it and give its material back to the queue.
#include <string>

#include "core/util/Bounce.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace game {

class BubbleBehavior;

class ContactZoneBehavior : public engine::Component {
 public:
  engine::Handle<engine::GameObject> graphicsTransform;
  core::JuicyBounce graphicsBounce;

  void OnContactBegin(const engine::Contact& contact) override;

 protected:
  virtual void OnBubbleStruck(BubbleBehavior* b) = 0;
  void Awake() override { graphicsBounce.Init(graphicsTransform.Get()); }
  void OnDestroy() override { graphicsBounce.Clear(); }
};

class BounceZoneBehavior : public ContactZoneBehavior {
 public:
  float force = 5;  // towards the pad's position; negative throws the bubble away from it
  std::string particleName;

 protected:
  void OnBubbleStruck(BubbleBehavior* b) override;
};

class IceZoneBehavior : public ContactZoneBehavior {
 public:
  static constexpr float kThrow = 10, kSlide = 0.5f;

 protected:
  void OnBubbleStruck(BubbleBehavior* b) override;
};

class SpikesZoneBehavior : public ContactZoneBehavior {
 public:
  std::string particleName;

 protected:
  void OnBubbleStruck(BubbleBehavior* b) override;
};

}  // namespace game
