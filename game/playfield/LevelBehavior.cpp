// Set-up, the field's lists and pairs, damping, and clearing; spawning, the recipe and the player's
// touches are in LevelSpawning.cpp, LevelRecipe.cpp and LevelInput.cpp.
#include "game/playfield/LevelBehavior.h"

#include <algorithm>

#include "core/tween/Tween.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/bubbles/BubbleGraphicsBehavior.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/combos/ComboManager.h"
#include "game/controls/TrajectoryController.h"
#include "game/flow/LevelController.h"
#include "game/obstacles/BubbleSpecialEffect.h"
#include "game/obstacles/TeleportBehavior.h"
#include "game/playfield/RequirementBehavior.h"
#include "game/flow/GameController.h"
#include "game/flow/Screens.h"

namespace game {

using core::TweenExtensions::KillActive;
using engine::Vec2;
using engine::Vec3;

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
  // An earlier manager that is still alive is kept, so a repeated Init neither adds a second
  // ComboManager nor initialises the first one again.
  if (const ComboDatabase* combos = LevelController::Combos(); combos && !comboManager_.Get()) {
    auto* manager = gameObject().Add<ComboManager>();
    manager->Init(combos);
    comboManager_ = manager;
  }
}

ComboManager* LevelBehavior::GetComboManager() const { return comboManager_.Get(); }

void LevelBehavior::OnDestroy() {
  // The pools have different types, so they go through their common base; one whose template was
  // absent in Init is null and is skipped.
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
  // The old object is retired before its successor is made, so the two are never active together.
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
    // An unknown type or a failed instantiation drops just this entry. A portal dropped here takes
    // no part in the pairing, so the next one to appear moves up into its place.
    if (!o) continue;
    o->transform().SetPosition(s.position);
    o->transform().SetLocalEulerAngles(s.rotation);
    o->transform().SetLocalScale(s.scale);
    items_.emplace_back(o);
    // Portals pair in order of appearance: first with second, third with fourth.
    if (s.type == Item::Teleport)
      if (auto* t = o->Get<TeleportBehavior>()) {
        // With portals A, B and C, A waits, B joins it and both get index 0, then C waits and is
        // left over after the loop. The index grows only once both ends have it.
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

// Pairs and mobility

bool LevelBehavior::PairAvailable() const {
  // Tests each unordered pair once. Two matching bubbles count when at least one is free of a
  // special effect; if both carry one, they do not.
  const std::vector<BubbleBehavior*> list = GetBubbles();
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j)
      if (list[i]->Compare(list[j]) && (!list[i]->SpecialEffect() || !list[j]->SpecialEffect()))
        return true;
  return false;
}

bool LevelBehavior::IsBranchCompleted(Branch branch) const {
  // The first live slot of the branch decides for the whole branch. A branch without a slot counts
  // as completed, so SpawnRandomBubble does not pick its bubbles as a model when it must produce a
  // match.
  for (RequirementBehavior* r : GetRequirements())
    if (r->Requirement().branch == branch) return r->IsSetCompleted();
  return true;
}

bool LevelBehavior::IsActiveBubbleExists(const BubbleBehavior* besides) const {
  const std::vector<BubbleBehavior*> list = GetBubbles();
  // An empty field answers true, so StallCheck does not fail the level merely because no bubble is
  // there. A field holding only `besides` gets past this line and answers false.
  if (list.empty()) return true;
  return std::any_of(list.begin(), list.end(),
                     [besides](BubbleBehavior* b) { return b != besides && !b->IsMerging() && b->IsActive(); });
}

std::optional<BubblesPair> LevelBehavior::GetPair(Branch branch, int stageIndex, bool spawnNew) {
  // A bubble already claimed by a merge is not free to pair.
  auto fits = [&](BubbleBehavior* b) {
    return b->Data().branch == branch && b->Data().stageId == stageIndex && !b->SpecialEffect() && !b->IsMerging() &&
           !b->IsSwapping();
  };
  const std::vector<BubbleBehavior*> list = GetBubbles();
  size_t first = list.size();
  for (size_t i = 0; i + 1 < list.size(); ++i)
    if (fits(list[i])) {
      first = i;
      break;
    }
  if (first == list.size()) return std::nullopt;
  // The search starts behind `first`, since every bubble before it has already failed the same
  // test.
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
    // This SpawnBubble overload applies no ice or crate, so the new partner starts without an
    // effect from the spawn data. It also appends to bubbles_, which is harmless here because
    // `list` is a separate copy.
    second = SpawnBubble(d, GetRandomPosition(), true, {0, 0});
    if (!second) return std::nullopt;
  }
  return BubblesPair{a, second};
}

void LevelBehavior::RemoveBubble(BubbleBehavior* bubble) {
  // Handles whose bubble has died are swept out in the same pass, so the list does not gather dead
  // entries.
  std::erase_if(bubbles_, [bubble](const engine::Handle<BubbleBehavior>& h) { return !h || h == bubble; });
  // A bubble that leaves the field leaves the finger too: the pool may hand it to a new spawn.
  if (bubble && selectedBubble_.Get() == bubble) {
    selectedBubble_.Reset();
    TrajectoryController::EndDrag();
  }
  // And the hint: a merged or popped bubble's mark stayed where it went, on an empty spot.
  if (highlightedPair_) highlightedPair_->Forget(bubble);
}

bool LevelBehavior::IsMergeInProgress() const {
  const std::vector<BubbleBehavior*> list = GetBubbles();
  return std::any_of(list.begin(), list.end(), [](BubbleBehavior* b) { return b->IsMerging(); });
}

std::vector<BubbleBehavior*> LevelBehavior::GetBubbles() const {
  // The result is a snapshot: callers may spawn or remove bubbles while walking it without
  // upsetting their loop. It holds raw pointers, so use it at once and do not store it.
  std::vector<BubbleBehavior*> live;
  live.reserve(bubbles_.size());
  for (const auto& h : bubbles_)
    if (BubbleBehavior* b = h.Get()) live.push_back(b);
  return live;
}

int LevelBehavior::BubbleCount() const {
  // Merging bubbles are still counted while they are alive and listed; OnBubblesMerged relies on
  // this when it subtracts one before comparing with the field's target.
  return static_cast<int>(std::count_if(bubbles_.begin(), bubbles_.end(), [](const auto& h) { return h.Alive(); }));
}

// Damping

void LevelBehavior::SetDamping(float value, bool onlyGliders) {
  for (BubbleBehavior* b : GetBubbles()) {
    if (!b->RB()) continue;
    // With onlyGliders set, merging bubbles and those whose effect forbids dragging keep the
    // damping they have; otherwise every bubble with a body gets the value.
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
  // The drop to the minimum reaches all bodies at once, including those the ramp below leaves out.
  // HandleInput calls this just before Launch, so the shot starts under low drag.
  SetDamping(data->BubbleDragMin(), false);
  // A launch during an earlier ramp must end that ramp first, or two tweens would write different
  // damping values to the same bodies.
  KillActive(dragCase_);
  // The tween holds a handle instead of `this`, so a step that runs after the field has gone does
  // nothing.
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
  if (Screens* s = GameController::Screens()) s->ClearFlights();
  if (highlightedPair_) {
    // The pending delay is stopped as well as the visible mark, or the hint could still fire after
    // the field was emptied.
    highlightedPair_->StopDelay();
    highlightedPair_->Disable();
  }
  auto list = GetBubbles();
  for (BubbleBehavior* b : list) {
    // Bubbles are switched off here, not destroyed, so simulation, effect and parent are put back
    // first; a reused bubble would otherwise carry over state from this attempt.
    if (b->RB()) b->RB()->SetSimulated(true);
    b->DisableEffect();
    b->transform().SetParent(&gameObject());
    b->gameObject().SetActive(false);
  }
  // This has to come before requirements_.clear(), because GetRequirements reads that list to find
  // the slots to destroy.
  for (RequirementBehavior* r : GetRequirements()) engine::Destroy(&r->gameObject());
  if (bombPool_) bombPool_->ReturnToPoolEverything(true);
  if (bombPUPool_) bombPUPool_->ReturnToPoolEverything(true);
  bubbles_.clear();
  requirements_.clear();
  for (auto& h : items_) Retire(h.Get());
  items_.clear();
  Retire(levelShape_.Get());
  Retire(levelBackground_.Get());
  // Resetting the handles makes LevelShapeObject and LevelBackgroundObject return null from here
  // on, whenever the retired objects are actually destroyed.
  levelShape_.Reset();
  levelBackground_.Reset();
  TrajectoryController::EndDrag();
  // With no bubble selected, a finger still down from this attempt launches nothing when it is
  // released.
  selectedBubble_.Reset();
}

}  // namespace game
