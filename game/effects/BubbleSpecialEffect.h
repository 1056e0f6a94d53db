#pragma once
// An effect a bubble can wear: ice, a crate or a cage.
#include "engine/scene/Component.h"

namespace game {

class BubbleBehavior;

enum class SpecialEffectType : int32_t { Ice = 0, Crate = 1, Cage = 2 };

class BubbleSpecialEffect : public engine::Component {
 public:
  virtual SpecialEffectType EffectType() const = 0;
  virtual void OnCreated(BubbleBehavior* bubble) { bubble_ = bubble; }
  virtual void OnMerged() {}
  virtual void OnBubbleCollided(BubbleBehavior* other) { (void)other; }
  virtual bool IsMergeAllowed() const { return false; }
  virtual void OnBubbleDisabled() {}
  virtual bool IsBubbleActive() const { return false; }
  virtual bool IsDragAllowed() const { return false; }
  // The strength the level gives it (ice and crate hits).
  virtual void SetHealth(int health) { health_ = health; }
  int Health() const { return health_; }

 protected:
  BubbleBehavior* bubble_ = nullptr;
  int health_ = 1;
};

}  // namespace game
