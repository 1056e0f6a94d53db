#pragma once
// The levels as data: families and their stages, recipes, obstacles, placed items, walls,
// backdrops, and the database that lists them all.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace game {

// The level files store these values as numbers. Renumbering or inserting in the middle would
// change the meaning of existing content, so add new families at the end.
enum class Branch : int32_t {
  Bat = 0, Bones = 1, Clover = 2, Crystal_Blue = 3, Crystal_Yellow = 4,
  Eyeball = 5, Feather = 6, Flower_Orange = 7, Shroom_Purple = 8, Shroom_Red = 9,
};
// Must equal the number of values above: it bounds both the reader's check and the table in
// BranchName.
constexpr int kBranchCount = 10;
const char* BranchName(Branch b);

// The two gravity zones are placed like the other items, after the six kinds the levels began with.
enum class Item : int32_t {
  BounceZone = 0, CageBehaviour = 1, IceZone = 2, SpikesZone = 3, Teleport = 4, Wind = 5, GravityZone = 6, GravityZoneRound = 7,
};
constexpr int kItemCount = 8;
const char* ItemName(Item i);

enum class LevelShapeType : int32_t {
  Base = 0, Tutorial = 1, TopTriangles = 2, HourGlass = 3, Banana = 4, Leaf = 5,
  Crystal = 6, Corners = 7, CenterHole = 8, CenterDiamond = 9, Splited = 10, SideTriangle = 11,
};
// The reader accepts shapes 0 to 11 because of this count; raise it together with the enum.
constexpr int kLevelShapeTypeCount = 12;

enum class LevelBackgroundType : int32_t { BlueBack = 0, GreenBack = 1 };
constexpr int kLevelBackgroundTypeCount = 2;

// An object template of the content: built by name once the art and templates are bound.
struct ObjectTemplateRef {
  std::string name;
  std::function<engine::GameObject*(engine::GameObject* parent)> build;
  // Tests whether the template can be built. One that has only its name, as after loading, is
  // false, and Instantiate gives null for it.
  explicit operator bool() const { return static_cast<bool>(build); }
  engine::GameObject* Instantiate(engine::GameObject* parent = nullptr) const { return build ? build(parent) : nullptr; }
};

// Loading sets only the name, so the icon stays null until someone resolves it.
struct EvolutionStage {
  std::string iconName;
  std::shared_ptr<engine::Sprite> icon;
};

struct EvolutionBranch {
  Branch branch = Branch::Bat;
  engine::Color backgroundColor = engine::Color::White();
  ObjectTemplateRef requirementUITemplate;
  // Indexed by stageId, with 0 as the smallest bubble.
  std::vector<EvolutionStage> stages;
};

// What a bubble carries. Two records are the same item when family and stage are equal.
struct BubbleData {
  Branch branch = Branch::Bat;
  int32_t stageId = 0;
  std::shared_ptr<engine::Sprite> icon;
  engine::Color color = engine::Color::Clear();
  bool SameItem(const BubbleData& o) const { return branch == o.branch && stageId == o.stageId; }
  // Icon and colour are left out, so two records can be equal and still look different.
  bool operator==(const BubbleData& o) const { return SameItem(o); }
};

struct Requirement {
  Branch branch = Branch::Bat;
  int32_t stageId = 0;
  int32_t amount = 0;
  Requirement() = default;
  Requirement(Branch b, int32_t s, int32_t a) : branch(b), stageId(s), amount(a) {}
  // Compares the amount too, unlike BubbleData, where family and stage are enough.
  bool operator==(const Requirement&) const = default;
};

struct RequirementReceipt {
  std::string resultPreviewName;
  std::shared_ptr<engine::Sprite> ResultPreview;
  // The order matters: a line's index here is the index that GeneralLevelTarget's methods take and
  // count by.
  std::vector<Requirement> Ingridients;
};

struct BubbleSpawnData {
  Branch branch = Branch::Bat;
  int32_t stageId = 0;
  int32_t iceHP = 0;
  int32_t boxHP = 0;
  // One health above 0 is enough. Level::Init uses this to deal obstacles only to bubbles that
  // have none.
  bool HasEffect() const { return iceHP > 0 || boxHP > 0; }
};

struct BombData {
  int32_t movesToSpawn = 0;
  int32_t MovesToSpawn() const { return movesToSpawn; }
};

// The level's objectives and obstacle counts, with the run-time done counters.
class GeneralLevelTarget {
 public:
  RequirementReceipt recipe;
  int32_t iceBubblesPerLevel = 0, iceBubblesHealth = 0;
  int32_t boxesPerLevel = 0, boxesHealth = 0;
  std::vector<BombData> bombsData;

  const RequirementReceipt& Recipe() const { return recipe; }
  const std::vector<BombData>& BombsData() const { return bombsData; }
  int32_t IceBubblesPerLevel() const { return iceBubblesPerLevel; }
  int32_t IceBubblesHealth() const { return iceBubblesHealth; }
  int32_t BoxesPerLevel() const { return boxesPerLevel; }
  int32_t BoxesHealth() const { return boxesHealth; }

  const std::vector<int32_t>& DoneRequirementsAmountsList() const { return done_; }
  int32_t TotalRequirementsAmount() const { return total_; }
  int32_t TotalDoneRequirements() const { return totalDone_; }

  void Init() { PrepareVariables(); }
  void PrepareVariables();
  std::vector<Requirement> GetActiveRequirements() const;
  int32_t GetRequirementsLeftAmount(int setIndex) const;
  void OnRequirementDone(int index);
  // Takes health first and amount second. A queue that is already built does not change; the
  // numbers take effect at the next Level::Init.
  void SetIceDataDev(int32_t health, int32_t amount) { iceBubblesHealth = health, iceBubblesPerLevel = amount; }
  void SetBoxDataDev(int32_t health, int32_t amount) { boxesHealth = health, boxesPerLevel = amount; }
  // Leaves the counters of the old recipe in place, so Init has to follow before progress is read
  // or added.
  void SetReceipeDev(RequirementReceipt r) { recipe = std::move(r); }

 private:
  // done_[i] counts for recipe.Ingridients[i]. OnRequirementDone raises the entry and totalDone_
  // together, so totalDone_ stays the sum of the list.
  std::vector<int32_t> done_;
  int32_t total_ = 0, totalDone_ = 0;
};

struct ItemSave {
  Item type = Item::BounceZone;
  // Scale starts at 1 on each axis, so an item made without one keeps its template's size.
  engine::Vec3 position, rotation, scale{1, 1, 1};
  ItemSave() = default;
  ItemSave(Item t, engine::Vec3 p, engine::Vec3 r, engine::Vec3 s) : type(t), position(p), rotation(r), scale(s) {}
  Item Type() const { return type; }
  engine::Vec3 Position() const { return position; }
  engine::Vec3 Rotation() const { return rotation; }
  engine::Vec3 Scale() const { return scale; }
  // Compares the vectors with their own ==, and Hash must go on using these same four fields.
  bool operator==(const ItemSave& o) const {
    return type == o.type && position == o.position && rotation == o.rotation && scale == o.scale;
  }
  size_t Hash() const;
};

struct LevelItem {
  Item type = Item::BounceZone;
  ObjectTemplateRef templ;
  Item Type() const { return type; }
  const ObjectTemplateRef& Template() const { return templ; }
};

struct LevelShape {
  LevelShapeType type = LevelShapeType::Base;
  ObjectTemplateRef templ;
  LevelShapeType Type() const { return type; }
  const ObjectTemplateRef& Template() const { return templ; }
};

struct LevelBackground {
  LevelBackgroundType type = LevelBackgroundType::BlueBack;
  ObjectTemplateRef templ;
  LevelBackgroundType Type() const { return type; }
  const ObjectTemplateRef& Template() const { return templ; }
};

class Level {
 public:
  std::string note;
  int32_t bubblesOnTheFieldAmount = 0;
  int32_t turnsLimit = 0;
  int32_t coinsReward = 20;
  // Turns left at the win that earn the second and the third star (a win earns at least one).
  // Content may leave them out: then a quarter and a half of the limit, rounded up.
  int32_t twoStarsTurnsLeft = -1, threeStarsTurnsLeft = -1;
  GeneralLevelTarget requirements;
  bool canBeUsedInRandomizer = true;
  std::vector<ItemSave> items;
  LevelShapeType levelShapeType = LevelShapeType::Base;
  LevelBackgroundType levelBackType = LevelBackgroundType::BlueBack;

  int32_t BubblesOnTheFieldAmount() const { return bubblesOnTheFieldAmount; }
  int32_t TurnsLimit() const { return turnsLimit; }
  int32_t CoinsReward() const;  // 30 % on a replay of a level already completed
  int StarsFor(int turnsLeft) const;  // 1 to 3
  GeneralLevelTarget& Requirements() { return requirements; }
  bool CanBeUsedInRandomizer() const { return canBeUsedInRandomizer; }
  std::vector<BubbleSpawnData>& SpawnQueue() { return spawnQueue; }
  const std::vector<ItemSave>& Items() const { return items; }
  int ItemsAmount() const { return static_cast<int>(items.size()); }

  void Init();
  bool GetNextSpawnData(BubbleSpawnData& data);
  // An entry taken but not spawned goes back to the head of the queue.
  void PutBackSpawnData(const BubbleSpawnData& data);
  bool TryGetSimilarSpawnData(const BubbleData& data, BubbleSpawnData& similarSpawnData);
  void AddBubbleToQueue(const BubbleData& data);

 private:
  // The front is the next bubble to spawn. Entries made by Level start at stage 0, and larger
  // bubbles are represented by several of them.
  std::vector<BubbleSpawnData> spawnQueue;
};

class LevelDatabase {
 public:
  std::vector<std::shared_ptr<Level>> levels;
  std::vector<LevelItem> items;
  std::vector<LevelShape> levelShapes;
  std::vector<LevelBackground> levelBackgrounds;
  std::vector<EvolutionBranch> branches;
  // Whether the map shows buttons past the last level; play past it draws a level either way.
  bool infiniteLevels = false;

  const std::vector<LevelItem>& Items() const { return items; }
  const std::vector<LevelShape>& LevelShapes() const { return levelShapes; }
  const std::vector<LevelBackground>& LevelBackgrounds() const { return levelBackgrounds; }
  int AmountOfLevels() const { return static_cast<int>(levels.size()); }

  // Past the last level a level that may be drawn is drawn; none for an empty database.
  Level* GetLevel(int levelId) const;
  const EvolutionBranch* GetBranch(Branch b) const;
  const LevelItem* GetItem(Item t) const;
  const LevelShape* GetShape(LevelShapeType t) const;
  const LevelBackground* GetBackground(LevelBackgroundType t) const;
};

// The shuffle every list of the game uses, on the engine's random source.
template <class T>
void Shuffle(std::vector<T>& list);

}  // namespace game

#include "engine/platform/Random.h"

// Defined down here because the body needs Random.h, which is included just above. A template's
// body must be visible to each file that uses it, so it cannot move to a .cpp file.
template <class T>
void game::Shuffle(std::vector<T>& list) {
  // Fixes one place per step, from the back. For three entries, place 2 takes one of 0 to 2, then
  // place 1 takes one of 0 to 1. Lists of zero or one entry skip the loop.
  for (int n = static_cast<int>(list.size()); n >= 2; --n) {
    // k may be the place itself, which leaves the entry where it is; without that chance some
    // orders could not come up.
    int k = engine::Random::Range(0, n);
    std::swap(list[static_cast<size_t>(n - 1)], list[static_cast<size_t>(k)]);
  }
}
