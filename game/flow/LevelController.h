#pragma once
// Runs one level: loads it, builds the field, counts turns, and decides the win or the loss once.
#include <memory>

#include "core/save/SaveObject.h"
#include "core/tween/TweenCase.h"
#include "core/util/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticState.h"
#include "game/bubbles/AttractionSettings.h"
#include "game/combos/ComboDatabase.h"
#include "game/controls/ControlsData.h"
#include "game/levels/LevelData.h"
#include "game/obstacles/BubbleSpecialEffect.h"

namespace game {

class LevelBehavior;
class BubbleBehavior;

class LevelController : public engine::Component {
 public:
  // Authored.
  std::shared_ptr<LevelDatabase> database;
  ComboDatabase* comboDatabase = nullptr;
  ObjectTemplateRef bubbleTemplate, bombTemplate, bombPUTemplate;
  SpecialEffectTemplate iceSpecialEffect, crateSpecialEffect, cageSpecialEffect;
  BubblesPhysicsData* bubblesPhysicsData = nullptr;
  ControlsData* controlsData = nullptr;

  void Init();
  void StartLevel(int levelId);
  void ClearLevel();
  void TurnMade(BubbleBehavior* bubble);
  void BubbleSelected(BubbleBehavior*) {}

  static LevelController* Instance() { return instance_; }
  static LevelDatabase* Database() { return instance_ ? instance_->database.get() : nullptr; }
  static ComboDatabase* Combos() { return instance_ ? instance_->comboDatabase : nullptr; }
  static const ObjectTemplateRef* BombTemplate() { return instance_ ? &instance_->bombTemplate : nullptr; }
  static const ObjectTemplateRef* BombPUTemplate() { return instance_ ? &instance_->bombPUTemplate : nullptr; }
  // Callers set a template's Health just before ApplyEffect.
  static SpecialEffectTemplate* IceSpecialEffect() { return instance_ ? &instance_->iceSpecialEffect : nullptr; }
  static SpecialEffectTemplate* CrateSpecialEffect() { return instance_ ? &instance_->crateSpecialEffect : nullptr; }
  static SpecialEffectTemplate* CageSpecialEffect() { return instance_ ? &instance_->cageSpecialEffect : nullptr; }
  // The playfield, or null once it is destroyed.
  static game::LevelBehavior* LevelBehavior();
  // Tools and tests that run bubbles without a level.
  static void UseLevelBehavior(game::LevelBehavior* field);
  static game::Level* Level() { return level_; }
  static GeneralLevelTarget* GeneralLevelTargets() { return generalLevelTargets_; }
  static const std::vector<Requirement>& CurrentTarget() { return currentTarget_; }
  static int Turn() { return turn_; }
  static int TurnsLimit() { return turnsLimit_; }
  static int TurnsLeft() { return turnsLimit_ - turn_; }
  // The level takes input and runs its checks: started, not ended, not paused, no end waiting.
  static bool IsGameplayActive() { return levelRunning_ && !paused_ && !winDue_ && !lossDue_ && !winShowing_; }
  // Out of turns, and the loss only waits for the merges and deliveries under way: extra moves
  // still rescue the level.
  static bool IsOutOfTurnsLossWaiting() {
    return levelRunning_ && !paused_ && !winDue_ && !winShowing_ && lossDue_ && lossOutOfTurns_;
  }
  // How long the recipe's last tick stands before the win page comes over it.
  static constexpr float LAST_TICK_SHOWN = 0.5f;
  // Game seconds a due loss waits for the merges and deliveries under way, at most.
  static constexpr float LOSS_WAIT_MAX = 5;
  // Started and not yet reported won or lost (a pause does not end it).
  static bool IsLevelRunning() { return levelRunning_; }
  static int MaxLevelReached() { return levelSave_ ? levelSave_->value : 0; }
  static void SetMaxLevelReached(int v);
  static bool IsLevelCompletedForTheFirstTime();
  // Every line of the recipe is met or has its icon on the way: the win is only waiting for them.
  static bool IsRecipeComplete();
  static const AttractionSettings& ActiveAttractionSettings() { return activeAttractionSettings_; }
  static core::Event<>& OnTurnChanged() { return onTurnChanged_; }

  static void LoadLevel(int levelId);
  static void CloseLevel();
  static void LevelComplete();
  static void LevelFail();
  static void UpdateRequirements();
  static void OnRequirementDone(int id);
  static void OnSpecialEffectAdded();
  static void CancelEffectCheck();
  // Moves that bring the limit back above the turns made call off a pending loss.
  static void AdjustTurnsLimit(int amount);
  // The last turn is made and the 2 s until the loss are running.
  static bool IsGameOverPending();
  static void SetAttractionSettings(const AttractionSettings& settings);
  static void ResetAttractionSettings();
  static void OnGamePopupOpened() { paused_ = true; }
  static void OnGamePopupClosed();
  static bool TryGetSpawnData(const BubbleData& data, BubbleSpawnData& spawnData);
  static bool GetRandomSpawnBubble(BubbleSpawnData& data);
  static bool CreateBubbleData(const BubbleSpawnData& settings, BubbleData& data);
  static bool CreateBubbleData(const Requirement& settings, BubbleData& data);
  static bool CreateRandomBubbleData(const BubbleSpawnData& spawnData, BubbleData& data) {
    return CreateBubbleData(spawnData, data);
  }
  static BubbleData IncrementData(const BubbleData& data);
  static bool IsLastStage(const BubbleData& data);
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 protected:
  void Awake() override;
  // Polling is what lets an end that had to wait be reported without a further turn or tap to
  // trigger it.
  void Update() override { ReportDueEnd(); }
  void OnDestroy() override;

 private:
  static bool Build(Branch branch, int32_t stageId, BubbleData& data);
  // A win or loss that came due while paused or while an icon flew is reported once both are over.
  static void ReportDueEnd();
  // The end waits while the level is paused or a pop-up stands over it, so its page comes alone.
  static bool EndHeld();
  static void ShowWin();
  static bool DeliveryPending();
  // Closing the game, or leaving it, while the last icons fly: the win counts at once and is written.
  static void SettleDueWin(bool quitting);
  void Tapped();
  void CancelGameOver();
  static void ShowLastTickThenWin();

  core::TweenHandle gameOverCase_, winCase_;
  int tapSubscription_ = 0, launchSubscription_ = 0, selectSubscription_ = 0;
  int quitSubscription_ = 0, focusSubscription_ = 0;

  static inline LevelController* instance_ = nullptr;
  static inline engine::Handle<game::LevelBehavior> levelBehavior_;
  static inline game::Level* level_ = nullptr;
  static inline GeneralLevelTarget* generalLevelTargets_ = nullptr;
  static inline std::vector<Requirement> currentTarget_;
  static inline int turn_ = 0, turnsLimit_ = 0;
  static inline bool levelRunning_ = false, paused_ = false, winDue_ = false, lossDue_ = false, winShowing_ = false;
  static inline bool lossOutOfTurns_ = false;
  static inline float lossDueSince_ = 0;
  static inline core::SimpleIntSave* levelSave_ = nullptr;
  static inline AttractionSettings activeAttractionSettings_;
  static inline core::TweenHandle effectCheckTweenCase_;
  static inline core::Event<> onTurnChanged_;
};

}  // namespace game
