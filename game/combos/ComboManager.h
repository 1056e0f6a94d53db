#pragma once
// Counts the merges of one shot's chain, shows the combo texts, and fires the chain's effect when
// no merge follows within the break time: a blast that pushes bubbles apart, or projectiles that
// raise bubbles a stage.
#include <array>
#include <memory>
#include <vector>

#include "core/pool/Pool.h"
#include "core/tween/TweenCase.h"
#include "core/util/Event.h"
#include "engine/scene/Component.h"
#include "game/combos/ComboDatabase.h"
#include "game/combos/ComboText.h"

namespace game {

class BubbleBehavior;
class LevelBehavior;

class ComboManager : public engine::Component {
 public:
  struct BubbleExplosionData {
    engine::Handle<BubbleBehavior> bubble;
    float delay = 0;
    engine::Vec2 force;
  };
  struct ProjectileBubbleData {
    engine::Handle<engine::GameObject> projectile;
    engine::Handle<BubbleBehavior> bubble;
    engine::Vec3 startPos;
    float duration = 0;
  };

  // A chain broke: its length and the stage it fired (tools and reports listen).
  core::Event<int, const ComboStage&> OnChainBroken;

  void Init(const ComboDatabase* database);
  void OnBubblesMerged(BubbleBehavior* bubble);
  void OnTurnChanged();
  // Ends every text, effect and flight at once: the level is being left.
  void Clear();

  const ComboDatabase* Database() const { return database_; }
  int Counter() const { return counter_; }
  float LastTimeMerged() const { return lastTimeMerged_; }
  ComboText* CurrentText() const { return comboText_.Get(); }
  core::IPool* PoolOf(const std::string& name) const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowText(BubbleBehavior* bubble);
  void StartExplosion();
  void StartNextLevel(int amount);
  void FlyProjectiles(std::shared_ptr<std::vector<ProjectileBubbleData>> records);
  engine::GameObject* Take(core::IPool* pool, engine::Vec3 at);
  void DeactivateLater(engine::GameObject* o, float seconds);
  core::TweenHandle Keep(core::TweenHandle h);
  std::array<core::IPool*, 5> AllPools() const;

  const ComboDatabase* database_ = nullptr;
  engine::Handle<LevelBehavior> field_;
  int counter_ = 0;
  float lastTimeMerged_ = 0;
  engine::Vec3 lastBubblePos_;
  std::unique_ptr<core::PoolGeneric<ComboText>> comboTextPool_;
  std::unique_ptr<core::Pool> explosionPool_, nextLevelInitialPool_, nextLevelProjectilePool_, nextLevelHitPool_;
  core::TweenHandle textCase_;
  engine::Handle<ComboText> comboText_;
  std::vector<core::TweenHandle> running_;  // the effects' sequences, ended by Clear
  int mergeSubscription_ = 0, turnSubscription_ = 0;
};

// The quadratic curve the projectiles follow, its parameter clamped to 0..1.
engine::Vec3 QuadraticBezier(engine::Vec3 a, engine::Vec3 control, engine::Vec3 b, float t);

}  // namespace game
