#include "game/playfield/LevelBehavior.h"

#include "game/combos/ComboManager.h"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioController.h"
#include "core/tween/Tween.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/WidgetInput.h"
#include "game/bubbles/BubbleGraphicsBehavior.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/controls/ControlsData.h"
#include "game/controls/InputController.h"
#include "game/controls/TrajectoryController.h"
#include "game/obstacles/BubbleSpecialEffect.h"
#include "game/flow/LevelController.h"
#include "game/obstacles/TeleportBehavior.h"
#include "game/playfield/PoissonDiscSampler.h"
#include "game/playfield/RequirementBehavior.h"
#include "ui/UIController.h"
#include "ui/game/FlyingObjects.h"
#include "ui/pages/GamePages.h"

namespace game {

using core::TweenExtensions::KillActive;
using engine::Vec2;
using engine::Vec3;

namespace {
// What the free-position tests see: walls, items and bubble bodies, not the attraction triggers.
uint32_t FieldMask() {
  uint32_t all = engine::kAllLayers;
  all &= ~(1u << PhysicsHelper::LAYER_MAGNET);
  int ui = engine::PhysicsWorld::Get().NameToLayer("UI");
  if (ui >= 0) all &= ~(1u << ui);
  return all;
}
int FieldTarget() {
  Level* l = LevelController::Level();
  return l ? l->BubblesOnTheFieldAmount() : 0;
}
}  // namespace

// Set-up

void LevelBehavior::Init(const ObjectTemplateRef& bubbleTemplate) {
  if (!highlightedPair_) highlightedPair_ = std::make_unique<game::HighlightedPair>(this);
  if (bubbleTemplate)
    bubblesPool_ = std::make_unique<core::PoolGeneric<BubbleBehavior>>(core::ObjectTemplate{"Bubble", bubbleTemplate.build},
                                                                        "Bubble", &gameObject());
  if (const ObjectTemplateRef* t = LevelController::BombTemplate(); t && *t)
    bombPool_ = std::make_unique<core::Pool>(core::ObjectTemplate{"Bomb", t->build}, "Bomb", &gameObject());
  if (const ObjectTemplateRef* t = LevelController::BombPUTemplate(); t && *t)
    bombPUPool_ = std::make_unique<core::Pool>(core::ObjectTemplate{"BombPU", t->build}, "BombPU", &gameObject());
  if (ui::UIController::Instance() && ui::UIController::HasPage<ui::UIGame>()) gameUI_ = ui::UIController::GetPage<ui::UIGame>();
  if (const ComboDatabase* combos = LevelController::Combos(); combos && !comboManager_.Get()) {
    auto* manager = gameObject().Add<ComboManager>();
    manager->Init(combos);
    comboManager_ = manager;
  }
}

ComboManager* LevelBehavior::GetComboManager() const { return comboManager_.Get(); }

void LevelBehavior::OnDestroy() {
  for (core::IPool* p : {static_cast<core::IPool*>(bubblesPool_.get()), static_cast<core::IPool*>(bombPool_.get()),
                         static_cast<core::IPool*>(bombPUPool_.get())})
    if (p) core::PoolManager::DestroyPool(p);
  highlightedPair_.reset();
  core::Tween::StopCustomSequence(spawnSequence_);
  KillActive(dragCase_);
}

namespace {
// Out of the physics world at once, so a level set up in the same frame never sees it.
void Retire(engine::GameObject* o) {
  if (!o) return;
  o->SetActive(false);
  engine::Destroy(o);
}
void Replace(engine::Handle<engine::GameObject>& current, const ObjectTemplateRef& templ, engine::GameObject* parent) {
  Retire(current.Get());
  current = templ.Instantiate(parent);
}
}  // namespace

void LevelBehavior::ChangeShape(const ObjectTemplateRef& templ) { Replace(levelShape_, templ, &gameObject()); }
void LevelBehavior::ChangeBackround(const ObjectTemplateRef& templ) { Replace(levelBackground_, templ, &gameObject()); }

void LevelBehavior::SetLevelItems(const std::vector<ItemSave>& levelItems, std::vector<BombData> bombs,
                                  const LevelDatabase& database) {
  for (auto& h : items_) Retire(h.Get());
  items_.clear();
  TeleportBehavior* waiting = nullptr;
  int pairs = 0;
  for (const ItemSave& s : levelItems) {
    const LevelItem* item = database.GetItem(s.type);
    engine::GameObject* o = item ? item->templ.Instantiate(&gameObject()) : nullptr;
    if (!o) continue;
    o->transform().SetPosition(s.position);
    o->transform().SetLocalEulerAngles(s.rotation);
    o->transform().SetLocalScale(s.scale);
    items_.emplace_back(o);
    // Portals pair in order of appearance: first with second, third with fourth.
    if (s.type == Item::Teleport)
      if (auto* t = o->Get<TeleportBehavior>()) {
        if (waiting) {
          waiting->SetNeighbour(t);
          t->SetNeighbour(waiting);
          waiting->SetPairIndex(pairs);
          t->SetPairIndex(pairs++);
          waiting = nullptr;
        } else {
          waiting = t;
        }
      }
  }
  if (waiting) waiting->SetPairIndex(-1);  // no partner: drawn in grey
  bombData_ = std::move(bombs);
}

// Spawning

void LevelBehavior::InitialSpawn(core::SimpleCallback onSpawned) {
  core::Tween::StopCustomSequence(spawnSequence_);  // a restart never runs two sequences
  spawnSequence_.reset();
  positionsList_.clear();
  PoissonDiscSampler sampler(6, 8, 1);
  uint32_t mask = FieldMask();
  while (auto s = sampler.Next()) {
    Vec2 p{s->x - 3, s->y - 4 + 0.25f};
    if (!engine::PhysicsWorld::Get().OverlapCircleAny(p, 0.3f, mask)) positionsList_.push_back(p);
  }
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
  return SpawnBubble(spawn, data, GetRandomPosition(), false, {0, 0});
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

Vec3 LevelBehavior::GetRandomPosition() {
  if (positionsList_.empty()) return {0, 0, 0};
  uint32_t mask = FieldMask();
  Vec2 p = positionsList_[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(positionsList_.size())))];
  for (int i = 0; i < 15; ++i) {
    if (!engine::PhysicsWorld::Get().OverlapCircleAny(p, 0.2f, mask)) return {p.x, p.y, 0};
    p = positionsList_[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(positionsList_.size())))];
  }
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

// Pairs and mobility

bool LevelBehavior::PairAvailable() const {
  const std::vector<BubbleBehavior*> list = GetBubbles();
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j)
      if (list[i]->Compare(list[j]) && (!list[i]->SpecialEffect() || !list[j]->SpecialEffect()))
        return true;
  return false;
}

bool LevelBehavior::IsBranchCompleted(Branch branch) const {
  for (RequirementBehavior* r : GetRequirements())
    if (r->Requirement().branch == branch) return r->IsSetCompleted();
  return true;
}

bool LevelBehavior::IsActiveBubbleExists() const {
  const std::vector<BubbleBehavior*> list = GetBubbles();
  if (list.empty()) return true;
  return std::any_of(list.begin(), list.end(), [](BubbleBehavior* b) { return !b->IsMerging() && b->IsActive(); });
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

std::optional<BubblesPair> LevelBehavior::GetPair(Branch branch, int stageIndex, bool spawnNew) {
  // A bubble already claimed by a merge is not free to pair.
  auto fits = [&](BubbleBehavior* b) {
    return b->Data().branch == branch && b->Data().stageId == stageIndex && !b->SpecialEffect() && !b->IsMerging();
  };
  const std::vector<BubbleBehavior*> list = GetBubbles();
  size_t first = list.size();
  for (size_t i = 0; i + 1 < list.size(); ++i)
    if (fits(list[i])) {
      first = i;
      break;
    }
  if (first == list.size()) return std::nullopt;
  BubbleBehavior* second = nullptr;
  for (size_t j = first + 1; j < list.size(); ++j)
    if (fits(list[j])) {
      second = list[j];
      break;
    }
  BubbleBehavior* a = list[first];
  if (!second) {
    if (!spawnNew) return std::nullopt;
    BubbleData d;
    if (!LevelController::CreateBubbleData(Requirement(branch, stageIndex, 0), d)) return std::nullopt;
    second = SpawnBubble(d, GetRandomPosition(), true, {0, 0});
    if (!second) return std::nullopt;
  }
  return BubblesPair{a, second};
}

void LevelBehavior::RemoveBubble(BubbleBehavior* bubble) {
  std::erase_if(bubbles_, [bubble](const engine::Handle<BubbleBehavior>& h) { return !h || h == bubble; });
  // A bubble that leaves the field leaves the finger too: the pool may hand it to a new spawn.
  if (bubble && selectedBubble_.Get() == bubble) {
    selectedBubble_.Reset();
    TrajectoryController::EndDrag();
  }
}

bool LevelBehavior::IsMergeInProgress() const {
  const std::vector<BubbleBehavior*> list = GetBubbles();
  return std::any_of(list.begin(), list.end(), [](BubbleBehavior* b) { return b->IsMerging(); });
}

std::vector<BubbleBehavior*> LevelBehavior::GetBubbles() const {
  std::vector<BubbleBehavior*> live;
  live.reserve(bubbles_.size());
  for (const auto& h : bubbles_)
    if (BubbleBehavior* b = h.Get()) live.push_back(b);
  return live;
}

int LevelBehavior::BubbleCount() const {
  return static_cast<int>(std::count_if(bubbles_.begin(), bubbles_.end(), [](const auto& h) { return h.Alive(); }));
}

// Requirements

std::vector<RequirementBehavior*> LevelBehavior::GetRequirements() const {
  std::vector<RequirementBehavior*> live;
  live.reserve(requirements_.size());
  for (const auto& h : requirements_)
    if (RequirementBehavior* r = h.Get()) live.push_back(r);
  return live;
}

void LevelBehavior::InitialiseRequirements(const std::vector<Requirement>& info, const RequirementReceipt& receipt) {
  for (RequirementBehavior* r : GetRequirements()) engine::Destroy(&r->gameObject());
  requirements_.clear();
  ui::UIGame* hud = gameUI_.Get();
  if (hud && hud->requirementsResultImage) hud->requirementsResultImage->sprite = receipt.ResultPreview;
  const LevelDatabase* db = LevelController::Database();
  for (size_t i = 0; i < info.size(); ++i) {
    const EvolutionBranch* fam = db ? db->GetBranch(info[i].branch) : nullptr;
    engine::GameObject* parent = hud && hud->requirementsParent ? &hud->requirementsParent->gameObject() : &gameObject();
    engine::GameObject* o = fam ? fam->requirementUITemplate.Instantiate(parent) : nullptr;
    if (!o) continue;
    o->transform().SetLocalPosition({0, 0, 0});
    o->transform().SetLocalRotation({});
    o->transform().SetLocalScale({1, 1, 1});
    auto* slot = o->Get<RequirementBehavior>();
    if (!slot) continue;
    slot->Init(info[i], static_cast<int>(i));
    requirements_.push_back(slot);
  }
  auto list = GetBubbles();
  for (BubbleBehavior* b : list) CheckRequirements(b);
}

void LevelBehavior::SetRequirements(const std::vector<Requirement>& info) {
  std::vector<RequirementBehavior*> slots = GetRequirements();
  for (size_t i = 0; i < slots.size() && i < info.size(); ++i) slots[i]->Init(info[i], static_cast<int>(i));
  auto list = GetBubbles();
  for (BubbleBehavior* b : list)
    if (b->gameObject().activeInHierarchy()) CheckRequirements(b);
}

void LevelBehavior::CheckRequirements(IRequirementObject* obj) {
  if (!obj) return;
  const BubbleData& d = obj->Data();
  for (RequirementBehavior* slot : GetRequirements()) {
    if (slot->IsDone() || slot->IsSetCompleted()) continue;
    if (slot->Requirement().branch != d.branch || slot->Requirement().stageId != d.stageId) continue;
    slot->SetDone(true);
    core::AudioController::PlayNamed(&core::AudioClips::requirementMetSound);
    if (highlightedPair_) highlightedPair_->ActivateWithDelay(HighlightedPair::HIGHLIGHT_DELAY);  // a mark shown stays
    int id = slot->ID();
    engine::Handle<LevelBehavior> self(this);
    uint64_t attempt = attempt_;
    ++deliveriesInFlight_;
    obj->OnRequirementMet(slot, [self, id, attempt](bool spawnNewBubble) {
      LevelBehavior* f = self.Get();
      if (!f || f->attempt_ != attempt) return;  // the level was cleared while it flew
      --f->deliveriesInFlight_;
      if (spawnNewBubble) f->RefillAfterDelivery();
      LevelController::OnRequirementDone(id);
      LevelController::UpdateRequirements();
    });
    return;
  }
}

// Input, once per frame

engine::Vec3 LevelBehavior::PointerWorld(float depth) const {
  engine::Camera* cam = engine::Camera::main();
  Vec2 m = InputController::MousePosition();
  if (!cam) return {m.x, m.y, 0};
  return cam->ScreenToWorld({m.x, m.y, depth});
}

void LevelBehavior::Update() {
  if (!LevelController::IsGameplayActive() || ui::UIController::IsPopupOpened()) return;
  HandleInput();
  if (engine::Time::frameCount() % 60 == 0 && !PairAvailable()) StallCheck();
}

void LevelBehavior::HandleInput() {
  const engine::InputAction& click = InputController::ClickAction();
  engine::Camera* cam = engine::Camera::main();
  if (click.WasPressedThisFrame()) {
    if (engine::WidgetInput::PressTakenByUI()) return;  // a page took this touch
    Vec3 p = PointerWorld(cam ? -cam->transform().position().z : 10.f);
    // A bubble released without a launch stays on "BubbleActive"; it must still be pickable.
    uint32_t bubbleLayers = (1u << PhysicsHelper::LAYER_BUBBLE) | (1u << PhysicsHelper::LAYER_BUBBLE_ACTIVE);
    engine::Collider* hit = engine::PhysicsWorld::Get().OverlapPoint({p.x, p.y}, bubbleLayers);
    if (!hit) return;
    engine::GameObject& o = hit->gameObject();
    BubbleBehavior* b = o.HasTag(PhysicsHelper::TAG_BUBBLE) ? o.Get<BubbleBehavior>() : nullptr;
    if (!b || !b->IsActive() || b->IsMerging()) return;
    selectedBubble_ = b;
    OnBubbleSelected.Invoke(b);
    OnTapHappened.Invoke();
    if (!selectedBubble_) return;
    screenPoint_ = cam ? cam->WorldToScreen(b->transform().position()) : b->transform().position();
    TrajectoryController::BeginDrag(b);
    if (b->ColliderRef()) b->ColliderRef()->gameObject().SetLayer(PhysicsHelper::LAYER_BUBBLE_ACTIVE);
    if (highlightedPair_) {
      highlightedPair_->StopDelay();
      highlightedPair_->Disable();
      highlightedPair_->ActivateWithDelay(HighlightedPair::HIGHLIGHT_DELAY);
    }
    return;
  }
  BubbleBehavior* held = selectedBubble_.Get();
  BubbleSpecialEffect* heldEffect = held ? held->SpecialEffect() : nullptr;
  if (held && (held->IsMerging() || !held->gameObject().activeInHierarchy() || (heldEffect && !heldEffect->IsDragAllowed()))) {
    // Claimed by a merge, or frozen, while held: the release launches nothing.
    selectedBubble_.Reset();
    TrajectoryController::EndDrag();
    held = nullptr;
  }
  if (click.WasReleasedThisFrame() && held) {
    Vec3 bp = held->transform().position();
    Vec3 p = PointerWorld(screenPoint_.z);
    p.z = bp.z;
    if ((Vec2{p.x, p.y} - Vec2{bp.x, bp.y}).Length() > 0.25f) {
      ActivateMinDrag();
      held->Launch(p);
      OnBubbleLaunched.Invoke(held);
      if (held->ColliderRef()) held->ColliderRef()->gameObject().SetLayer(PhysicsHelper::LAYER_BUBBLE);
      core::AudioController::PlayNamed(&core::AudioClips::launchBubbleSound);
    }
    TrajectoryController::EndDrag();
    selectedBubble_.Reset();
    return;
  }
  if (click.IsPressed() && held) {
    Vec3 w = PointerWorld(screenPoint_.z);
    Vec3 bp = held->transform().position();
    Vec2 d{bp.x - w.x, bp.y - w.y};
    // The arrows read the force the release would launch with, weakest to strongest.
    TrajectoryController::Drag(bp, {d.x, d.y, 0}, TrajectoryController::ShotValue(LaunchFraction(d.Length())));
    held->SetTargetSquish(w);
  }
}

void LevelBehavior::StallCheck() {
  if (GeneralLevelTarget* t = LevelController::GeneralLevelTargets();
      t && t->TotalDoneRequirements() >= t->TotalRequirementsAmount()) {
    LevelController::UpdateRequirements();  // nothing (left) to deliver: won
    return;
  }
  RestoreMissingMaterial();
  BubbleBehavior* b = SpawnRandomBubble(true, false);
  if (!b) b = SpawnRandomBubble(false, false);
  CheckRequirements(b);
  if (!IsActiveBubbleExists()) LevelController::LevelFail();
}

int LevelBehavior::MissingMaterial(Branch branch) const {
  GeneralLevelTarget* target = LevelController::GeneralLevelTargets();
  Level* level = LevelController::Level();
  if (!target || !level) return 0;
  // Still needed per stage, and the pieces there are per stage (merging only climbs).
  std::vector<int64_t> need, have;
  auto at = [](std::vector<int64_t>& v, int32_t stage) -> int64_t& {
    if (v.size() <= static_cast<size_t>(stage)) v.resize(static_cast<size_t>(stage) + 1, 0);
    return v[static_cast<size_t>(stage)];
  };
  const auto& lines = target->Recipe().Ingridients;
  const auto& done = target->DoneRequirementsAmountsList();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].branch != branch || lines[i].stageId < 0) continue;
    int64_t left = static_cast<int64_t>(lines[i].amount) - (i < done.size() ? done[i] : 0);
    if (left > 0) at(need, lines[i].stageId) += left;
  }
  if (need.empty()) return 0;
  int32_t top = static_cast<int32_t>(need.size()) - 1;
  for (BubbleBehavior* b : GetBubbles())
    if (b->Data().branch == branch && b->Data().stageId >= 0 && b->Data().stageId <= top) ++at(have, b->Data().stageId);
  for (const BubbleSpawnData& q : level->SpawnQueue())
    if (q.branch == branch && q.stageId >= 0 && q.stageId <= top) ++at(have, q.stageId);
  have.resize(need.size(), 0);
  // Serve each stage from what is there or climbed up to it; two leftovers make one of the next.
  int64_t missing = 0, carry = 0;
  for (size_t s = 0; s < need.size(); ++s) {
    int64_t pieces = have[s] + carry;
    if (pieces < need[s]) {
      missing += (need[s] - pieces) << s;
      pieces = 0;
    } else {
      pieces -= need[s];
    }
    carry = pieces / 2;
  }
  return static_cast<int>(std::min<int64_t>(missing, 1 << 20));
}

// A bubble merged past every stage its family still needs is lost to the recipe. Rather than leave
// a level that can no longer be won standing with moves in hand, the shortfall goes back to the
// queue as stage-0 bubbles: the player still has to build it up again with their turns.
void LevelBehavior::RestoreMissingMaterial() {
  Level* level = LevelController::Level();
  if (!level || deliveriesInFlight_ > 0 || IsMergeInProgress()) return;  // counts are settled only then
  bool restored = false;
  std::vector<Branch> families;
  if (GeneralLevelTarget* t = LevelController::GeneralLevelTargets())
    for (const Requirement& r : t->Recipe().Ingridients)
      if (std::find(families.begin(), families.end(), r.branch) == families.end()) families.push_back(r.branch);
  for (Branch branch : families) {
    int missing = MissingMaterial(branch);
    if (missing <= 0) continue;
    BubbleData zero;
    zero.branch = branch;
    zero.stageId = 0;
    for (int i = 0; i < missing; ++i) level->AddBubbleToQueue(zero);
    engine::Log::Info("[Level Behavior]: " + std::to_string(missing) +
                      " bubbles went back to the queue: the field could no longer make the recipe");
    restored = true;
  }
  if (restored)
    for (BubbleBehavior* b : RefillAfterDelivery()) CheckRequirements(b);
}

// Damping

void LevelBehavior::SetDamping(float value, bool onlyGliders) {
  for (BubbleBehavior* b : GetBubbles()) {
    if (!b->RB()) continue;
    if (onlyGliders) {
      if (b->IsMerging()) continue;
      if (BubbleSpecialEffect* e = b->SpecialEffect(); e && !e->IsDragAllowed()) continue;
    }
    b->RB()->SetLinearDamping(value);
  }
}

void LevelBehavior::ActivateMinDrag() {
  const BubblesPhysicsData* data = BubblesPhysicsData::Instance();
  if (!data) return;
  SetDamping(data->BubbleDragMin(), false);
  KillActive(dragCase_);
  engine::Handle<LevelBehavior> self(this);
  dragCase_ = core::Tween::DoFloat(data->BubbleDragMin(), data->BubbleDragMax(), data->DragTransitionDuration(),
                                   [self](float v) {
                                     if (self) self->SetDamping(v, true);
                                   },
                                   data->MinDragDuration());
  if (dragCase_) dragCase_->SetCurveEasing(data->BubbleDragCurve());
}

// Clearing

void LevelBehavior::Clear() {
  if (ComboManager* combos = comboManager_.Get()) combos->Clear();
  // Nothing of this attempt may reach the next: deliveries in flight, refills, the spawn sequence.
  ++attempt_;
  deliveriesInFlight_ = 0;
  core::Tween::StopCustomSequence(spawnSequence_);
  spawnSequence_.reset();
  if (auto* flying = ui::FlyingObjects::Instance()) flying->Clear();
  if (highlightedPair_) {
    highlightedPair_->StopDelay();
    highlightedPair_->Disable();
  }
  auto list = GetBubbles();
  for (BubbleBehavior* b : list) {
    if (b->RB()) b->RB()->SetSimulated(true);
    b->DisableEffect();
    b->transform().SetParent(&gameObject());
    b->gameObject().SetActive(false);
  }
  for (RequirementBehavior* r : GetRequirements()) engine::Destroy(&r->gameObject());
  if (bombPool_) bombPool_->ReturnToPoolEverything(true);
  if (bombPUPool_) bombPUPool_->ReturnToPoolEverything(true);
  bubbles_.clear();
  requirements_.clear();
  for (auto& h : items_) Retire(h.Get());
  items_.clear();
  Retire(levelShape_.Get());
  Retire(levelBackground_.Get());
  levelShape_.Reset();
  levelBackground_.Reset();
  TrajectoryController::EndDrag();
  selectedBubble_.Reset();
}

}  // namespace game
