/*
 * Runs a level from loading to its win or loss. LoadLevel clears the old level and StartLevel
 * fills the playfield; launches then count turns while finished requirements fill the recipe. An
 * end reached under a pause or a popup is kept as a due flag, and ReportDueEnd delivers it later.
 * The flags are static, so they must be reset whenever a level is cleared or started. The free
 * functions at the top turn a drag distance into aim strength and launch force.
 */
#include "game/flow/LevelController.h"

#include <algorithm>

#include "core/audio/AudioController.h"
#include "core/save/SaveController.h"
#include "core/tween/Tween.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/controls/KeyAim.h"
#include "engine/scene/Time.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelHelp.h"
#include "game/flow/Screens.h"
#include "game/playfield/LevelBehavior.h"
#include "game/powerups/PowerUpController.h"

namespace game {

using core::TweenExtensions::KillActive;

// Scales the drag to 0..1 of the maximum force and shapes it by the controls' curve, which
// LaunchForce does not use. With power 3 and a maximum of 6, a drag of 1 enters the curve as 0.5.
// A maximum of 0, also the value without physics data, enters as 0 instead of dividing by zero.
float AimStrength(float dragDistance) {
  const ControlsData* controls = ControlsData::Instance();
  const BubblesPhysicsData* physics = BubblesPhysicsData::Instance();
  float fMax = physics ? physics->ForceMax() : 0.f;
  float power = controls ? controls->ControlsPower() : 3.f;
  float t = fMax == 0 ? 0.f : std::clamp(dragDistance * power / fMax, 0.f, 1.f);
  return controls ? controls->ControlsCurve().Evaluate(t) : t;
}

float LaunchForce(float dragDistance) {
  const ControlsData* controls = ControlsData::Instance();
  const BubblesPhysicsData* physics = BubblesPhysicsData::Instance();
  float power = controls ? controls->ControlsPower() : 3.f;
  float fMin = physics ? physics->ForceMin() : 0.f, fMax = physics ? physics->ForceMax() : 1.f;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. With power 3 and limits 3 and 9, a drag of 0.5 is raised from 1.5 to 3, and a drag
  // of 4 is cut from 12 to 9.
  return std::clamp(dragDistance * power, fMin, std::max(fMin, fMax));
}

float LaunchFraction(float dragDistance) {
  const BubblesPhysicsData* physics = BubblesPhysicsData::Instance();
  float fMin = physics ? physics->ForceMin() : 0.f, fMax = physics ? physics->ForceMax() : 1.f;
  // With power 3 and limits 3 and 9, a drag of 2 gives force 6 and fraction 0.5. An empty range
  // counts as full strength.
  return fMax > fMin ? (LaunchForce(dragDistance) - fMin) / (fMax - fMin) : 1.f;
}

void BubblesPhysicsData::Init() {
  instance_ = this;
  LevelController::SetAttractionSettings(attractionSettings);
}

void LevelController::Awake() {
  instance_ = this;
  if (bubblesPhysicsData) bubblesPhysicsData->Init();
  if (controlsData) controlsData->Init();
  // Subscribed before the pause on focus loss: a due win is reported before a pause could hold it.
  quitSubscription_ = engine::Application::OnQuitting([] { SettleDueWin(true); });
  // Focus can be lost again, or the game quit, after the win is settled; the level no longer runs
  // then and the call does nothing.
  focusSubscription_ = engine::Application::OnFocusChanged([](bool hasFocus) {
    if (!hasFocus) SettleDueWin(false);
  });
}

game::LevelBehavior* LevelController::LevelBehavior() { return levelBehavior_.Get(); }
void LevelController::UseLevelBehavior(game::LevelBehavior* field) { levelBehavior_ = field; }

void LevelController::OnDestroy() {
  // The playfield may outlive us: it must not call back into a controller that is gone.
  if (levelBehavior_) {
    levelBehavior_->OnBubbleLaunched.Unsubscribe(launchSubscription_);
    levelBehavior_->OnBubbleSelected.Unsubscribe(selectSubscription_);
    levelBehavior_->OnTapHappened.Unsubscribe(tapSubscription_);
  }
  engine::Application::Unsubscribe(quitSubscription_);
  engine::Application::Unsubscribe(focusSubscription_);
  onTurnChanged_.Clear();
  levelRunning_ = paused_ = winDue_ = lossDue_ = winShowing_ = lossOutOfTurns_ = false;
  if (instance_ == this) instance_ = nullptr;
}

void LevelController::Init() {
  levelSave_ = core::SaveController::GetSaveObject<core::SimpleIntSave>("levelNumber");
  // This save holds the highest level reached; GameController keeps the current level under
  // another key.
  if (levelSave_) core::SaveController::KeepInRange("levelNumber", levelSave_->value, 0, GameController::MAX_LEVEL_INDEX);
  auto* obj = engine::GameObject::Create("Level Behavior");
  levelBehavior_ = obj->Add<game::LevelBehavior>();
  obj->Add<game::KeyAim>();
  levelBehavior_->Init(bubbleTemplate);
  // The callbacks capture this, so their ids are kept for OnDestroy to remove them.
  launchSubscription_ = levelBehavior_->OnBubbleLaunched.Subscribe([this](BubbleBehavior* b) { TurnMade(b); });
  selectSubscription_ = levelBehavior_->OnBubbleSelected.Subscribe([this](BubbleBehavior* b) { BubbleSelected(b); });
}

// Expects a cleared level, as LoadLevel provides. levelRunning_ turns true last, so an end
// reported during the set-up is ignored. A missing shape or backdrop is logged and replaced by an
// empty template, while a missing level stops the start.
void LevelController::StartLevel(int levelId) {
  if (!database || !levelBehavior_) return;
  level_ = database->GetLevel(levelId);
  if (!level_) {
    engine::Log::Error("[Level Controller]: The level database holds no level");
    return;
  }
  level_->Init();
  const LevelShape* shape = database->GetShape(level_->levelShapeType);
  const LevelBackground* back = database->GetBackground(level_->levelBackType);
  if (!shape || !back) engine::Log::Error("[Level Controller]: The level's shape or backdrop is not in the database");
  levelBehavior_->ChangeShape(shape ? shape->templ : ObjectTemplateRef{});
  levelBehavior_->ChangeBackround(back ? back->templ : ObjectTemplateRef{});
  levelBehavior_->SetLevelItems(level_->Items(), level_->Requirements().BombsData(), *database);
  turnsLimit_ = level_->TurnsLimit();
  turn_ = 0;
  onTurnChanged_.Invoke();
  LevelHelp::OnAttempt(levelId);
  generalLevelTargets_ = &level_->Requirements();
  generalLevelTargets_->PrepareVariables();
  currentTarget_ = generalLevelTargets_->GetActiveRequirements();
  levelBehavior_->InitialiseRequirements(currentTarget_, generalLevelTargets_->Recipe());
  if (Screens* s = GameController::Screens()) s->LevelStarted(levelId);
  levelBehavior_->InitialSpawn([levelId] {
    if (Screens* s = GameController::Screens(); s && levelId == 0) s->FirstLevelSpawned();
  });
  paused_ = winDue_ = lossDue_ = winShowing_ = lossOutOfTurns_ = false;
  levelRunning_ = true;
}

// The flags drop first, so nothing triggered while the playfield empties can report an end. The
// delayed calls must go too: a timer left from this level could end the next one.
void LevelController::ClearLevel() {
  levelRunning_ = paused_ = winDue_ = lossDue_ = winShowing_ = lossOutOfTurns_ = false;
  KillActive(gameOverCase_);
  KillActive(winCase_);
  CancelEffectCheck();
  if (levelBehavior_) {
    levelBehavior_->OnTapHappened.Unsubscribe(tapSubscription_);
    levelBehavior_->Clear();
  }
  tapSubscription_ = 0;
  PowerUpController::ResetBehaviors();
  if (Screens* s = GameController::Screens()) s->LevelCleared();
}

// With a limit of 10, the first nine launches return early and the tenth arms the loss, which
// comes with the next tap or after 2 seconds, whichever is first.
void LevelController::TurnMade(BubbleBehavior*) {
  ++turn_;
  onTurnChanged_.Invoke();
  if (turn_ < turnsLimit_) return;
  // Armed once: a launch after a pause re-arms rather than stacking a second timer.
  if (levelBehavior_) {
    levelBehavior_->OnTapHappened.Unsubscribe(tapSubscription_);
    tapSubscription_ = levelBehavior_->OnTapHappened.Subscribe([this] { Tapped(); });
  }
  KillActive(gameOverCase_);
  // The delayed call can outlive the controller, so it holds a handle and does nothing once the
  // object is gone.
  engine::Handle<LevelController> self(this);
  gameOverCase_ = core::Tween::DelayedCall(2, [self] {
    if (self) self->Tapped();
  });
}

// Reached from the tap or the timer, it disarms both. The out-of-turns mark is set before
// LevelFail, because a loss held there can still be called off by extra moves.
void LevelController::Tapped() {
  KillActive(gameOverCase_);
  if (levelBehavior_) levelBehavior_->OnTapHappened.Unsubscribe(tapSubscription_);
  tapSubscription_ = 0;
  lossOutOfTurns_ = true;
  LevelFail();
}

void LevelController::LoadLevel(int levelId) {
  if (!instance_) return;
  instance_->ClearLevel();
  instance_->StartLevel(levelId);
}

void LevelController::CloseLevel() {
  if (instance_) instance_->ClearLevel();
}

bool LevelController::EndHeld() {
  Screens* s = GameController::Screens();
  return paused_ || (s && s->PopupOnScreen());
}

void LevelController::LevelComplete() {
  if (!levelRunning_) return;
  if (EndHeld()) {
    winDue_ = true;
    return;
  }
  ShowWin();
}

void LevelController::ShowWin() {
  // Cleared before the win is announced, so an end reported from inside those calls is ignored.
  levelRunning_ = winDue_ = lossDue_ = winShowing_ = lossOutOfTurns_ = false;
  if (instance_) KillActive(instance_->winCase_);
  GameController::OnLevelCompleted();
  core::AudioController::PlayNamed(&core::AudioClips::winSound);
}

void LevelController::LevelFail() {
  if (!levelRunning_ || winShowing_) return;
  // An icon on its way may still complete the recipe: the loss waits for it, for a while.
  if (!lossDue_) lossDueSince_ = engine::Time::time();
  // The start time stays fixed across retries, so the wait counts from the first attempt. It runs
  // out only when landed and flying icons together fall short of the recipe: with 5 needed, 4 done
  // and 1 flying, the loss keeps waiting; with 3 done and 1 flying, LOSS_WAIT_MAX ends the wait.
  bool waited = engine::Time::time() - lossDueSince_ >= LOSS_WAIT_MAX && !IsRecipeComplete();
  if (EndHeld() || (DeliveryPending() && !waited)) {
    lossDue_ = true;
    return;
  }
  levelRunning_ = winDue_ = lossDue_ = lossOutOfTurns_ = false;
  GameController::OnLevelFailed();
  core::AudioController::PlayNamed(&core::AudioClips::loseSound);
}

bool LevelController::DeliveryPending() {
  return levelBehavior_ && (levelBehavior_->DeliveriesInFlight() > 0 || levelBehavior_->IsMergeInProgress());
}

// Counts icons in flight as done: 8 done and 2 flying complete a recipe of 10. A recipe without
// requirements does not count as complete here.
bool LevelController::IsRecipeComplete() {
  if (!generalLevelTargets_ || generalLevelTargets_->TotalRequirementsAmount() <= 0) return false;
  int flying = levelBehavior_ ? levelBehavior_->DeliveriesInFlight() : 0;
  return generalLevelTargets_->TotalDoneRequirements() + flying >= generalLevelTargets_->TotalRequirementsAmount();
}

void LevelController::SettleDueWin(bool quitting) {
  if (!levelRunning_ || !IsRecipeComplete()) return;
  // The flights are only the show: a pause does not hold the win back now, nor does a pending
  // loss (an icon on its way completes the recipe either way). The landings later count nothing more.
  paused_ = false;
  ShowWin();
  // The complete page owes its coins from now on: paid here once, so they are in this save too.
  if (Screens* s = GameController::Screens()) s->WinSettled();
  core::SaveController::Save(false, !quitting);
}

// Does nothing unless an end is due and no longer held. The win is tried first, so it beats a loss
// due at the same moment.
void LevelController::ReportDueEnd() {
  if (!levelRunning_ || EndHeld()) return;
  if (winDue_) LevelComplete();
  else if (lossDue_) LevelFail();
}

void LevelController::OnGamePopupClosed() {
  // Must precede the report, which would otherwise still find the level held. If a popup is still
  // on screen, the end stays due.
  paused_ = false;
  ReportDueEnd();
}

void LevelController::UpdateRequirements() {
  if (!generalLevelTargets_) return;
  currentTarget_ = generalLevelTargets_->GetActiveRequirements();
  if (levelBehavior_) levelBehavior_->SetRequirements(currentTarget_);
  if (generalLevelTargets_->TotalDoneRequirements() >= generalLevelTargets_->TotalRequirementsAmount()) ShowLastTickThenWin();
}

// The slots were just ticked: the player sees the recipe complete before the page covers it.
void LevelController::ShowLastTickThenWin() {
  if (!levelRunning_ || winShowing_ || !instance_) return;
  // From here on LevelFail turns back and a second call of this method does nothing, so the delay
  // can neither become a loss nor start twice.
  winShowing_ = true;
  KillActive(instance_->gameOverCase_);
  instance_->winCase_ = core::Tween::DelayedCall(LAST_TICK_SHOWN, [] { LevelComplete(); });
  // Without a delayed call nothing would finish the level, so the win is reported at once.
  if (!instance_->winCase_) LevelComplete();
}

void LevelController::OnRequirementDone(int id) {
  if (generalLevelTargets_) generalLevelTargets_->OnRequirementDone(id);
}

void LevelController::OnSpecialEffectAdded() {
  KillActive(effectCheckTweenCase_);
  effectCheckTweenCase_ = core::Tween::DelayedCall(1.5f, [] {
    if (levelBehavior_ && !levelBehavior_->IsActiveBubbleExists()) LevelFail();
  });
}

void LevelController::CancelEffectCheck() { KillActive(effectCheckTweenCase_); }

// With 10 of 10 turns used, adding 5 makes the limit 15 and cancels the pending timer and tap. An
// amount that leaves no turn free changes the limit and nothing else.
void LevelController::AdjustTurnsLimit(int amount) {
  turnsLimit_ += amount;
  onTurnChanged_.Invoke();
  // A player who paid for moves after the last turn plays them: the pending loss is off, also
  // one that only waited for the merges and deliveries under way.
  if (!instance_ || turn_ >= turnsLimit_) return;
  instance_->CancelGameOver();
  if (lossDue_ && lossOutOfTurns_) lossDue_ = lossOutOfTurns_ = false;
}

// Covers the 2-second timer alone; a loss already held in lossDue_ does not show here.
bool LevelController::IsGameOverPending() {
  return instance_ && core::TweenExtensions::ExistsAndActive(instance_->gameOverCase_);
}

void LevelController::CancelGameOver() {
  KillActive(gameOverCase_);
  if (levelBehavior_) levelBehavior_->OnTapHappened.Unsubscribe(tapSubscription_);
  tapSubscription_ = 0;
}

void LevelController::SetAttractionSettings(const AttractionSettings& settings) {
  activeAttractionSettings_ = settings;
  if (!levelBehavior_) return;
  auto bubbles = levelBehavior_->GetBubbles();
  for (BubbleBehavior* b : bubbles) b->OnAttractionSettingsChanged(settings);
}

void LevelController::ResetAttractionSettings() {
  if (auto* data = BubblesPhysicsData::Instance()) SetAttractionSettings(data->DefaultAttractionSettings());
}

// Writes what it is given, so the caller must compare first, as OnLevelCompleted does, or progress
// could go backwards.
void LevelController::SetMaxLevelReached(int v) {
  if (levelSave_) levelSave_->value = v;
}

// Has to be asked before OnLevelCompleted moves the index. Replaying level 4 with a highest of 5
// gives false, but after the move the index is 5 and the answer turns true.
bool LevelController::IsLevelCompletedForTheFirstTime() { return GameController::LevelID() >= MaxLevelReached(); }

bool LevelController::TryGetSpawnData(const BubbleData& data, BubbleSpawnData& spawnData) {
  return level_ && level_->TryGetSimilarSpawnData(data, spawnData);
}

bool LevelController::GetRandomSpawnBubble(BubbleSpawnData& data) { return level_ && level_->GetNextSpawnData(data); }

// Resets the output first, so a failed call leaves blank data and not a stale bubble. With four
// stages, ids 0 to 3 are accepted.
bool LevelController::Build(Branch branch, int32_t stageId, BubbleData& data) {
  data = BubbleData{};
  const LevelDatabase* db = Database();
  const EvolutionBranch* fam = db ? db->GetBranch(branch) : nullptr;
  if (!fam || stageId < 0 || stageId >= static_cast<int32_t>(fam->stages.size())) return false;
  data.branch = branch;
  data.stageId = stageId;
  data.color = fam->backgroundColor;
  data.icon = fam->stages[static_cast<size_t>(stageId)].icon;
  return true;
}

bool LevelController::CreateBubbleData(const BubbleSpawnData& s, BubbleData& data) { return Build(s.branch, s.stageId, data); }
bool LevelController::CreateBubbleData(const Requirement& r, BubbleData& data) { return Build(r.branch, r.stageId, data); }

bool LevelController::IsLastStage(const BubbleData& data) {
  const LevelDatabase* db = Database();
  const EvolutionBranch* fam = db ? db->GetBranch(data.branch) : nullptr;
  return fam && data.stageId == static_cast<int32_t>(fam->stages.size()) - 1;
}

// At the last stage the data comes back unchanged, so a caller must compare stages to see whether
// it advanced. With four stages, 2 becomes 3 and 3 stays 3. Branch and colour carry over; the icon
// is looked up anew.
BubbleData LevelController::IncrementData(const BubbleData& data) {
  if (IsLastStage(data)) return data;
  const LevelDatabase* db = Database();
  const EvolutionBranch* fam = db ? db->GetBranch(data.branch) : nullptr;
  // IsLastStage also answers false for a missing branch or a stage past the end, so both are
  // caught here before the list is indexed.
  if (!fam || data.stageId + 1 >= static_cast<int32_t>(fam->stages.size())) return data;
  BubbleData next = data;
  next.stageId = data.stageId + 1;
  next.icon = fam->stages[static_cast<size_t>(next.stageId)].icon;
  return next;
}

void LevelController::UnloadStatic() {
  instance_ = nullptr;
  levelBehavior_ = nullptr;
  level_ = nullptr;
  generalLevelTargets_ = nullptr;
  currentTarget_.clear();
  turn_ = turnsLimit_ = 0;
  levelRunning_ = paused_ = winDue_ = lossDue_ = lossOutOfTurns_ = false;
  levelSave_ = nullptr;
  activeAttractionSettings_ = {};
  // A check left pending would otherwise run against the state that follows the reset.
  KillActive(effectCheckTweenCase_);
  effectCheckTweenCase_.reset();
  onTurnChanged_.Clear();
}

}  // namespace game
