#pragma once
// The playfield: owns everything on the field while a level is played.
#include <vector>

#include "core/tween/TweenCase.h"
#include "core/util/Event.h"
#include "engine/scene/Component.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/levels/LevelData.h"

namespace game {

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
  bool IsActiveBubbleExists() const;
  // A merge has finished: the playfield places what it produces (before the pair pops).
  virtual void OnBubblesMerged(BubbleBehavior* bubble1, BubbleBehavior* bubble2, engine::Vec3 position);
  virtual void RemoveBubble(BubbleBehavior* bubble);
  void Clear();

  const std::vector<BubbleBehavior*>& GetBubbles() const { return bubbles_; }
  const std::vector<Requirement>& RequirementsInfo() const { return requirementsInfo_; }
  const std::vector<BombData>& PendingBombs() const { return bombData_; }
  engine::GameObject* LevelShapeObject() const { return levelShape_.Get(); }
  engine::GameObject* LevelBackgroundObject() const { return levelBackground_.Get(); }
  const std::vector<engine::Handle<engine::GameObject>>& ItemObjects() const { return items_; }
  // Tests and the spawner put bubbles on the field.
  void AddBubble(BubbleBehavior* b) { bubbles_.push_back(b); }

 private:
  ObjectTemplateRef bubbleTemplate_;
  engine::Handle<engine::GameObject> levelShape_, levelBackground_;
  std::vector<engine::Handle<engine::GameObject>> items_;
  std::vector<BombData> bombData_;
  std::vector<Requirement> requirementsInfo_;
  std::vector<BubbleBehavior*> bubbles_;
};

}  // namespace game
