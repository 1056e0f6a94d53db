#include "game/playfield/LevelBehavior.h"

#include <algorithm>

namespace game {

namespace {
engine::Handle<engine::GameObject> Replace(engine::Handle<engine::GameObject>& current, const ObjectTemplateRef& templ,
                                          engine::GameObject* parent) {
  if (auto* old = current.Get()) engine::Destroy(old);
  current = templ.Instantiate(parent);
  return current;
}
}  // namespace

void LevelBehavior::Init(const ObjectTemplateRef& bubbleTemplate) { bubbleTemplate_ = bubbleTemplate; }

void LevelBehavior::ChangeShape(const ObjectTemplateRef& templ) { Replace(levelShape_, templ, &gameObject()); }
void LevelBehavior::ChangeBackround(const ObjectTemplateRef& templ) { Replace(levelBackground_, templ, &gameObject()); }

void LevelBehavior::SetLevelItems(const std::vector<ItemSave>& levelItems, std::vector<BombData> bombs,
                                  const LevelDatabase& database) {
  for (auto& h : items_)
    if (auto* o = h.Get()) engine::Destroy(o);
  items_.clear();
  for (const ItemSave& s : levelItems) {
    const LevelItem* item = database.GetItem(s.type);
    engine::GameObject* o = item ? item->templ.Instantiate(&gameObject()) : nullptr;
    if (!o) continue;
    o->transform().SetPosition(s.position);
    o->transform().SetLocalEulerAngles(s.rotation);
    o->transform().SetLocalScale(s.scale);
    items_.emplace_back(o);
  }
  bombData_ = std::move(bombs);
}

void LevelBehavior::InitialiseRequirements(const std::vector<Requirement>& info, const RequirementReceipt&) {
  requirementsInfo_ = info;
}

void LevelBehavior::SetRequirements(const std::vector<Requirement>& info) { requirementsInfo_ = info; }

void LevelBehavior::InitialSpawn(core::SimpleCallback onSpawned) {
  if (onSpawned) onSpawned();
}

bool LevelBehavior::IsActiveBubbleExists() const {
  if (bubbles_.empty()) return true;
  return std::any_of(bubbles_.begin(), bubbles_.end(), [](BubbleBehavior* b) { return !b->IsMerging() && b->IsActive(); });
}

void LevelBehavior::OnBubblesMerged(BubbleBehavior*, BubbleBehavior*, engine::Vec3) {}

void LevelBehavior::RemoveBubble(BubbleBehavior* bubble) { std::erase(bubbles_, bubble); }

void LevelBehavior::Clear() {
  bubbles_.clear();
  requirementsInfo_.clear();
  for (auto& h : items_)
    if (auto* o = h.Get()) engine::Destroy(o);
  items_.clear();
  if (auto* o = levelShape_.Get()) engine::Destroy(o);
  if (auto* o = levelBackground_.Get()) engine::Destroy(o);
  levelShape_.Reset();
  levelBackground_.Reset();
}

}  // namespace game
