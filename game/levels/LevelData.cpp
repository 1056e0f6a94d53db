/*
 * Tracks progress towards a level's recipe, runs the queue of bubbles waiting to spawn, works out
 * stars and coins, and looks up database entries. Level::Init fills the queue from the recipe;
 * later calls take entries out, put them back or add new ones. The progress counters are separate
 * from the queue: Level::Init leaves them alone, so PrepareVariables must run once the recipe is
 * set.
 */
#include "game/levels/LevelData.h"

#include <cmath>

#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"

namespace game {

const char* BranchName(Branch b) {
  static const char* names[] = {"Bat", "Bones", "Clover", "Crystal_Blue", "Crystal_Yellow",
                                "Eyeball", "Feather", "Flower_Orange", "Shroom_Purple", "Shroom_Red"};
  int i = static_cast<int>(b);
  return i >= 0 && i < kBranchCount ? names[i] : "Unknown";
}

const char* ItemName(Item t) {
  static const char* names[] = {"BounceZone", "CageBehaviour", "IceZone", "SpikesZone",
                                "Teleport",   "Wind",          "GravityZone", "GravityZoneRound"};
  int i = static_cast<int>(t);
  return i >= 0 && i < kItemCount ? names[i] : "Unknown";
}

// GeneralLevelTarget

void GeneralLevelTarget::PrepareVariables() {
  // Clearing first lets a level be started again; done_ then runs parallel to Ingridients, one
  // counter per index.
  done_.clear();
  total_ = totalDone_ = 0;
  for (auto& r : recipe.Ingridients) {
    total_ += r.amount;
    done_.push_back(0);
  }
}

std::vector<Requirement> GeneralLevelTarget::GetActiveRequirements() const {
  std::vector<Requirement> out;
  for (size_t i = 0; i < recipe.Ingridients.size(); ++i) {
    const Requirement& r = recipe.Ingridients[i];
    int32_t done = i < done_.size() ? done_[i] : 0;
    if (done < r.amount) out.push_back(r);
    else out.emplace_back(r.branch, -1, 0);
  }
  return out;
}

int32_t GeneralLevelTarget::GetRequirementsLeftAmount(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= recipe.Ingridients.size()) return 0;
  int32_t done = static_cast<size_t>(i) < done_.size() ? done_[static_cast<size_t>(i)] : 0;
  return recipe.Ingridients[static_cast<size_t>(i)].amount - done;
}

void GeneralLevelTarget::OnRequirementDone(int i) {
  // Until PrepareVariables has run, done_ is empty and every index is ignored here.
  if (i < 0 || static_cast<size_t>(i) >= done_.size()) return;
  ++done_[static_cast<size_t>(i)];
  ++totalDone_;
}

// ItemSave

size_t ItemSave::Hash() const {
  size_t h = std::hash<int>()(static_cast<int>(type));
  // Order matters in this mix, so swapping two coordinates normally changes the hash.
  auto mix = [&](float f) { h = h * 1000003u ^ std::hash<float>()(f); };
  for (const engine::Vec3& v : {position, rotation, scale}) {
    mix(v.x);
    mix(v.y);
    mix(v.z);
  }
  return h;
}

// Level

int Level::StarsFor(int turnsLeft) const {
  // With a limit of 10 and no content values, two is 13 / 4 = 3 and three is 11 / 2 = 5: 2 turns
  // left earn one star, 3 earn two, 5 earn three.
  int two = twoStarsTurnsLeft >= 0 ? twoStarsTurnsLeft : (turnsLimit + 3) / 4;
  int three = threeStarsTurnsLeft >= 0 ? threeStarsTurnsLeft : (turnsLimit + 1) / 2;
  return 1 + (turnsLeft >= two ? 1 : 0) + (turnsLeft >= three ? 1 : 0);
}

int32_t Level::CoinsReward() const {
  float f = GameController::LevelID() < LevelController::MaxLevelReached() ? 0.3f : 1.f;
  // The cast drops the fraction: a replay of a 25 coin level pays 7, not 7.5.
  return static_cast<int32_t>(static_cast<float>(coinsReward) * f);
}

void Level::Init() {
  spawnQueue.clear();
  for (const Requirement& r : requirements.recipe.Ingridients) {
    if (r.amount <= 0) continue;
    // Two bubbles per stage step: an amount of 3 at stage 2 queues 3 * 4 = 12 entries, all at
    // stage 0.
    int per = static_cast<int>(std::pow(2.0, r.stageId));
    for (int i = 0; i < r.amount * per; ++i) spawnQueue.push_back({r.branch, 0, 0, 0});
  }
  Shuffle(spawnQueue);
  // These pointers reach into spawnQueue, so it must not grow, shrink or be reordered until the
  // effects are dealt out.
  std::vector<BubbleSpawnData*> candidates;
  for (auto& e : spawnQueue)
    if (!e.HasEffect()) candidates.push_back(&e);
  Shuffle(candidates);
  // Both loops share next, so no bubble gets ice and a box together; counts beyond the candidates
  // are dropped.
  size_t next = 0;
  for (int i = 0; i < requirements.iceBubblesPerLevel && next < candidates.size(); ++i)
    candidates[next++]->iceHP = requirements.iceBubblesHealth;
  for (int i = 0; i < requirements.boxesPerLevel && next < candidates.size(); ++i)
    candidates[next++]->boxHP = requirements.boxesHealth;
}

bool Level::GetNextSpawnData(BubbleSpawnData& data) {
  if (spawnQueue.empty()) return false;
  data = spawnQueue.front();
  spawnQueue.erase(spawnQueue.begin());
  return true;
}

void Level::PutBackSpawnData(const BubbleSpawnData& data) { spawnQueue.insert(spawnQueue.begin(), data); }

// Matches on family alone and takes the entry nearest the head, whatever its stage; similar is
// untouched when none is found.
bool Level::TryGetSimilarSpawnData(const BubbleData& data, BubbleSpawnData& similar) {
  for (auto it = spawnQueue.begin(); it != spawnQueue.end(); ++it)
    if (it->branch == data.branch) {
      similar = *it;
      spawnQueue.erase(it);
      return true;
    }
  return false;
}

void Level::AddBubbleToQueue(const BubbleData& data) {
  // Returns a bubble as its stage 0 equivalent, so stage 3 becomes 8 plain entries at random
  // places.
  int count = static_cast<int>(std::pow(2.0, data.stageId));
  for (int i = 0; i < count; ++i) {
    int at = engine::Random::Range(0, static_cast<int>(spawnQueue.size()));
    spawnQueue.insert(spawnQueue.begin() + at, BubbleSpawnData{data.branch, 0, 0, 0});
  }
}

// LevelDatabase

Level* LevelDatabase::GetLevel(int levelId) const {
  int n = AmountOfLevels();
  if (n == 0) return nullptr;
  if (levelId >= 0 && levelId < n) return levels[static_cast<size_t>(levelId)].get();
  bool anyDrawable = false;
  // Without this check the redraw loop below would never end when no level is drawable.
  for (auto& l : levels) anyDrawable = anyDrawable || l->canBeUsedInRandomizer;
  // Content is checked for a drawable level; should one slip through, draw among all.
  for (;;) {
    Level* l = levels[static_cast<size_t>(engine::Random::Range(0, n))].get();
    if (!anyDrawable || l->canBeUsedInRandomizer) return l;
  }
}

const EvolutionBranch* LevelDatabase::GetBranch(Branch b) const {
  for (auto& e : branches)
    if (e.branch == b) return &e;
  return nullptr;
}
const LevelItem* LevelDatabase::GetItem(Item t) const {
  for (auto& e : items)
    if (e.type == t) return &e;
  return nullptr;
}
const LevelShape* LevelDatabase::GetShape(LevelShapeType t) const {
  for (auto& e : levelShapes)
    if (e.type == t) return &e;
  return nullptr;
}
const LevelBackground* LevelDatabase::GetBackground(LevelBackgroundType t) const {
  for (auto& e : levelBackgrounds)
    if (e.type == t) return &e;
  return nullptr;
}

}  // namespace game
