/*
 * Runs the power-ups of a scene: Init creates one inactive behaviour object per settings entry,
 * and InitBehaviors later switches them on. Using, buying and granting all find the behaviour by
 * type, change the stock in its settings' save record, mark the save and notify the screens if
 * there are any. The lists are static and hold handles, so each access tests whether the behaviour
 * is still alive.
 */
#include "game/powerups/PowerUpController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/save/SaveController.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/flow/LevelController.h"
#include "meta/currency/CurrencyController.h"
#include "game/flow/GameController.h"
#include "game/flow/Screens.h"

namespace game {

namespace {
void NotRegistered(PUType type) {
  engine::Log::Warning(std::string("[Power Ups]: Power up with type ") + PUTypeName(type) + " isn't registered.");
}

// A stock read from an old or edited save may sit near the int range: a pack tops it up, never wraps it negative.
int Added(int stock, int amount) {
  // Widening before the addition avoids int overflow: 2147483647 plus 3 is 2147483650 here and is
  // clamped back to 2147483647.
  int64_t sum = int64_t{stock} + amount;
  return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// Must run before InitBehaviors. The static lists are emptied first so that entries of an earlier
// controller don't mix with the new ones; without a database they stay empty.
void PowerUpController::Init() {
  instance_ = this;
  auto* container = engine::GameObject::Create("[POWER UPS]");
  behaviorsContainer_ = container;
  activePowerUps_.clear();
  powerUpsLink_.clear();
  if (!database) return;
  auto remote = startup::RemoteConfigController::TryGetConfig<startup::PowerUpsRemoteConfigData>("powerUps");
  for (const std::shared_ptr<PUSettings>& s : database->powerUps) {
    const startup::PowerUpsRemoteConfigData::PowerUp* entry = remote ? remote->GetPowerUp(PUTypeName(s->type)) : nullptr;
    // A remote value the game cannot use is refused whole: the authored one stays.
    if (entry) {
      if (auto fault = CheckRemoteEntry(*entry)) {
        engine::Log::Error(std::string("[Power Ups]: remote config 'powerUps' entry ") + PUTypeName(s->type) + ": " + *fault);
        entry = nullptr;
      }
    }
    // Stock is bound before the behaviour is built, so the settings handed to it already have
    // their record.
    s->InitialiseSave(entry);
    s->Init();
    engine::GameObject* o = s->behaviorTemplate ? s->behaviorTemplate(container) : nullptr;
    PUBehavior* b = o ? o->Get<PUBehavior>() : nullptr;
    if (!b) {
      engine::Log::Error(std::string("[Power Ups]: the template of ") + PUTypeName(s->type) + " carries no power-up behaviour");
      // A kind without a behaviour is left out of both lists, so lookups treat it as not
      // registered.
      continue;
    }
    o->transform().SetLocalPosition({0, 0, 0});
    o->transform().SetLocalRotation({});
    o->transform().SetLocalScale({1, 1, 1});
    b->SetSettings(s.get());
    activePowerUps_.push_back(b);
    powerUpsLink_[s->type] = b;
    // Stays inactive until InitBehaviors.
    o->SetActive(false);
  }
}

// Each object is activated before its Init, and the screens are told only once all behaviours are
// initialised.
void PowerUpController::InitBehaviors() {
  for (PUBehavior* b : ActivePowerUps()) {
    b->gameObject().SetActive(true);
    b->Init();
  }
  if (Screens* s = GameController::Screens()) s->PowerUpsReady(this);
}

void PowerUpController::OnDestroy() {
  // When a newer controller has taken over, the static state is its own and must not be cleared
  // here.
  if (instance_ != this) return;
  // The behaviours live in a root object of their own; they go with the controller.
  if (auto* c = behaviorsContainer_.Get()) engine::Destroy(c);
  UnloadStatic();
}

// Destroyed behaviours are skipped. The result is a separate list, so callers can loop over it
// even if the static one changes meanwhile.
std::vector<PUBehavior*> PowerUpController::ActivePowerUps() {
  std::vector<PUBehavior*> live;
  for (const auto& h : activePowerUps_)
    if (PUBehavior* b = h.Get()) live.push_back(b);
  return live;
}

PUBehavior* PowerUpController::Find(PUType type) {
  auto it = powerUpsLink_.find(type);
  PUBehavior* b = it == powerUpsLink_.end() ? nullptr : it->second.Get();
  if (!b) NotRegistered(type);
  return b;
}

PUBehavior* PowerUpController::GetPowerUpBehavior(PUType type) { return Find(type); }

// Does its own lookup instead of calling Find, so asking for the stock of an unregistered type
// gives 0 without a warning.
int PowerUpController::Amount(PUType type) {
  auto it = powerUpsLink_.find(type);
  PUBehavior* b = it == powerUpsLink_.end() ? nullptr : it->second.Get();
  return b && b->Settings() ? b->Settings()->Amount() : 0;
}

void PowerUpController::OnLevelLoaded(int levelIndex) {
  // Levels are indexed from 0 but passed to the screens from 1: index 4 becomes level 5.
  if (Screens* s = GameController::Screens()) s->PowerUpsLevelLoaded(levelIndex + 1);
  for (PUBehavior* b : ActivePowerUps()) b->OnLevelLoaded();
}

// Returns true only if the behaviour acted. Every refusal comes before the sound and the stock
// change, so a failed attempt costs nothing.
bool PowerUpController::UsePowerUp(PUType type) {
  PUBehavior* b = Find(type);
  if (!b || b->IsBusy()) return false;
  // Between levels, once the level is won (its last icons may still fly) or lost, there is nothing
  // to act on: the stock stays. Extra moves still rescue a loss that only waits for the field.
  bool inPlay = LevelController::IsGameplayActive() && !LevelController::IsRecipeComplete();
  if (!inPlay && !(type == PUType::MoreMoves && LevelController::IsOutOfTurnsLossWaiting())) return false;
  if (!b->Activate()) return false;
  // From here the use has succeeded. Without settings or a save record there is no stock to lower,
  // yet the screens are still notified.
  PUSettings* s = b->Settings();
  if (instance_ && instance_->activateSound)
    core::AudioController::PlaySound(s ? s->customAudioClip.Handle(instance_->activateSound) : instance_->activateSound);
  if (s && s->Save()) {
    s->Save()->Amount -= 1;
    core::SaveController::MarkAsSaveIsRequired();
  }
  if (Screens* s = GameController::Screens()) s->PowerUpUsed(b);
  return true;
}

// The settings and the balance are checked before any coins are taken, so a false result means
// nothing was paid. With a pack of 3, a stock of 2 becomes 5.
bool PowerUpController::PurchasePowerUp(PUType type) {
  PUBehavior* b = Find(type);
  PUSettings* s = b ? b->Settings() : nullptr;
  if (!s) return false;
  if (!meta::CurrencyController::HasAmount(s->currencyType, s->price)) return false;
  meta::CurrencyController::Substract(s->currencyType, s->price, "PUPurchase");
  if (s->Save()) s->Save()->Amount = Added(s->Save()->Amount, s->purchaseAmount);
  core::SaveController::MarkAsSaveIsRequired();
  if (Screens* s = GameController::Screens()) s->PowerUpStockChanged();
  return true;
}

// Grants stock without payment; an unregistered type is logged by Find and the grant is dropped.
void PowerUpController::AddPowerUp(PUType type, int amount) {
  PUBehavior* b = Find(type);
  PUSettings* s = b ? b->Settings() : nullptr;
  if (!s || !s->Save()) return;
  s->Save()->Amount = Added(s->Save()->Amount, amount);
  core::SaveController::MarkAsSaveIsRequired();
  if (Screens* s = GameController::Screens()) s->PowerUpStockChanged();
}

// The selection is cleared last, so SelectedPU still returns this behaviour while OnDeselected and
// the screens respond.
void PowerUpController::UnselectPowerUp() {
  PUBehavior* b = selectedPU_.Get();
  if (!b) return;
  b->OnDeselected();
  if (Screens* s = GameController::Screens()) s->PowerUpUnselected();
  selectedPU_.Reset();
}

void PowerUpController::ResetBehaviors() {
  for (PUBehavior* b : ActivePowerUps()) b->ResetBehavior();
}

// The text is remembered even when there are no screens to show it.
void PowerUpController::SpawnFloatingText(const std::string& text) {
  lastFloatingText_ = text;
  if (Screens* s = GameController::Screens()) s->PowerUpText(text);
}

// Also registered with StaticState, so it must work without a live controller; it only drops
// references and destroys no objects.
void PowerUpController::UnloadStatic() {
  instance_ = nullptr;
  activePowerUps_.clear();
  powerUpsLink_.clear();
  selectedPU_.Reset();
  lastFloatingText_.clear();
}

}  // namespace game
