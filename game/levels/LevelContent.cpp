/*
 * Reads the level database and its level files from JSON into a LevelDatabase, checking each
 * number against the range the game can play. Load parses database.json, fills the families and
 * catalogues, and then reads each listed level, which is checked against them, so that order must
 * stay. Faults go through a Reader into the caller's list, and reading goes on with fallback
 * values so that one run names as many faults as it can. A database with even one new fault is not
 * returned, so the fallbacks for bad values never reach the game through Load.
 */
#include "game/levels/LevelContent.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/util/Content.h"
#include "core/util/Curve.h"
#include "engine/platform/Files.h"
#include "game/art/FieldShapes.h"
#include "game/levels/PortalExits.h"

namespace game {

using nlohmann::json;

namespace {

// Six significant digits hide the noise of a float: 4.7f prints as 4.7 and not as 4.69999980926.
std::string Short(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// The range each number of a level must lie in for the game to play it.
struct Range {
  int64_t min, max;
  std::string Text() const { return std::to_string(min) + " .. " + std::to_string(max); }
};
struct FloatRange {
  double min, max;
  // to_string writes six decimals, so the zeros at the end are cut and then a bare point: 0.050000
  // gives 0.05, and 20.000000 gives 20. The cut stops at the point, so the zeros of 3600 stay.
  std::string Text() const {
    auto t = [](double d) {
      std::string s = std::to_string(d);
      s.erase(s.find_last_not_of('0') + 1);
      if (s.back() == '.') s.pop_back();
      return s;
    };
    return t(min) + " .. " + t(max);
  }
};
namespace limits {
constexpr Range kFieldBubbles{1, 100};  // what the field is refilled to
constexpr Range kTurns{1, 1000};
constexpr Range kCoins{0, 100000};
constexpr Range kStage{0, 20};  // amounts double with each stage: 2^20 is past any recipe's material
constexpr Range kHealth{0, 100};
constexpr Range kMoves{0, 1000};  // the turn a bomb comes in
// Stage-0 bubbles one level may spawn in all: its recipe's amount x 2^stageId, summed over lines.
constexpr int64_t kMaterial = 4096;
// Shared by recipe lines, iced bubbles and crates. A recipe line of 4096 at stage 0 just fits
// kMaterial, while the same amount at stage 1 counts as 8192 and is refused by the sum in
// ReadLevel.
constexpr Range kAmount{0, kMaterial};
constexpr size_t kLines = 32, kBombs = 100, kItems = 100, kLevels = 10000, kCatalogue = 256;
constexpr FloatRange kPosition{-100, 100};
constexpr FloatRange kRotation{-3600, 3600};  // degrees
constexpr FloatRange kScale{0.05, 20};
// The playfield with its walls: an item placed beyond them would act on nothing, a cage fly off.
constexpr float kFieldHalfWidth = 3.6f, kFieldHalfHeight = 4.6f;
}  // namespace limits

// Reads one file, collecting faults instead of stopping at the first.
class Reader {
 public:
  // The fault list is held by reference, so it must outlive the Reader; several Readers can append
  // to the same one.
  Reader(std::string file, std::vector<std::string>& faults) : file_(std::move(file)), faults_(faults) {}

  // count_ covers this Reader alone, unlike the size of the shared list. ReadLevel compares it
  // before and after a recipe line to learn whether that line was faulty.
  void Fault(const std::string& field, const std::string& what) {
    faults_.push_back(file_ + ": field '" + field + "': " + what);
    ++count_;
  }
  int count() const { return count_; }
  const std::string& file() const { return file_; }

  // Null stands for a missing key and for a parent that is no object; `required` decides whether
  // that is also a fault. Callers need only test for null, since what had to be reported has been.
  // The pointer goes into `o`, so the parsed document must stay alive while it is used.
  const json* Member(const json& o, const std::string& at, const char* key, bool required) {
    if (!o.is_object()) {
      if (required) Fault(at.empty() ? key : at, "an object is expected");
      return nullptr;
    }
    auto it = o.find(key);
    if (it == o.end()) {
      if (required) Fault(Join(at, key), "is missing");
      return nullptr;
    }
    return &*it;
  }

  // A bad or out-of-range value is reported and replaced by the fallback, not clamped, and the
  // fallback itself is not checked against the range. That lets callers pass one outside it, such
  // as 0 for turnsLimit or -1 for the star thresholds.
  int Int(const json& o, const std::string& at, const char* key, int fallback, bool required, Range range) {
    const json* v = Member(o, at, key, required);
    if (!v) return fallback;
    if (!v->is_number_integer()) {
      Fault(Join(at, key), "a whole number is expected");
      return fallback;
    }
    // Whole numbers above INT64_MAX are held as unsigned, and reading them as int64_t would turn
    // them negative. They are pinned to INT64_MAX, which fails the range, and the message prints
    // the number as the file has it.
    bool huge = v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX);
    int64_t n = huge ? INT64_MAX : v->get<int64_t>();
    if (n < range.min || n > range.max) {
      Fault(Join(at, key), (huge ? v->dump() : std::to_string(n)) + " is out of range (" + range.Text() + ")");
      return fallback;
    }
    return static_cast<int>(n);
  }

  float Float(const json& v, const std::string& field, float fallback, FloatRange range) {
    if (!v.is_number()) {
      Fault(field, "a number is expected");
      return fallback;
    }
    double d = v.get<double>();
    // Written as a negated "inside" test so that a NaN, for which both comparisons are false, is
    // refused too.
    if (!(d >= range.min && d <= range.max)) {
      Fault(field, v.dump() + " is out of range (" + range.Text() + ")");
      return fallback;
    }
    return static_cast<float>(d);
  }

  bool Bool(const json& o, const std::string& at, const char* key, bool fallback) {
    const json* v = Member(o, at, key, false);
    if (!v) return fallback;
    if (!v->is_boolean()) {
      Fault(Join(at, key), "true or false is expected");
      return fallback;
    }
    return v->get<bool>();
  }

  std::string String(const json& o, const std::string& at, const char* key, bool required) {
    const json* v = Member(o, at, key, required);
    if (!v) return "";
    if (!v->is_string()) {
      Fault(Join(at, key), "a text is expected");
      return "";
    }
    return v->get<std::string>();
  }

  // The enum's values must run from 0 to count - 1 without gaps, since the number in the file is
  // cast straight to E. With a count of 5, a 4 passes and a 5 is a fault.
  template <class E>
  E Enum(const json& o, const std::string& at, const char* key, int count, const char* typeName, E fallback, bool required) {
    const json* v = Member(o, at, key, required);
    if (!v) return fallback;
    if (!v->is_number_integer()) {
      Fault(Join(at, key), std::string("a ") + typeName + " number is expected");
      return fallback;
    }
    int64_t n = v->get<int64_t>();
    if (n < 0 || n >= count) {
      Fault(Join(at, key), std::to_string(n) + " is not a " + typeName + " (0.." + std::to_string(count - 1) + ")");
      return fallback;
    }
    return static_cast<E>(n);
  }

  // A wrong shape drops the whole vector to the fallback, but an out-of-range part falls back
  // alone: a scale of [2, 0, 2] reports scale[1] and gives (2, 1, 2) with a fallback of ones.
  engine::Vec3 Vector(const json& o, const std::string& at, const char* key, engine::Vec3 fallback, FloatRange range) {
    const json* v = Member(o, at, key, false);
    if (!v) return fallback;
    if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() || !(*v)[2].is_number()) {
      Fault(Join(at, key), "three numbers [x, y, z] are expected");
      return fallback;
    }
    const std::string f = Join(at, key);
    return {Float((*v)[0], Index(f, 0), fallback.x, range), Float((*v)[1], Index(f, 1), fallback.y, range),
            Float((*v)[2], Index(f, 2), fallback.z, range)};
  }

  // A list of at most `most` entries.
  const json* List(const json& o, const std::string& at, const char* key, bool required, size_t most) {
    // The other overload has already reported a missing key or a value that is no list; a list
    // that is too long comes back as null, so none of its entries are read.
    const json* v = List(o, at, key, required);
    if (v && v->size() > most) {
      Fault(Join(at, key), std::to_string(v->size()) + " entries, more than the " + std::to_string(most) + " allowed");
      return nullptr;
    }
    return v;
  }

  const json* List(const json& o, const std::string& at, const char* key, bool required) {
    const json* v = Member(o, at, key, required);
    if (v && !v->is_array()) {
      Fault(Join(at, key), "a list is expected");
      return nullptr;
    }
    return v;
  }

  // Join and Index build the path that a fault names, such as
  // requirements.recipe.Ingridients[2].stageId; an empty `at` is the root of the file.
  static std::string Join(const std::string& at, const std::string& key) { return at.empty() ? key : at + "." + key; }
  static std::string Index(const std::string& at, size_t i) { return at + "[" + std::to_string(i) + "]"; }

 private:
  std::string file_;
  std::vector<std::string>& faults_;
  int count_ = 0;
};

std::optional<json> ParseFile(const std::string& path, const std::string& root, std::vector<std::string>& faults) {
  try {
    // `root` is passed on as the directory the file is read within, and kLevelBytes as its size
    // limit. A ContentError becomes an entry in the fault list, so one unreadable level does not
    // stop the others; other exceptions go through to the caller.
    return core::Content::ParseJson(path, core::Content::ReadText(path, core::Content::kLevelBytes, root));
  } catch (const core::ContentError& e) {
    faults.push_back(e.what());
    return std::nullopt;
  }
}

void ReadFamilies(Reader& r, const json& root, LevelDatabase& db) {
  const json* list = r.List(root, "", "families", true, static_cast<size_t>(kBranchCount));
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    std::string at = Reader::Index("families", i);
    const json& f = (*list)[i];
    if (!f.is_object()) {
      r.Fault(at, "an object is expected");
      continue;
    }
    EvolutionBranch b;
    b.branch = r.Enum<Branch>(f, at, "branch", kBranchCount, "Branch", Branch::Bat, true);
    // Asked before this family is added below, so a hit is an earlier entry and not the family
    // itself.
    if (db.GetBranch(b.branch)) r.Fault(Reader::Join(at, "branch"), std::string(BranchName(b.branch)) + " is listed twice");
    if (const json* c = r.Member(f, at, "backgroundColor", true)) {
      // ColorFromJson throws on a bad colour; catching it here turns that into one more fault, and
      // the rest of the family is still read.
      try {
        b.backgroundColor = core::ColorFromJson(*c, Reader::Join(at, "backgroundColor"));
      } catch (const core::ContentError& e) {
        r.Fault(Reader::Join(at, "backgroundColor"), e.what());
      }
    }
    b.requirementUITemplate.name = r.String(f, at, "requirementUITemplate", true);
    if (const json* stages = r.List(f, at, "stages", true)) {
      if (stages->empty()) r.Fault(Reader::Join(at, "stages"), "a family needs at least one stage");
      // Stage ids run 0 .. 20, so a family may hold 21 stages. ReadLevel shifts by the stage id,
      // which this limit and kStage keep small.
      if (stages->size() > static_cast<size_t>(limits::kStage.max + 1))
        r.Fault(Reader::Join(at, "stages"), std::to_string(stages->size()) + " stages, more than the " +
                                                std::to_string(limits::kStage.max + 1) + " allowed");
      for (size_t s = 0; s < stages->size(); ++s) {
        const json& st = (*stages)[s];
        if (!st.is_string()) {
          r.Fault(Reader::Index(Reader::Join(at, "stages"), s), "an icon name is expected");
          continue;
        }
        // Just the icon's name is stored; the second member stays null here.
        b.stages.push_back({st.get<std::string>(), nullptr});
      }
    }
    db.branches.push_back(std::move(b));
  }
}

// One reader for shapes, backgrounds and items: an Entry needs a `type` of the enum E and a
// `templ` with a name. E cannot be deduced from the arguments, so callers name both types.
template <class Entry, class E>
void ReadCatalogue(Reader& r, const json& root, const char* key, int count, const char* typeName, std::vector<Entry>& out) {
  const json* list = r.List(root, "", key, true, limits::kCatalogue);
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    std::string at = Reader::Index(key, i);
    const json& e = (*list)[i];
    Entry entry;
    entry.type = r.Enum<E>(e, at, "type", count, typeName, E{}, true);
    entry.templ.name = r.String(e, at, "template", true);
    // Compared before the entry is appended, so it cannot match itself. A third entry of the same
    // type is reported once for each earlier one.
    for (auto& prev : out)
      if (prev.type == entry.type) r.Fault(Reader::Join(at, "type"), std::string(typeName) + " listed twice");
    out.push_back(std::move(entry));
  }
}

// Fills one level and checks it against `db`, whose families, shapes, backgrounds and items must
// already be read. The result is never null, even for a document that is no object, so the fault
// list alone tells whether the level can be used.
std::shared_ptr<Level> ReadLevel(Reader& r, const json& o, const LevelDatabase& db) {
  auto level = std::make_shared<Level>();
  if (!o.is_object()) {
    r.Fault("", "a level object is expected");
    return level;
  }
  level->note = r.String(o, "", "note", false);
  level->bubblesOnTheFieldAmount = r.Int(o, "", "bubblesOnTheFieldAmount", 0, true, limits::kFieldBubbles);
  level->turnsLimit = r.Int(o, "", "turnsLimit", 0, true, limits::kTurns);
  level->coinsReward = r.Int(o, "", "coinsReward", 20, false, limits::kCoins);
  // The block may be left out, but once it is there both numbers are required.
  if (const json* stars = r.Member(o, "", "starsTurnsLeft", false)) {
    level->twoStarsTurnsLeft = r.Int(*stars, "starsTurnsLeft", "two", -1, true, limits::kTurns);
    level->threeStarsTurnsLeft = r.Int(*stars, "starsTurnsLeft", "three", -1, true, limits::kTurns);
    // Compared only when both numbers were read, as a refused one is -1 and has its own fault.
    // With a turnsLimit of 20, two = 5 and three = 10 pass; three = 20 does not, because it must
    // stay below the limit.
    if (level->twoStarsTurnsLeft > 0 && level->threeStarsTurnsLeft > 0 &&
        (level->twoStarsTurnsLeft >= level->threeStarsTurnsLeft || level->threeStarsTurnsLeft >= level->turnsLimit))
      r.Fault("starsTurnsLeft", "needs 0 < two < three < turnsLimit (" + std::to_string(level->turnsLimit) + ")");
  }
  level->canBeUsedInRandomizer = r.Bool(o, "", "canBeUsedInRandomizer", true);
  level->levelShapeType = r.Enum<LevelShapeType>(o, "", "levelShapeType", kLevelShapeTypeCount, "LevelShapeType",
                                                 LevelShapeType::Base, false);
  // Checked even when the key is absent: the level then takes Base, so the database has to list
  // that shape. The backdrop below follows the same rule with BlueBack.
  if (!db.GetShape(level->levelShapeType))
    r.Fault("levelShapeType", "the database has no shape " + std::to_string(static_cast<int>(level->levelShapeType)));
  level->levelBackType = r.Enum<LevelBackgroundType>(o, "", "levelBackType", kLevelBackgroundTypeCount,
                                                     "LevelBackgroundType", LevelBackgroundType::BlueBack, false);
  if (!db.GetBackground(level->levelBackType))
    r.Fault("levelBackType", "the database has no backdrop " + std::to_string(static_cast<int>(level->levelBackType)));

  GeneralLevelTarget& t = level->requirements;
  if (const json* req = r.Member(o, "", "requirements", true)) {
    const std::string at = "requirements";
    t.iceBubblesPerLevel = r.Int(*req, at, "iceBubblesPerLevel", 0, false, limits::kAmount);
    t.iceBubblesHealth = r.Int(*req, at, "iceBubblesHealth", 0, false, limits::kHealth);
    t.boxesPerLevel = r.Int(*req, at, "boxesPerLevel", 0, false, limits::kAmount);
    t.boxesHealth = r.Int(*req, at, "boxesHealth", 0, false, limits::kHealth);
    // Health defaults to 0, so a level that asks for iced bubbles must also state their health;
    // without iced bubbles the 0 is accepted. Crates work the same way.
    if (t.iceBubblesPerLevel > 0 && t.iceBubblesHealth <= 0) r.Fault(at + ".iceBubblesHealth", "iced bubbles need a health above 0");
    if (t.boxesPerLevel > 0 && t.boxesHealth <= 0) r.Fault(at + ".boxesHealth", "crated bubbles need a health above 0");
    if (const json* bombs = r.List(*req, at, "bombsData", false, limits::kBombs))
      for (size_t i = 0; i < bombs->size(); ++i)
        t.bombsData.push_back({r.Int((*bombs)[i], Reader::Index(at + ".bombsData", i), "movesToSpawn", 0, true, limits::kMoves)});
    if (const json* recipe = r.Member(*req, at, "recipe", true)) {
      const std::string rat = at + ".recipe";
      t.recipe.resultPreviewName = r.String(*recipe, rat, "ResultPreview", false);
      const json* lines = r.List(*recipe, rat, "Ingridients", true, limits::kLines);
      if (lines && lines->empty()) r.Fault(rat + ".Ingridients", "a recipe needs at least one line");
      int64_t material = 0;
      bool lineFault = false;
      if (lines)
        for (size_t i = 0; i < lines->size(); ++i) {
          std::string lat = Reader::Index(rat + ".Ingridients", i);
          const json& l = (*lines)[i];
          Requirement q;
          // The fault count from before the line is kept to see whether any of the checks below
          // failed.
          int before = r.count();
          q.branch = r.Enum<Branch>(l, lat, "branch", kBranchCount, "Branch", Branch::Bat, true);
          q.stageId = r.Int(l, lat, "stageId", 0, true, limits::kStage);
          q.amount = r.Int(l, lat, "amount", 0, true, limits::kAmount);
          const EvolutionBranch* fam = db.GetBranch(q.branch);
          if (!fam) r.Fault(lat + ".branch", std::string("the database has no family ") + BranchName(q.branch));
          else if (q.stageId >= static_cast<int>(fam->stages.size()))
            r.Fault(lat + ".stageId", "stage " + std::to_string(q.stageId) + " is past the last stage (" +
                                          std::to_string(fam->stages.size() - 1) + ") of " + BranchName(q.branch));
          lineFault = lineFault || r.count() > before;
          // Each stage doubles the stage-0 bubbles needed: 3 bubbles at stage 2 cost 3 << 2 = 12.
          // The sum is 64 bits wide because a single line can reach 4096 << 20, which is 2^32,
          // more than an int holds.
          material += static_cast<int64_t>(q.amount) << q.stageId;
          t.recipe.Ingridients.push_back(q);
        }
      // A refused amount or stage counts as 0 in the sum, so the total is judged only when all
      // lines were read cleanly. Otherwise one bad amount could also bring a false "asks for
      // nothing".
      if (lines && !lines->empty() && !lineFault) {
        if (material == 0)
          r.Fault(rat + ".Ingridients", "the recipe asks for nothing: every amount is 0");
        else if (material > limits::kMaterial)
          r.Fault(rat + ".Ingridients", "the recipe needs " + std::to_string(material) +
                                            " stage-0 bubbles (amount x 2^stageId), more than the " +
                                            std::to_string(limits::kMaterial) + " a level may spawn");
      }
    }
  }
  if (const json* items = r.List(o, "", "items", false, limits::kItems))
    for (size_t i = 0; i < items->size(); ++i) {
      std::string at = Reader::Index("items", i);
      const json& it = (*items)[i];
      ItemSave s;
      s.type = r.Enum<Item>(it, at, "type", kItemCount, "Item", Item::BounceZone, true);
      if (!db.GetItem(s.type)) r.Fault(at + ".type", std::string("the item catalogue has no ") + ItemName(s.type));
      s.position = r.Vector(it, at, "position", {}, limits::kPosition);
      // Much tighter than kPosition, which Vector has applied already: x = 5 passes there and is
      // refused here. The message spells out 3.6 and 4.6, so it has to change together with the
      // two constants.
      if (std::abs(s.position.x) > limits::kFieldHalfWidth || std::abs(s.position.y) > limits::kFieldHalfHeight)
        r.Fault(at + ".position", "(" + Short(s.position.x) + ", " + Short(s.position.y) +
                                      ") lies outside the playfield (|x| <= 3.6, |y| <= 4.6)");
      s.rotation = r.Vector(it, at, "rotation", {}, limits::kRotation);
      s.scale = r.Vector(it, at, "scale", {1, 1, 1}, limits::kScale);
      level->items.push_back(s);
      // Needs the shape read above, because the outline comes from that shape's template name. A
      // portal is reported when WallAheadOfExit finds a wall in front of its exit, given its
      // position, its z rotation, the radius of a grown bubble and the pass distance. An unlisted
      // shape skips the test, having been reported already.
      if (s.type == Item::Teleport)
        if (const LevelShape* shape = db.GetShape(level->levelShapeType))
          if (auto wall = WallAheadOfExit(FieldShapes::Outline(shape->templ.name), s.position.xy(), s.rotation.z,
                                          kGrownBubbleRadius, kPortalPassDistance))
            r.Fault(at, "the portal's exit faces " + wall->wall + " of the " + shape->templ.name + " field " +
                            Short(wall->distance) + " ahead; a bubble thrown out passes through everything for " +
                            Short(kPortalPassDistance) + ", so it needs that much room");
    }
  return level;
}

}  // namespace

std::shared_ptr<LevelDatabase> LevelContent::Load(const std::string& dir, std::vector<std::string>& faults,
                                                  const std::string& contentRoot) {
  // The caller's list may already hold faults, so success is judged by whether it grew during this
  // call, not by whether it is empty.
  size_t before = faults.size();
  // Without a content root, files are read within `dir` itself.
  const std::string& inside = contentRoot.empty() ? dir : contentRoot;
  std::string dbPath = dir + "/database.json";
  auto root = ParseFile(dbPath, inside, faults);
  if (!root) return nullptr;
  auto db = std::make_shared<LevelDatabase>();
  Reader r(dbPath, faults);
  if (!root->is_object()) {
    r.Fault("", "an object is expected");
    return nullptr;
  }
  db->infiniteLevels = r.Bool(*root, "", "infiniteLevels", false);
  ReadFamilies(r, *root, *db);
  ReadCatalogue<LevelShape, LevelShapeType>(r, *root, "shapes", kLevelShapeTypeCount, "LevelShapeType", db->levelShapes);
  ReadCatalogue<LevelBackground, LevelBackgroundType>(r, *root, "backgrounds", kLevelBackgroundTypeCount,
                                                      "LevelBackgroundType", db->levelBackgrounds);
  ReadCatalogue<LevelItem, Item>(r, *root, "items", kItemCount, "Item", db->items);
  const json* levels = r.List(*root, "", "levels", true, limits::kLevels);
  if (levels && levels->empty()) r.Fault("levels", "the database lists no level");
  if (levels)
    for (size_t i = 0; i < levels->size(); ++i) {
      const json& name = (*levels)[i];
      if (!name.is_string()) {
        r.Fault(Reader::Index("levels", i), "a level file name is expected");
        continue;
      }
      std::string file = name.get<std::string>();
      // Refuses a leading slash and two dots in a row anywhere, so even a..b.json is turned down,
      // while a name in a subdirectory such as pack/01.json passes.
      if (file.find("..") != std::string::npos || file.find('/') == 0) {
        r.Fault(Reader::Index("levels", i), "'" + file + "' must be a file inside the levels directory");
        continue;
      }
      std::string path = dir + "/" + file;
      auto lj = ParseFile(path, inside, faults);
      // ParseFile has recorded why it failed, so the loop moves on to the next level.
      if (!lj) continue;
      db->levels.push_back(ReadLevel(*lj, path, *db, faults));
    }
  // One drawable level is enough. The flag defaults to true when a level file omits it, so this
  // fault needs the levels that were read to switch it off.
  bool drawable = false;
  for (auto& l : db->levels) drawable = drawable || l->canBeUsedInRandomizer;
  if (!db->levels.empty() && !drawable)
    r.Fault("levels", "no level has canBeUsedInRandomizer set, so nothing can be drawn past the last level");
  // The one gate for all the checks above: any fault added since the start discards the whole
  // database, including the levels that read well.
  if (faults.size() > before) return nullptr;
  return db;
}

// Checks a single parsed level against a database already loaded; `file` serves only to name the
// source in faults. The level comes back even when faults were added, so a caller must compare the
// list's size before and after.
std::shared_ptr<Level> LevelContent::ReadLevel(const json& level, const std::string& file, const LevelDatabase& db,
                                               std::vector<std::string>& faults) {
  Reader r(file, faults);
  // The qualifier is needed: inside this class a plain ReadLevel finds the member and not the free
  // function above.
  return game::ReadLevel(r, level, db);
}

// The levels directory is where names are looked up, while the whole content directory is the root
// that files are read within.
std::shared_ptr<LevelDatabase> LevelContent::LoadGame(std::vector<std::string>& faults) {
  return Load(core::Content::Path("levels"), faults, core::Content::Directory());
}

}  // namespace game
