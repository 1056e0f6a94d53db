#pragma once
// The entry of the game scene: wires its controllers, shows the map, and moves the game between
// choosing a level, playing it, and the complete and game-over pages.
#include <string>
#include <typeinfo>

#include "core/pool/Pool.h"
#include "core/save/SaveObject.h"
#include "core/util/Event.h"
#include "core/util/TypeName.h"
#include "engine/platform/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/StaticState.h"

namespace core {
class ParticlesController;
}
namespace game {

class LevelController;
class TrajectoryController;
class PowerUpController;
class FloatingTextController;
class Screens;

struct GameData {
  bool infiniteLevels = false;
  bool InfiniteLevels() const { return infiniteLevels; }
};

class GameController : public engine::Component {
 public:
  GameData* gameData = nullptr;

  // The level index and the highest reached never pass this (a saved value beyond is clamped),
  // so the step to the next level cannot overflow.
  static constexpr int MAX_LEVEL_INDEX = 1'000'000;
  static GameController* Instance() { return instance_.Get(); }
  static const GameData* Data() {
    GameController* gc = instance_.Get();
    return gc ? gc->gameData : nullptr;
  }
  static int LevelID() { return levelSave_ ? levelSave_->value : 0; }
  static core::Event<>& OnLevelChanged() { return onLevelChanged_; }

  static void OnLevelStart(int levelId);
  static void OnLevelCompleted();
  static void NextLevel();
  static void OnLevelFailed();
  static void ReplayLevel();
  static void CloseLevel();
  // Only notifies; the saved index must already hold its new value when this is called.
  static void OnLevelManuallyChanged() { onLevelChanged_.Invoke(); }
  static void OnLevelClickedCallback(int levelIndex);

  template <class T>
  bool CacheComponent(engine::Handle<T>& component);

  // Each answers null once its component is gone, whatever destroyed it.
  static core::ParticlesController* ParticlesController();
  static FloatingTextController* FloatingText();
  static LevelController* Level();
  static TrajectoryController* Trajectory();
  static PowerUpController* PowerUps();
  // The screens over the game, set beside the controllers by the app; null without them.
  static game::Screens* Screens();
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<GameController> instance_;
  static inline core::SimpleIntSave* levelSave_ = nullptr;
  static inline core::Event<> onLevelChanged_;
  static inline engine::Handle<core::ParticlesController> particlesController_;
  static inline engine::Handle<FloatingTextController> floatingTextController_;
  static inline engine::Handle<LevelController> levelController_;
  static inline engine::Handle<TrajectoryController> trajectoryController_;
  static inline engine::Handle<PowerUpController> powerUpController_;
  static inline engine::Handle<game::Screens> screens_;
};

template <class T>
bool GameController::CacheComponent(engine::Handle<T>& component) {
  component = gameObject().Get<T>();
  if (component) return true;
  engine::Log::Error("Scripts Holder doesn't have " + core::TypeName(typeid(T)) + " script added to it");
  return false;
}

}  // namespace game
