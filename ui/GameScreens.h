#pragma once
// The game's screens: the pages, the map, the tutorial, the recipe row and the power-up bar of
// the level's page, the icons flying to the recipe. The app puts it beside the game's controllers;
// the game tells it its moments through game::Screens and never names a page.
#include "engine/scene/Object.h"
#include "engine/scene/StaticState.h"
#include "game/flow/Screens.h"

namespace ui {

class MapBehavior;
class PUUIController;
class TutorialController;
class UIController;

class GameScreens : public game::Screens {
 public:
  UIController* pages = nullptr;

  // Each answers null once it is gone, whatever destroyed it.
  static MapBehavior* Map();
  static TutorialController* Tutorial();
  // The level page's power-up bar.
  static PUUIController* PowerUpBar();
  static void UnloadStatic() { instance_.Reset(); }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

  void BeforeControllersInit() override;
  void AfterControllersInit() override;
  void GameStarted() override;
  void LevelChosen(int levelIndex) override;
  void LevelOpened() override;
  void LevelStarted(int levelIndex) override;
  void FirstLevelSpawned() override;
  void LevelCleared() override;
  void LevelEnding() override;
  void LevelWon() override;
  void WinSettled() override;
  void LevelLost() override;
  void LevelRetried() override;
  void LevelClosed() override;
  bool PopupOpened() const override;
  bool PopupOnScreen() const override;
  engine::GameObject* RecipeSlotsParent() override;
  void ShowRecipeResult(std::shared_ptr<engine::Sprite> preview) override;
  void FlyToRecipe(engine::Vec3 from, std::shared_ptr<engine::Sprite> icon, game::RequirementBehavior* slot,
                   std::function<void()> arrived) override;
  void ClearFlights() override;
  void PowerUpsReady(game::PowerUpController* controller) override;
  void PowerUpsLevelLoaded(int levelNumber) override;
  void PowerUpUsed(game::PUBehavior* behavior) override;
  void PowerUpUnselected() override;
  void PowerUpStockChanged() override;
  void PowerUpText(const std::string& text) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<GameScreens> instance_;
  engine::Handle<MapBehavior> map_;
  engine::Handle<TutorialController> tutorial_;
  engine::Handle<PUUIController> bar_;
  int mapSubscription_ = 0;
  bool held_ = false;
  void Hold();
};

}  // namespace ui
