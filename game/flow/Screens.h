#pragma once
// What the game tells the screens drawn over it, and the little it asks of them. The game includes
// no page: the layer above implements this on a component beside the game's controllers, where
// GameController finds it (GameController::Screens()); without one the game plays on unseen.
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace game {

class PowerUpController;
class PUBehavior;
class RequirementBehavior;

class Screens : public engine::Component {
 public:
  // Around the controllers' own set-up: the page framework before them, the pages after.
  virtual void BeforeControllersInit() = 0;
  virtual void AfterControllersInit() = 0;

  // The game's moments, in the order the game moves through them.
  virtual void GameStarted() = 0;              // the menu and the map
  virtual void LevelChosen(int levelIndex) = 0;  // the level's pop-up
  virtual void LevelOpened() = 0;              // the map and the menu go, the level's page comes
  virtual void LevelStarted(int levelIndex) = 0;  // a level's field is set: the page shows its figures
  virtual void FirstLevelSpawned() = 0;        // the first level's field is full: its tutorial
  virtual void LevelCleared() = 0;             // the field is cleared: the first level's tutorial goes
  virtual void LevelEnding() = 0;              // the level's own pop-ups close before an end page
  virtual void LevelWon() = 0;
  virtual void WinSettled() = 0;               // the win is final: the complete page pays what it owes
  virtual void LevelLost() = 0;
  virtual void LevelRetried() = 0;
  virtual void LevelClosed() = 0;              // back to the map and the menu

  // Whether a pop-up stands over the level: one open takes the field's input, one still on screen
  // (closing too) holds an end back.
  virtual bool PopupOpened() const = 0;
  virtual bool PopupOnScreen() const = 0;

  // The recipe row of the level's page: where the slots go (null: under the field) and its preview.
  virtual engine::GameObject* RecipeSlotsParent() = 0;
  virtual void ShowRecipeResult(std::shared_ptr<engine::Sprite> preview) = 0;
  // An icon flies from the field to its slot; `arrived` runs once it is there (at once without
  // flights). Clearing puts every icon in flight away; their `arrived` never runs.
  virtual void FlyToRecipe(engine::Vec3 from, std::shared_ptr<engine::Sprite> icon, RequirementBehavior* slot,
                           std::function<void()> arrived) = 0;
  virtual void ClearFlights() = 0;

  // The power-up bar.
  virtual void PowerUpsReady(PowerUpController* controller) = 0;
  virtual void PowerUpsLevelLoaded(int levelNumber) = 0;
  virtual void PowerUpUsed(PUBehavior* behavior) = 0;
  virtual void PowerUpUnselected() = 0;
  virtual void PowerUpStockChanged() = 0;
  virtual void PowerUpText(const std::string& text) = 0;
};

}  // namespace game
