// Spawning: the first fill of the field, bubbles and bombs from the pools, and the refills after
// merges, pops and deliveries.
#include "game/playfield/LevelBehavior.h"

#include <algorithm>

#include "core/tween/Tween.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/flow/LevelController.h"
#include "game/obstacles/BubbleSpecialEffect.h"
#include "game/playfield/PoissonDiscSampler.h"
#include "game/playfield/SpawnRoom.h"

namespace game {

using core::TweenExtensions::KillActive;
using engine::Vec2;
using engine::Vec3;

namespace {
// What the free-position tests see: walls, items and bubble bodies, not the attraction triggers nor
// the reach of a cage's wings, which holds only walls off.
uint32_t FieldMask() {
  uint32_t all = engine::kAllLayers;
  all &= ~(1u << PhysicsHelper::LAYER_MAGNET);
  all &= ~(1u << PhysicsHelper::LAYER_CAGE_WINGS);
  int ui = engine::PhysicsWorld::Get().NameToLayer("UI");
  if (ui >= 0) all &= ~(1u << ui);
  return all;
}
// One run of the sampler over the field: the points clear of walls and items.
std::vector<Vec2> SampleSpawnPositions() {
  std::vector<Vec2> list;
  PoissonDiscSampler sampler(6, 8, 1);
  uint32_t mask = FieldMask();
  while (auto s = sampler.Next()) {
    Vec2 p{s->x - 3, s->y - 4 + 0.25f};
    if (!engine::PhysicsWorld::Get().OverlapCircleAny(p, 0.3f, mask)) list.push_back(p);
  }
  return list;
}
int FieldTarget() {
  Level* l = LevelController::Level();
  return l ? l->BubblesOnTheFieldAmount() : 0;
}
}  // namespace

// Spawning

void LevelBehavior::InitialSpawn(core::SimpleCallback onSpawned) {
  core::Tween::StopCustomSequence(spawnSequence_);  // a restart never runs two sequences
  spawnSequence_.reset();
  positionsList_ = SampleSpawnPositions();
  Shuffle(positionsList_);
  int i = 0;
  float wait = 0;
  engine::Handle<LevelBehavior> self(this);
  auto finish = [self, onSpawned] {
    LevelBehavior* f = self.Get();
    if (!f) return;
    f->CheckIfBombSpawnRequired();
    if (!f->PairAvailable()) f->CheckRequirements(f->SpawnRandomBubble(false, false));
    if (auto* data = BubblesPhysicsData::Instance())
      for (BubbleBehavior* b : f->GetBubbles())
        if (b->RB()) b->RB()->SetLinearDamping(data->BubbleDragMax());
    if (f->highlightedPair_) f->highlightedPair_->ActivateWithDelay(HighlightedPair::HIGHLIGHT_DELAY);
    if (onSpawned) onSpawned();
  };
  // One bubble, then a short random wait, until the field's count of attempts is made.
  auto step = [self, i, wait, finish]() mutable {
    LevelBehavior* f = self.Get();
    if (!f) return false;
    wait -= engine::Time::deltaTime();
    if (wait > 0) return true;
    if (i >= FieldTarget()) {
      finish();
      return false;
    }
    f->CheckRequirements(f->SpawnRandomBubble(false, false));
    ++i;
    wait = engine::Random::Range(0.05f, 0.1f);
    return true;
  };
  if (!step()) return;
  spawnSequence_ = core::Tween::InvokeSequence(step);
}

BubbleBehavior* LevelBehavior::SpawnRandomBubble(bool checkAvailable, bool checkAmount) {
  if (checkAmount && BubbleCount() > FieldTarget()) return nullptr;
  BubbleSpawnData spawn;
  BubbleData data;
  if (PairAvailable() || !checkAvailable) {
    if (!LevelController::GetRandomSpawnBubble(spawn)) return nullptr;
    if (!LevelController::CreateRandomBubbleData(spawn, data)) {
      engine::Log::Error("Couldn't generate new random bubble");
      return nullptr;
    }
  } else {
    bool found = false;
    for (BubbleBehavior* b : GetBubbles()) {
      if (b->Data().stageId != 0 || IsBranchCompleted(b->Data().branch)) continue;
      if (LevelController::TryGetSpawnData(b->Data(), spawn)) {
        found = LevelController::CreateBubbleData(spawn, data);
        if (!found) engine::Log::Error("Couldn't generate new random bubble");
        break;
      }
    }
    if (!found) return nullptr;
  }
  // No room for it yet: the entry goes back to the head of the queue and waits for the next refill.
  std::optional<Vec3> at = FindSpawnPosition(&data);
  if (!at) {
    if (Level* l = LevelController::Level()) l->PutBackSpawnData(spawn);
    return nullptr;
  }
  return SpawnBubble(spawn, data, *at, false, {0, 0});
}

BubbleBehavior* LevelBehavior::TakeBubble(const BubbleData& data, Vec3 position, bool quickAppearance, Vec2 startVelocity) {
  if (!bubblesPool_) return nullptr;
  BubbleBehavior* b = bubblesPool_->GetPooledComponent();
  if (!b) return nullptr;
  b->transform().SetParent(&gameObject());
  b->transform().SetPosition(position);
  b->Init(data, quickAppearance, startVelocity);
  return b;
}

BubbleBehavior* LevelBehavior::SpawnBubble(const BubbleSpawnData& spawnData, const BubbleData& data, Vec3 position,
                                           bool quickAppearance, Vec2 startVelocity) {
  BubbleBehavior* b = TakeBubble(data, position, quickAppearance, startVelocity);
  if (!b) return nullptr;
  // Effects only while another bubble can move (tested before this one joins the field).
  if (IsActiveBubbleExists()) {
    SpecialEffectTemplate* effect = nullptr;
    int health = 0;
    if (spawnData.iceHP > 0) effect = LevelController::IceSpecialEffect(), health = spawnData.iceHP;
    else if (spawnData.boxHP > 0) effect = LevelController::CrateSpecialEffect(), health = spawnData.boxHP;
    if (effect && *effect) {
      effect->SetHealth(health);
      effect->ApplyEffect(b);
    }
  }
  bubbles_.push_back(b);
  CheckIfBombSpawnRequired();
  return b;
}

BubbleBehavior* LevelBehavior::SpawnBubble(const BubbleData& data, Vec3 position, bool quickAppearance, Vec2 startVelocity) {
  BubbleBehavior* b = TakeBubble(data, position, quickAppearance, startVelocity);
  if (b) bubbles_.push_back(b);
  return b;
}

std::optional<Vec3> LevelBehavior::FindSpawnPosition(const BubbleData* item) const {
  const std::vector<BubbleBehavior*> list = GetBubbles();
  SpawnRoom room;
  room.mask = FieldMask();
  if (!list.empty()) room.reach = list.front()->GrownRadius();
  // A bubble grows in past its size for a moment: touching a pad then, it is thrown.
  room.reach *= kAppearPeak;
  // Until the first launch the field must not play itself: twins keep out of each other's pull.
  if (LevelController::Turn() == 0) {
    const BubblesPhysicsData* physics = BubblesPhysicsData::Instance();
    const AttractionSettings& pull = physics ? physics->DefaultAttractionSettings() : LevelController::ActiveAttractionSettings();
    room.twinReach = pull.AttractionEnabled ? pull.MaxAtrDistance + kTwinMargin : 0;
  }
  std::vector<Vec2> free = FreeSpawnPositions(positionsList_, item, list, room);
  // A narrow field keeps few of the first run's points, and bubbles come to rest on them: a fresh run
  // finds the room between them, or the queue could wait for ever with the field short of bubbles.
  if (free.empty()) free = FreeSpawnPositions(SampleSpawnPositions(), item, list, room);
  if (free.empty()) return std::nullopt;
  Vec2 p = free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
  return Vec3{p.x, p.y, 0};
}

// Bombs and the pair's second bubble take a random candidate when none has room.
Vec3 LevelBehavior::GetRandomPosition() {
  if (positionsList_.empty()) return {0, 0, 0};
  if (std::optional<Vec3> p = FindSpawnPosition(nullptr)) return *p;
  Vec2 p = positionsList_[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(positionsList_.size())))];
  return {p.x, p.y, 0};
}

Vec3 LevelBehavior::GetRandomPosition(const std::vector<Vec3>& excluded) {
  // Bounded: excluding every candidate would otherwise draw for ever.
  Vec3 p = GetRandomPosition();
  for (int tries = 0; tries < 1000 && std::find(excluded.begin(), excluded.end(), p) != excluded.end(); ++tries)
    p = GetRandomPosition();
  return p;
}

engine::GameObject* LevelBehavior::SpawnBomb() {
  engine::GameObject* o = bombPool_ ? bombPool_->GetPooledObject() : nullptr;
  if (!o) return nullptr;
  o->transform().SetParent(&gameObject());
  o->transform().SetPosition(GetRandomPosition());
  return o;
}

engine::GameObject* LevelBehavior::SpawnPUBomb(const std::vector<Vec3>& usedPositions) {
  engine::GameObject* o = bombPUPool_ ? bombPUPool_->GetPooledObject() : nullptr;
  if (!o) return nullptr;
  o->transform().SetParent(&gameObject());
  o->transform().SetPosition(GetRandomPosition(usedPositions));
  return o;
}

void LevelBehavior::CheckIfBombSpawnRequired() {
  for (size_t i = 0; i < bombData_.size();) {
    if (bombData_[i].MovesToSpawn() <= LevelController::Turn()) {
      SpawnBomb();
      bombData_.erase(bombData_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

// Merges and pops

void LevelBehavior::OnBubblesMerged(BubbleBehavior* bubble1, BubbleBehavior*, Vec3 position) {
  BubbleData next;
  if (LevelController::CreateBubbleData(Requirement(bubble1->Data().branch, bubble1->Data().stageId + 1, 0), next)) {
    Vec2 v = bubble1->RB() ? bubble1->RB()->velocity() : Vec2{};
    BubbleBehavior* b = SpawnBubble(next, {position.x, position.y, 0}, true, v);
    if (b) {
      CheckRequirements(b);
      OnMergedBubble.Invoke(b);
    }
  } else if (BubbleBehavior* b = SpawnRandomBubble(true, true)) {
    CheckRequirements(b);
    OnMergedBubble.Invoke(b);
  }
  // The count still holds the merging pair: a field at its size stays at its size.
  if (BubbleCount() - 1 <= FieldTarget())
    if (BubbleBehavior* b = SpawnRandomBubble(true, false)) CheckRequirements(b);
}

void LevelBehavior::OnBubblePopped(BubbleBehavior*) {
  for (BubbleBehavior* b : RefillAfterDelivery()) CheckRequirements(b);
}

std::vector<BubbleBehavior*> LevelBehavior::RefillAfterDelivery() {
  std::vector<BubbleBehavior*> spawned;
  Level* l = LevelController::Level();
  while (l && BubbleCount() < FieldTarget() && !l->SpawnQueue().empty()) {
    BubbleBehavior* b = SpawnRandomBubble(true, true);
    if (!b) b = SpawnRandomBubble(false, true);
    if (!b) break;
    spawned.push_back(b);
  }
  return spawned;
}

}  // namespace game
