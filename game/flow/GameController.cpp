#include "game/flow/GameController.h"

#include "game/flow/FloatingTextController.h"
#include "core/particles/ParticlesController.h"
#include "core/save/SaveController.h"
#include "core/util/Hash.h"
#include "game/controls/TrajectoryController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelStars.h"
#include "game/powerups/PowerUpController.h"
#include "meta/lives/LivesSystem.h"
#include "meta/lives/UIAddLivesPanel.h"
#include "startup/AdsManager.h"
#include "startup/GameLoading.h"
#include "ui/UIController.h"
#include "ui/map/MapBehavior.h"
#include "ui/map/MapLevelBehavior.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/UILevelQuitPopUp.h"
#include "ui/settings/SettingsPages.h"
#include "ui/tutorial/TutorialController.h"

namespace game {

using ui::UIController;

core::ParticlesController* GameController::ParticlesController() { return particlesController_.Get(); }
FloatingTextController* GameController::FloatingText() { return floatingTextController_.Get(); }
LevelController* GameController::Level() { return levelController_.Get(); }
TrajectoryController* GameController::Trajectory() { return trajectoryController_.Get(); }
ui::TutorialController* GameController::Tutorial() { return tutorialController_.Get(); }
ui::MapBehavior* GameController::Map() { return mapBehavior_.Get(); }
PowerUpController* GameController::PowerUps() { return powerUpController_.Get(); }

void GameController::Awake() {
  instance_ = this;
  levelSave_ = core::SaveController::GetSaveObject<core::SimpleIntSave>("levelSave");
  if (levelSave_) core::SaveController::KeepInRange("levelSave", levelSave_->value, 0, MAX_LEVEL_INDEX);
  CacheComponent(particlesController_);
  CacheComponent(floatingTextController_);
  CacheComponent(levelController_);
  CacheComponent(trajectoryController_);
  CacheComponent(tutorialController_);
  CacheComponent(mapBehavior_);
  CacheComponent(powerUpController_);
  if (uiController) uiController->Init();
  if (particlesController_) particlesController_->Init();
  if (floatingTextController_) floatingTextController_->Init();
  if (trajectoryController_) trajectoryController_->Init();
  if (powerUpController_) {
    powerUpController_->Init();
    powerUpController_->InitBehaviors();
  }
  if (tutorialController_) tutorialController_->Init();
  if (uiController) uiController->InitPages();
}

void GameController::Start() {
  // The level controller reads the highest level reached, which the menu's Play is bounded by:
  // it comes first, so the level announced is the one Play opens.
  if (levelController_) levelController_->Init();
  onLevelChanged_.Invoke();
  UIController::ShowPage<ui::UIMainMenu>();
  mapSubscription_ = ui::MapLevelAbstractBehavior::OnLevelClicked().Subscribe(OnLevelClickedCallback);
  if (mapBehavior_) mapBehavior_->Show();
  startup::GameLoading::MarkAsReadyToHide();
}

void GameController::OnDestroy() {
  ui::MapLevelAbstractBehavior::OnLevelClicked().Unsubscribe(mapSubscription_);
  if (instance_ == this) UnloadStatic();
}

void GameController::OnLevelClickedCallback(int levelIndex) {
  if (meta::LivesSystem::Lives() > 0 || meta::LivesSystem::InfiniteMode()) {
    if (auto* menu = UIController::GetPage<ui::UIMainMenu>()) menu->ShowLevelPopup(levelIndex);
    return;
  }
  meta::UIAddLivesPanel::Show([levelIndex](bool lifeReceived) {
    if (!lifeReceived) return;
    if (auto* menu = UIController::GetPage<ui::UIMainMenu>()) menu->ShowLevelPopup(levelIndex);
  });
}

void GameController::OnLevelStart(int levelId) {
  meta::LivesSystem::LockLife();
  if (levelSave_) levelSave_->value = levelId;
  onLevelChanged_.Invoke();
  LevelController::LoadLevel(levelId);
  if (mapBehavior_) mapBehavior_->Hide();
  UIController::HidePage<ui::UIMainMenu>();
  UIController::ShowPage<ui::UIGame>();
}

namespace {
// The end page comes alone. An end waits for the level's pop-ups to close, except a win settled
// as the game is left: the settings and the quit question go with the level then.
void CloseLevelPopups() {
  if (auto* quit = UIController::GetPage<ui::UILevelQuitPopUp>(); quit && quit->IsOpened()) ui::UILevelQuitPopUp::Answer(false);
  if (UIController::HasPage<ui::UIGameSettings>() && UIController::IsDisplayed<ui::UIGameSettings>())
    UIController::HidePage<ui::UIGameSettings>();
}
}  // namespace

void GameController::OnLevelCompleted() {
  meta::LivesSystem::UnlockLife(false);  // a won level costs nothing, wherever the player goes next
  CloseLevelPopups();
  if (game::Level* level = LevelController::Level()) LevelStars::Record(LevelID(), level->StarsFor(LevelController::TurnsLeft()));
  UIController::HidePage<ui::UIGame>();
  UIController::ShowPage<ui::UIComplete>();
  if (levelSave_) levelSave_->value += 1;
  if (LevelController::MaxLevelReached() < LevelID()) LevelController::SetMaxLevelReached(LevelID());
  onLevelChanged_.Invoke();  // the menu names the level that Play will open
}

void GameController::NextLevel() {
  meta::LivesSystem::LockLife();
  core::SaveController::MarkAsSaveIsRequired();
  LevelController::LoadLevel(LevelID());
  onLevelChanged_.Invoke();
  startup::AdsManager::ShowInterstitial(nullptr, "Default", false);
}

void GameController::OnLevelFailed() {
  // The loss costs its life now, once: neither the game-over page's menu nor closing the game
  // there takes another.
  meta::LivesSystem::UnlockLife(true);
  CloseLevelPopups();
  UIController::HidePage<ui::UIGame>();
  UIController::ShowPage<ui::UIGameOver>();
}

void GameController::ReplayLevel() {
  UIController::HidePage<ui::UIGameOver>();
  UIController::ShowPage<ui::UIGame>();
  LevelController::LoadLevel(LevelID());
  startup::AdsManager::ShowInterstitial(nullptr, "Default", false);
}

void GameController::CloseLevel() {
  LevelController::CloseLevel();
  if (mapBehavior_) mapBehavior_->Show();
  UIController::HidePage<ui::UIGame>();
  UIController::ShowPage<ui::UIMainMenu>();
  startup::AdsManager::ShowInterstitial(nullptr, "Default", false);
}

void GameController::UnloadStatic() {
  instance_ = nullptr;
  levelSave_ = nullptr;
  onLevelChanged_.Clear();
  particlesController_ = nullptr;
  floatingTextController_ = nullptr;
  levelController_ = nullptr;
  trajectoryController_ = nullptr;
  tutorialController_ = nullptr;
  mapBehavior_ = nullptr;
  powerUpController_ = nullptr;
}

}  // namespace game
