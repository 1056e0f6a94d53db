#pragma once
// The playfield: walls, backdrop and items; spawning from the level's queue; the player's touches;
// matching bubbles to the recipe; the stall check; and clearing it all at the end of a level.
#include <memory>
#include <vector>

#include "core/pool/Pool.h"
#include "core/tween/TweenCase.h"
#include "core/util/Event.h"
#include "engine/scene/Component.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/levels/LevelData.h"
#include "game/playfield/HighlightedPair.h"

namespace game {

class RequirementBehavior;
class ComboManager;

class LevelBehavior : public engine::Component {
 public:
  core::Event<BubbleBehavior*> OnBubbleSelected;
  core::Event<> OnTapHappened;
  core::Event<BubbleBehavior*> OnBubbleLaunched;
  core::Event<BubbleBehavior*> OnMergedBubble;

  void Init(const ObjectTemplateRef& bubbleTemplate);
  void ChangeShape(const ObjectTemplateRef& templ);
  void ChangeBackround(const ObjectTemplateRef& templ);
  void SetLevelItems(const std::vector<ItemSave>& levelItems, std::vector<BombData> bombs, const LevelDatabase& database);
  void InitialiseRequirements(const std::vector<Requirement>& requirementsInfo, const RequirementReceipt& receipt);
  void SetRequirements(const std::vector<Requirement>& requirementsInfo);
  void InitialSpawn(core::SimpleCallback onSpawned);
  BubbleBehavior* SpawnRandomBubble(bool checkAvailable, bool checkAmount);
  // Margin beyond the attraction's reach that keeps twins apart before the first launch.
  static constexpr float kTwinMargin = 0.3f;
  // The most a bubble's appear tween grows it past its size (the shipped curve peaks at 1.06).
  static constexpr float kAppearPeak = 1.1f;
  // A candidate position with room for a bubble of `item` now (none: for any body), or none.
  std::optional<engine::Vec3> FindSpawnPosition(const BubbleData* item) const;
  engine::Vec3 GetRandomPosition();
  engine::Vec3 GetRandomPosition(const std::vector<engine::Vec3>& excludedPositions);
  engine::GameObject* SpawnBomb();
  engine::GameObject* SpawnPUBomb(const std::vector<engine::Vec3>& usedPositions);
  void CheckRequirements(IRequirementObject* requirementObject);
  virtual void OnBubblesMerged(BubbleBehavior* bubble1, BubbleBehavior* bubble2, engine::Vec3 position);
  void OnBubblePopped(BubbleBehavior* bubble);
  std::optional<BubblesPair> GetPair(Branch branch, int stageIndex, bool spawnNew);
  bool PairAvailable() const;
  bool IsBranchCompleted(Branch branch) const;
  // `besides`: asks whether one would be left without that bubble.
  bool IsActiveBubbleExists(const BubbleBehavior* besides = nullptr) const;
  virtual void RemoveBubble(BubbleBehavior* bubble);
  // Bubbles taken by a recipe slot whose icons have not landed yet.
  int DeliveriesInFlight() const { return deliveriesInFlight_; }
  bool IsMergeInProgress() const;
  // Stage-0 bubbles the field and queue lack to still make what the recipe needs; 0 when it can.
  int MissingMaterial(Branch branch) const;
  // How many of a shortfall come straight onto the field; the rest joins the queue.
  static constexpr int BROUGHT_AT_ONCE = 4;
  void ActivateMinDrag();
  void Clear();
  BubbleBehavior* SpawnBubble(const BubbleSpawnData& spawnData, const BubbleData& data, engine::Vec3 position,
                              bool quickAppearance, engine::Vec2 startVelocity);
  BubbleBehavior* SpawnBubble(const BubbleData& data, engine::Vec3 position, bool quickAppearance,
                              engine::Vec2 startVelocity);
  void CheckIfBombSpawnRequired();

  // The bubbles on the field still alive, in the order they came.
  std::vector<BubbleBehavior*> GetBubbles() const;
  int BubbleCount() const;
  // The recipe's slots still alive, in order.
  std::vector<RequirementBehavior*> GetRequirements() const;
  const std::vector<engine::Vec2>& PositionsList() const { return positionsList_; }
  const std::vector<BombData>& PendingBombs() const { return bombData_; }
  engine::GameObject* LevelShapeObject() const { return levelShape_.Get(); }
  engine::GameObject* LevelBackgroundObject() const { return levelBackground_.Get(); }
  const std::vector<engine::Handle<engine::GameObject>>& ItemObjects() const { return items_; }
  BubbleBehavior* SelectedBubble() const { return selectedBubble_.Get(); }
  static engine::Vec3 ScreenPoint() { return screenPoint_; }
  // The idle pair hint, made when the field is set up (or first asked for).
  game::HighlightedPair& IdleHint() {
    if (!highlightedPair_) highlightedPair_ = std::make_unique<game::HighlightedPair>(this);
    return *highlightedPair_;
  }
  game::ComboManager* GetComboManager() const;
  // Tests put bubbles on the field by hand.
  void AddBubble(BubbleBehavior* b) { bubbles_.push_back(b); }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  BubbleBehavior* TakeBubble(const BubbleData& data, engine::Vec3 position, bool quickAppearance, engine::Vec2 startVelocity);
  void HandleInput();
  void StallCheck();
  void RestoreMissingMaterial();
  engine::Vec3 PointerWorld(float depth) const;
  std::vector<BubbleBehavior*> RefillAfterDelivery();
  void SetDamping(float value, bool onlyGliders);

  std::unique_ptr<core::PoolGeneric<BubbleBehavior>> bubblesPool_;
  std::unique_ptr<core::Pool> bombPool_, bombPUPool_;
  engine::Handle<engine::GameObject> levelShape_, levelBackground_;
  std::vector<engine::Handle<engine::GameObject>> items_;
  std::vector<BombData> bombData_;
  std::vector<engine::Handle<RequirementBehavior>> requirements_;  // a slot may be destroyed under us
  std::vector<engine::Handle<BubbleBehavior>> bubbles_;  // a bubble may be destroyed under us
  engine::Handle<BubbleBehavior> selectedBubble_;
  std::vector<engine::Vec2> positionsList_;
  core::TweenHandle dragCase_, spawnSequence_;
  std::unique_ptr<game::HighlightedPair> highlightedPair_;
  engine::Handle<game::ComboManager> comboManager_;
  uint64_t attempt_ = 0;  // one per level set-up; callbacks of an older one do nothing
  int deliveriesInFlight_ = 0;
  static inline engine::Vec3 screenPoint_{};
};

}  // namespace game
