#pragma once
// The power-ups of the game scene: builds their behaviours from the database, keeps each stock
// in the save, buys more with coins or a video, and spends one per successful use.
#include <map>
#include <string>
#include <vector>

#include "core/audio/AudioController.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticState.h"
#include "game/powerups/PUBehavior.h"
#include "game/powerups/PUSettings.h"

namespace game {

class PowerUpController : public engine::Component {
 public:
  PUDatabase* database = nullptr;
  core::ClipRef activateSound;

  void Init();
  void InitBehaviors();
  engine::GameObject* BehaviorsContainer() const { return behaviorsContainer_.Get(); }

  static PowerUpController* Instance() { return instance_; }
  // The behaviours still alive, in database order.
  static std::vector<PUBehavior*> ActivePowerUps();
  static PUBehavior* SelectedPU() { return selectedPU_.Get(); }

  static void OnLevelLoaded(int levelIndex);
  static bool UsePowerUp(PUType type);
  static bool PurchasePowerUp(PUType type);
  static void AddPowerUp(PUType type, int amount);
  static void UnselectPowerUp();
  static PUBehavior* GetPowerUpBehavior(PUType type);
  static void ResetBehaviors();
  // The bar's floating message, when there is a bar.
  static void SpawnFloatingText(const std::string& text);
  static const std::string& LastFloatingText() { return lastFloatingText_; }
  // Stock of `type`; 0 for one not registered.
  static int Amount(PUType type);

  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 protected:
  void OnDestroy() override;

 private:
  // Logs the warning for a type without a behaviour.
  static PUBehavior* Find(PUType type);

  engine::Handle<engine::GameObject> behaviorsContainer_;
  static inline PowerUpController* instance_ = nullptr;
  static inline std::vector<engine::Handle<PUBehavior>> activePowerUps_;
  static inline std::map<PUType, engine::Handle<PUBehavior>> powerUpsLink_;
  static inline engine::Handle<PUBehavior> selectedPU_;
  static inline std::string lastFloatingText_;
};

// The name the design documents use.
using PUController = PowerUpController;

}  // namespace game
