#pragma once
// What a bubble may wear: ice, a crate or a cage.
//
// The calls an effect hears, and when:
//   OnCreated()              once, right after the copy is attached to its bubble
//   OnBubbleCollided(other)  each contact of its bubble with another bubble, before the merge test
//   IsMergeAllowed()         the merge test; it replaces the bubble's own merging flag
//   IsDragAllowed()          the field's damping easing after a launch or a blast
//   IsBubbleActive()         whether the player may pick the bubble up (true unless overridden)
//   OnMerged()               the bubble popped while the effect was still on
//   OnBubbleDisabled()       exactly once, when the effect comes off; it destroys the copy
// A new effect on a bubble that wears one takes the old one off first.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class BubbleBehavior;

class BubbleSpecialEffect : public engine::Component {
 public:
  enum class Type : int32_t { Ice = 0, Crate = 1, Cage = 2 };

  Type effectType = Type::Ice;  // set by each template
  Type EffectType() const { return effectType; }

  virtual void OnCreated() = 0;
  virtual void OnMerged() = 0;
  virtual void OnBubbleCollided(BubbleBehavior* bubble) = 0;
  virtual bool IsMergeAllowed() = 0;
  virtual void OnBubbleDisabled() = 0;
  virtual bool IsDragAllowed() = 0;
  virtual bool IsBubbleActive() { return true; }

  // Takes this copy off its bubble (the bubble then calls OnBubbleDisabled).
  void DisableEffect();
  BubbleBehavior* LinkedBubble() const;

 protected:
  engine::Handle<BubbleBehavior> linkedBubble;

 private:
  friend class SpecialEffectTemplate;
};

// An effect's template: each ApplyEffect builds a fresh copy from the template's values as they
// are at that moment, so a caller sets Health just before.
class SpecialEffectTemplate {
 public:
  std::string name;
  // Builds the copy's object under `parent`; its root carries the effect component.
  std::function<engine::GameObject*(engine::GameObject* parent, const SpecialEffectTemplate& from)> build;
  int health = 1;

  int Health() const { return health; }
  void SetHealth(int value) { health = value; }
  explicit operator bool() const { return static_cast<bool>(build); }

  // Copies the template onto `bubble` and attaches the copy; none when nothing could be built.
  BubbleSpecialEffect* ApplyEffect(BubbleBehavior* bubble) const;
};

}  // namespace game
