/*
 * Carries the game from level to level by calling the save, the lives, the level controller and
 * the screens in a fixed order. Starting a level locks a life, and a win or a loss settles that
 * lock. The saved index names the current level until a win moves it on, so code that runs after
 * that step sees the next level. The controllers sit on this same object, and the screens are
 * skipped when there are none.
 */
#include "game/flow/GameController.h"

#include "game/flow/FloatingTextController.h"
#include "core/particles/ParticlesController.h"
#include "core/save/SaveController.h"
#include "core/util/Hash.h"
#include "game/controls/TrajectoryController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelHelp.h"
#include "game/flow/LevelStars.h"
#include "game/flow/Screens.h"
#include "game/powerups/PowerUpController.h"
#include "meta/lives/LivesSystem.h"
#include "meta/lives/UIAddLivesPanel.h"
#include "startup/AdsManager.h"
#include "startup/GameLoading.h"

namespace game {

core::ParticlesController* GameController::ParticlesController() { return particlesController_.Get(); }
FloatingTextController* GameController::FloatingText() { return floatingTextController_.Get(); }
LevelController* GameController::Level() { return levelController_.Get(); }
TrajectoryController* GameController::Trajectory() { return trajectoryController_.Get(); }
PowerUpController* GameController::PowerUps() { return powerUpController_.Get(); }
game::Screens* GameController::Screens() { return screens_.Get(); }

// Caches the controllers before the first Init, so one controller's Init can already reach another
// through the accessors. The level controller is initialised later, in Start.
void GameController::Awake() {
  instance_ = this;
  levelSave_ = core::SaveController::GetSaveObject<core::SimpleIntSave>("levelSave");
  if (levelSave_) core::SaveController::KeepInRange("levelSave", levelSave_->value, 0, MAX_LEVEL_INDEX);
  CacheComponent(particlesController_);
  CacheComponent(floatingTextController_);
  CacheComponent(levelController_);
  CacheComponent(trajectoryController_);
  CacheComponent(powerUpController_);
  // Fetched without CacheComponent, which would log an error when the optional screens are absent.
  screens_ = gameObject().Get<game::Screens>();
  if (auto* s = screens_.Get()) s->BeforeControllersInit();
  if (particlesController_) particlesController_->Init();
  if (floatingTextController_) floatingTextController_->Init();
  if (trajectoryController_) trajectoryController_->Init();
  if (powerUpController_) {
    powerUpController_->Init();
    powerUpController_->InitBehaviors();
  }
  if (auto* s = screens_.Get()) s->AfterControllersInit();
}

void GameController::Start() {
  // The level controller reads the highest level reached, which the menu's Play is bounded by:
  // it comes first, so the level announced is the one Play opens.
  if (levelController_) levelController_->Init();
  onLevelChanged_.Invoke();
  if (auto* s = screens_.Get()) s->GameStarted();
  startup::GameLoading::MarkAsReadyToHide();
}

void GameController::OnDestroy() {
  // If another controller has taken over, clearing the statics would cut off its handles and
  // listeners.
  if (instance_ == this) UnloadStatic();
}

void GameController::OnLevelClickedCallback(int levelIndex) {
  if (meta::LivesSystem::Lives() > 0 || meta::LivesSystem::InfiniteMode()) {
    if (auto* s = screens_.Get()) s->LevelChosen(levelIndex);
    return;
  }
  // The callback keeps only the index and looks the screens up again when the answer comes.
  // Without a life received, no level opens.
  meta::UIAddLivesPanel::Show([levelIndex](bool lifeReceived) {
    if (!lifeReceived) return;
    if (auto* s = screens_.Get()) s->LevelChosen(levelIndex);
  });
}

void GameController::OnLevelStart(int levelId) {
  meta::LivesSystem::LockLife();
  // Set before the event and the load, so a listener asking for LevelID gets the level being
  // opened.
  if (levelSave_) levelSave_->value = levelId;
  onLevelChanged_.Invoke();
  LevelController::LoadLevel(levelId);
  if (auto* s = screens_.Get()) s->LevelOpened();
}

// Stars, help and the won page come before the index moves, as they concern the level just won.
// Winning level 4 records stars for 4, then sets the index to 5 and raises a highest level of 4 to
// 5. Replaying level 2 after that moves the index to 3 and leaves the highest at 5.
void GameController::OnLevelCompleted() {
  meta::LivesSystem::UnlockLife(false);  // a won level costs nothing, wherever the player goes next
  if (auto* s = screens_.Get()) s->LevelEnding();
  if (game::Level* level = LevelController::Level()) LevelStars::Record(LevelID(), level->StarsFor(LevelController::TurnsLeft()));
  LevelHelp::OnWon(LevelID());
  if (auto* s = screens_.Get()) s->LevelWon();
  if (levelSave_) levelSave_->value += 1;
  if (LevelController::MaxLevelReached() < LevelID()) LevelController::SetMaxLevelReached(LevelID());
  onLevelChanged_.Invoke();  // the menu names the level that Play will open
}

void GameController::NextLevel() {
  meta::LivesSystem::LockLife();
  core::SaveController::MarkAsSaveIsRequired();
  // OnLevelCompleted has already moved the index on, so it is not raised again here.
  LevelController::LoadLevel(LevelID());
  onLevelChanged_.Invoke();
  startup::AdsManager::ShowInterstitial(nullptr, "Default", false);
}

void GameController::OnLevelFailed() {
  // The loss costs its life now, once: neither the game-over page's menu nor closing the game
  // there takes another.
  meta::LivesSystem::UnlockLife(true);
  LevelHelp::OnLost(LevelID());
  if (auto* s = screens_.Get()) {
    s->LevelEnding();
    s->LevelLost();
  }
}

void GameController::ReplayLevel() {
  if (auto* s = screens_.Get()) s->LevelRetried();
  LevelController::LoadLevel(LevelID());
  startup::AdsManager::ShowInterstitial(nullptr, "Default", false);
}

// Leaves without reporting a win or a loss, so no stars are recorded and the index stays.
void GameController::CloseLevel() {
  LevelController::CloseLevel();
  if (auto* s = screens_.Get()) s->LevelClosed();
  startup::AdsManager::ShowInterstitial(nullptr, "Default", false);
}

void GameController::UnloadStatic() {
  instance_ = nullptr;
  levelSave_ = nullptr;
  // Listeners are dropped too and must subscribe again after a reset.
  onLevelChanged_.Clear();
  particlesController_ = nullptr;
  floatingTextController_ = nullptr;
  levelController_ = nullptr;
  trajectoryController_ = nullptr;
  powerUpController_ = nullptr;
  screens_ = nullptr;
}

}  // namespace game
