#pragma once
// One bubble on the field: its appearance, launch, contacts and merges, attraction between
// twins, popping, swapping its item, and the effect it may wear.
#include <functional>

#include "core/tween/TweenCase.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "game/bubbles/AttractionSettings.h"
#include "game/levels/LevelData.h"

namespace game {

class BubbleGraphicsBehavior;
class BubbleSpecialEffect;
class RequirementBehavior;
class TeleportBehavior;

using RequirementCallback = std::function<void(bool spawnNewBubble)>;

// What a level requirement can take.
class IRequirementObject {
 public:
  virtual ~IRequirementObject() = default;
  virtual const BubbleData& Data() const = 0;
  // Completion may come later than this call, so the implementer keeps the callback until then.
  virtual void OnRequirementMet(RequirementBehavior* requirement, RequirementCallback completeRequirement) = 0;
};

class BubbleBehavior : public engine::Component, public IRequirementObject {
 public:
  // The local scale at which Init's appearance tween ends.
  float bubbleSize = 0.8f;
  float forceMult = 1;
  engine::CircleCollider* colliderRef = nullptr;
  // Lives on a child object, so attraction can be switched off without disabling the bubble.
  engine::CircleCollider* attractionTrigger = nullptr;
  BubbleGraphicsBehavior* graphics = nullptr;

  engine::CircleCollider* ColliderRef() const { return colliderRef; }
  // World radius once grown in, whatever its size now.
  float GrownRadius() const { return bubbleSize * (colliderRef ? colliderRef->radius() : 0.5f); }
  BubbleGraphicsBehavior* Graphics() const { return graphics; }
  engine::Body* RB() const { return rb_; }
  BubbleSpecialEffect* SpecialEffect() const;
  bool IsMerging() const { return isMerging_; }
  // Both sides of the merge still name each other; a claim whose partner has gone, merged
  // elsewhere, been raised or caged no longer holds.
  bool ClaimHolds() const;
  // The 0.15 s of a raise: not to be claimed, nor raised again, until it has its new data.
  bool IsSwapping() const { return isSwapping_; }
  // Back to a free bubble: merge look undone, collider and attraction on, no partner.
  void ReleaseClaim();
  const BubbleData& Data() const override { return data_; }
  void SetData(const BubbleData& d) { data_ = d; }
  BubbleBehavior* MergingPartner() const { return mergingPartner_.Get(); }
  void SetMergingPartner(BubbleBehavior* b) { mergingPartner_ = b; }
  bool IsMagnetActive() const { return isMagnetActive_; }
  void SetMagnetActive(bool v) { isMagnetActive_ = v; }
  const AttractionSettings& appliedAttraction() const { return attraction_; }

  void Init(const BubbleData& data, bool quickAppearance, engine::Vec2 startVelocity);
  void Launch(engine::Vec3 startPosition);
  // Game time since the player last launched this bubble; very large when it never was.
  float SecondsSinceLaunch() const;
  void SetTargetSquish(engine::Vec3 touchWorldPos);
  bool Compare(const BubbleBehavior* other) const { return other && data_.SameItem(other->data_); }
  virtual bool IsActive() const;
  bool CanBeMerge() const;
  void StartMergin(BubbleBehavior* partner);
  void Pop();
  void DisablePhysics();
  void EnablePhysics();
  void ApplyEffect(BubbleSpecialEffect* effect);
  void DisableEffect();
  void SwapData(const BubbleData& data, core::SimpleCallback onComplete = nullptr);
  void OnRequirementMet(RequirementBehavior* requirement, RequirementCallback completeRequirement) override;
  void SetTeleport(TeleportBehavior* teleport);
  virtual void OnAttractionSettingsChanged(const AttractionSettings& settings);

  void OnContactBegin(const engine::Contact& collision) override;
  void OnOverlapStay(engine::Collider* other) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void StartMerge(BubbleBehavior* other);
  void OnMergeCompleted();
  void PlayHit();

  engine::Body* rb_ = nullptr;
  BubbleData data_;
  AttractionSettings attraction_;
  bool isMerging_ = false, isSwapping_ = false;
  bool isMagnetActive_ = true;
  float launchedAt_ = kNeverLaunched;
  static constexpr float kNeverLaunched = -1e9f;
  engine::Handle<BubbleSpecialEffect> bubbleSpecialEffect_;
  core::TweenHandle scaleTween_;
  // A handle, so a partner destroyed during the merge reads as null.
  engine::Handle<BubbleBehavior> mergingPartner_;
};

struct BubblesPair {
  BubbleBehavior* bubbleBehavior1 = nullptr;
  BubbleBehavior* bubbleBehavior2 = nullptr;
};

}  // namespace game
