/*
 * Checks the level loader by breaking a good database in one place at a time. The parsed JSON
 * files are kept in memory; each load copies them, changes the copy, writes it to a temporary
 * directory and reads it back through LevelContent::Load. Faults come back as text, and the cases
 * look for the file and field named in it. The portal exit check is also called directly on a
 * field outline, without any files.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "engine/platform/Random.h"
#include "game/art/FieldShapes.h"
#include "game/levels/LevelContent.h"
#include "game/levels/PortalExits.h"
#include "tests/support/TestKit.h"

using namespace game;
using nlohmann::json;

namespace {

// The test database copied to a temporary directory, where each case breaks one thing.
class LevelContentTest : public ::testing::Test {
 protected:
  // Runs before each case, so a case may change files freely and the next one starts from the
  // sources again.
  void SetUp() override {
    for (const char* f : {"database.json", "a.json", "b.json", "c.json"})
      files[f] = json::parse(*engine::ReadFile(testkit::DataPath(std::string("levels/") + f)));
  }
  // All four files are rewritten at each call, so nothing an earlier call broke survives into this
  // one. The caller gets only the faults; a case that wants the database loads dir itself.
  std::vector<std::string> LoadWith(const std::function<void(std::map<std::string, json>&)>& mutate,
                                    const std::string& rawA = "") {
    auto copy = files;
    mutate(copy);
    // The unnamed stream closes at the end of its statement, so the text is written out before
    // Load opens the file. rawA goes last and replaces a.json whole.
    for (auto& [name, j] : copy) std::ofstream(dir.File(name)) << j.dump(2);
    if (!rawA.empty()) std::ofstream(dir.File("a.json")) << rawA;
    std::vector<std::string> faults;
    auto db = LevelContent::Load(dir.path(), faults);
    // Holds in both directions: a null database without a fault fails the case, and so does a
    // database that comes with one.
    EXPECT_EQ(db == nullptr, !faults.empty()) << "refused exactly when there is a fault";
    return faults;
  }
  // A substring match: the expected text may stop before the end of the fault, and further faults
  // beside it do no harm.
  static bool Has(const std::vector<std::string>& faults, const std::string& text) {
    for (auto& f : faults)
      if (f.find(text) != std::string::npos) return true;
    return false;
  }
  testkit::TempDir dir;
  std::map<std::string, json> files;
};

TEST_F(LevelContentTest, TheTestDatabaseLoadsWhole) {
  auto faults = LoadWith([](auto&) {});
  EXPECT_TRUE(faults.empty()) << faults.front();
  std::vector<std::string> f;
  auto db = LevelContent::Load(testkit::DataPath("levels"), f);
  ASSERT_TRUE(db);
  const Level& b = *db->levels[1];
  EXPECT_EQ(b.requirements.BombsData().size(), 1u);
  EXPECT_EQ(b.requirements.BombsData()[0].MovesToSpawn(), 3);
  ASSERT_EQ(b.Items().size(), 2u);
  EXPECT_EQ(b.Items()[1], (ItemSave{Item::Teleport, {1, -2, 0}, {0, 0, 45}, {1.5f, 1.5f, 1}}));
  EXPECT_EQ(db->GetBranch(Branch::Clover)->stages.size(), 4u);
  EXPECT_EQ(db->levels[2]->coinsReward, 20) << "fields left out keep their defaults";
  EXPECT_FALSE(db->infiniteLevels) << "without the flag the map ends at the last level";

  // A change to files itself reaches the directory through the copy LoadWith writes. The files
  // stay there after it returns, so Load can read them again for the database.
  files["database.json"]["infiniteLevels"] = true;
  ASSERT_TRUE(LoadWith([](auto&) {}).empty());
  std::vector<std::string> g;
  auto endless = LevelContent::Load(dir.path(), g);
  ASSERT_TRUE(endless);
  EXPECT_TRUE(endless->infiniteLevels);
}

TEST_F(LevelContentTest, EveryFaultNamesItsFileAndField) {
  struct Case {
    const char* what;
    std::function<void(std::map<std::string, json>&)> mutate;
    std::string expected;
  };
  // Each row breaks a fresh copy, so the rows do not add up and their order does not matter.
  const Case cases[] = {
      {"missing field", [](auto& f) { f["a.json"].erase("turnsLimit"); }, "a.json: field 'turnsLimit': is missing"},
      {"wrong type", [](auto& f) { f["a.json"]["turnsLimit"] = "ten"; }, "a.json: field 'turnsLimit': a whole number is expected"},
      {"unknown enumeration value", [](auto& f) { f["a.json"]["levelShapeType"] = 14; },
       "a.json: field 'levelShapeType': 14 is not a LevelShapeType (0..11)"},
      {"shape not in the database", [](auto& f) { f["a.json"]["levelShapeType"] = 5; },
       "a.json: field 'levelShapeType': the database has no shape 5"},
      {"backdrop not in the database", [](auto& f) { f["c.json"]["levelBackType"] = 1; },
       "c.json: field 'levelBackType': the database has no backdrop 1"},
      {"stage past the last", [](auto& f) { f["a.json"]["requirements"]["recipe"]["Ingridients"][0]["stageId"] = 3; },
       "a.json: field 'requirements.recipe.Ingridients[0].stageId': stage 3 is past the last stage (2) of Bat"},
      {"family not in the database", [](auto& f) { f["c.json"]["requirements"]["recipe"]["Ingridients"][0]["branch"] = 5; },
       "c.json: field 'requirements.recipe.Ingridients[0].branch': the database has no family Eyeball"},
      {"item kind not in the catalogue", [](auto& f) { f["b.json"]["items"][0]["type"] = 3; },
       "b.json: field 'items[0].type': the item catalogue has no SpikesZone"},
      {"item beyond the walls", [](auto& f) { f["b.json"]["items"][1]["position"] = {1, -5, 0}; },
       "b.json: field 'items[1].position': (1, -5) lies outside the playfield (|x| <= 3.6, |y| <= 4.6)"},
      {"nothing to draw past the last level", [](auto& f) {
         // All three have to be off: one level left with the flag on would be enough to draw from.
         for (const char* n : {"a.json", "b.json", "c.json"}) f[n]["canBeUsedInRandomizer"] = false;
       },
       "database.json: field 'levels': no level has canBeUsedInRandomizer set"},
      {"map flag that is not a flag", [](auto& f) { f["database.json"]["infiniteLevels"] = "yes"; },
       "database.json: field 'infiniteLevels': true or false is expected"},
      {"bad colour", [](auto& f) { f["database.json"]["families"][1]["backgroundColor"] = "green"; },
       "database.json: field 'families[1].backgroundColor'"},
      {"missing level file", [](auto& f) { f["database.json"]["levels"].push_back("d.json"); }, "d.json: cannot be read"},
      {"file outside the directory", [](auto& f) { f["database.json"]["levels"][0] = "../a.json"; },
       "database.json: field 'levels[0]': '../a.json' must be a file inside the levels directory"},
      {"a bomb that is not an object", [](auto& f) { f["b.json"]["requirements"]["bombsData"][0] = 5; },
       "b.json: field 'requirements.bombsData[0]': an object is expected"},
      {"ice without strength", [](auto& f) { f["b.json"]["requirements"]["iceBubblesHealth"] = 0; },
       "b.json: field 'requirements.iceBubblesHealth': iced bubbles need a health above 0"},
      {"crates without strength", [](auto& f) { f["b.json"]["requirements"]["boxesHealth"] = -2; },
       "b.json: field 'requirements.boxesHealth'"},
      {"more stage-0 bubbles than an int holds",
       [](auto& f) {
         f["a.json"]["requirements"]["recipe"]["Ingridients"][0]["stageId"] = 2;
         // 1 << 30 is 1073741824, which an int holds, and stage 2 is still legal for Bat; the
         // overflow comes from converting to stage 0. With two bubbles to a merge each costs four,
         // 4294967296 in all.
         f["a.json"]["requirements"]["recipe"]["Ingridients"][0]["amount"] = 1 << 30;
       },
       "a.json: field 'requirements.recipe.Ingridients[0].amount'"},
      {"stars out of order", [](auto& f) { f["a.json"]["starsTurnsLeft"] = {{"two", 3}, {"three", 2}}; },
       "a.json: field 'starsTurnsLeft': needs 0 < two < three < turnsLimit"},
      {"a star threshold missing", [](auto& f) { f["a.json"]["starsTurnsLeft"] = {{"two", 3}}; },
       "a.json: field 'starsTurnsLeft.three': is missing"},
      {"empty recipe", [](auto& f) { f["c.json"]["requirements"]["recipe"]["Ingridients"] = json::array(); },
       "c.json: field 'requirements.recipe.Ingridients': a recipe needs at least one line"},
      // A bubble thrown out of the exit passes through everything for a stretch; a wall within it
      // took the bubble in for good.
      {"portal exit facing the top wall", [](auto& f) { f["b.json"]["items"][1]["position"] = {1, 3.6, 0}; },
       "b.json: field 'items[1]': the portal's exit faces the top wall of the Base field 0."},
      {"portal exit facing a side wall", [](auto& f) {
         // Angles count from up and turn anticlockwise, so 90 looks left. The spot is inside the
         // playfield limits, so the fault comes from the exit and not from the position.
         f["b.json"]["items"][1]["position"] = {-2, 0, 0};
         f["b.json"]["items"][1]["rotation"] = {0, 0, 90};
       },
       "b.json: field 'items[1]': the portal's exit faces the left wall of the Base field 0."},
  };
  for (const Case& c : cases) {
    auto faults = LoadWith(c.mutate);
    EXPECT_TRUE(Has(faults, c.expected)) << c.what << ": got " << (faults.empty() ? "no fault" : faults.front());
  }
}

TEST(PortalExits, AnExitFacingAPieceOfTheShapeNamesThePieceAndAClearRunNothing) {
  const FieldOutline crystal = FieldShapes::Outline("Crystal");  // corner wedges, the first top left
  // 45 looks up and to the left, into the first wedge; 180 looks down, where the run is clear and
  // the result is empty.
  auto wall = WallAheadOfExit(crystal, {-1.2f, 2.f}, 45, kGrownBubbleRadius, kPortalPassDistance);
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->wall, "wall piece 1");
  // Above 0 the exit starts clear of the piece; below the pass distance a bubble thrown out would
  // reach it while still passing through things.
  EXPECT_GT(wall->distance, 0.f);
  EXPECT_LT(wall->distance, kPortalPassDistance);
  EXPECT_FALSE(WallAheadOfExit(crystal, {-1.2f, 2.f}, 180, kGrownBubbleRadius, kPortalPassDistance)) << "down the field";
}

TEST_F(LevelContentTest, AllFaultsAreReportedAtOnceAndBrokenJsonIsNamed) {
  // Two files are broken in one load, so the loader has to go on past the first fault and into the
  // next file.
  auto faults = LoadWith([](auto& f) {
    f["b.json"].erase("turnsLimit");
    f["c.json"]["levelShapeType"] = -1;
  });
  EXPECT_TRUE(Has(faults, "b.json: field 'turnsLimit'"));
  EXPECT_TRUE(Has(faults, "c.json: field 'levelShapeType'"));
  // Raw text is needed here, because dump writes valid JSON.
  faults = LoadWith([](auto&) {}, "{ \"turnsLimit\": ");
  EXPECT_TRUE(Has(faults, "a.json: not valid JSON"));
}

// Any value of any type in any place: the loader answers with faults, never a crash.
TEST_F(LevelContentTest, ScrambledFilesAreRefusedWithFaultsNotCrashes) {
  // Nine values, the count given to Range below, whose upper bound is exclusive; a value added
  // here is drawn only if that bound is raised too.
  const json oddities[] = {json(), json(-7), json(3.5), json("text"), json::array(), json::object(), json(true),
                           json::array({1, "x", nullptr}), json(1e12)};
  // The fixed seed gives the same scrambles on each run, so a failure can be repeated.
  engine::Random::Seed(77);
  int refused = 0;
  for (int round = 0; round < 300; ++round) {
    auto faults = LoadWith([&](auto& f) {
      const char* names[] = {"database.json", "a.json", "b.json", "c.json"};
      json& doc = f[names[engine::Random::Range(0, 4)]];
      // Walk down to a random place and put an odd value there.
      json* at = &doc;
      // Goes at most four levels down and stops early at a plain value or an empty container. The
      // root is a filled object, so at least one step is taken and the document is never replaced
      // whole.
      for (int depth = 0; depth < 4 && (at->is_object() || at->is_array()) && !at->empty(); ++depth) {
        auto it = at->begin();
        std::advance(it, engine::Random::Range(0, static_cast<int>(at->size())));
        at = &*it;
      }
      *at = oddities[engine::Random::Range(0, 9)];
    });
    refused += !faults.empty();
  }
  // A scramble may still load, as when true replaces a flag that was already true, so more than
  // half of the 300 is asked for and not all.
  EXPECT_GT(refused, 150) << "most scrambles break something, and each is named";
}

}  // namespace
