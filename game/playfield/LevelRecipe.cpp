// The recipe: its slots, matching bubbles to them, and the material the field still needs.
#include "game/playfield/LevelBehavior.h"

#include <algorithm>

#include "core/audio/AudioController.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/flow/LevelController.h"
#include "game/playfield/RequirementBehavior.h"
#include "game/flow/GameController.h"
#include "game/flow/Screens.h"

namespace game {

using core::TweenExtensions::KillActive;
using engine::Vec2;
using engine::Vec3;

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
  Screens* screens = GameController::Screens();
  if (screens) screens->ShowRecipeResult(receipt.ResultPreview);
  engine::GameObject* row = screens ? screens->RecipeSlotsParent() : nullptr;
  const LevelDatabase* db = LevelController::Database();
  for (size_t i = 0; i < info.size(); ++i) {
    const EvolutionBranch* fam = db ? db->GetBranch(info[i].branch) : nullptr;
    engine::GameObject* parent = row ? row : &gameObject();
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

// A bubble merged past every stage its family still needs, or popped and lost, leaves the recipe
// short. Rather than leave a level that can no longer be won standing with moves in hand, the
// shortfall comes back as stage-0 bubbles: onto the field at once, even a full one, so that pairs of
// other families cannot hold it back in the queue; the player still builds it up with their turns.
void LevelBehavior::RestoreMissingMaterial() {
  Level* level = LevelController::Level();
  if (!level || deliveriesInFlight_ > 0 || IsMergeInProgress()) return;  // counts are settled only then
  std::vector<Branch> families;
  if (GeneralLevelTarget* t = LevelController::GeneralLevelTargets())
    for (const Requirement& r : t->Recipe().Ingridients)
      if (std::find(families.begin(), families.end(), r.branch) == families.end()) families.push_back(r.branch);
  for (Branch branch : families) {
    int missing = MissingMaterial(branch);
    if (missing <= 0) continue;
    BubbleData zero;
    if (!LevelController::CreateBubbleData(Requirement(branch, 0, 0), zero)) continue;
    engine::Log::Info("[Level Behavior]: " + std::to_string(missing) +
                      " bubbles came back: the field could no longer make the recipe");
    // A large shortfall would bury the field: the rest waits in the queue.
    for (int i = 0; i < missing; ++i) {
      if (i < BROUGHT_AT_ONCE) CheckRequirements(SpawnBubble(zero, GetRandomPosition(), false, {0, 0}));
      else level->AddBubbleToQueue(zero);
    }
  }
}

}  // namespace game
