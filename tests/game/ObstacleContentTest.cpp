// The obstacle settings and the template names of the level database, as the content check reads them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/util/Content.h"
#include "core/util/Curve.h"
#include "engine/platform/Files.h"
#include "game/levels/LevelContent.h"
#include "game/obstacles/ObstacleSettings.h"
#include "game/obstacles/ObstacleTemplates.h"
#include "tests/support/TestKit.h"

using namespace game;
using nlohmann::json;

namespace {

// Points the content loader at a temporary directory holding an altered copy of the settings. The
// directory is global to the process, so TearDown has to put the previous one back or later tests
// would read from the temporary one.
class ObstacleSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = core::Content::Directory();
    // Must be read before the directory is switched, as the temporary one is still empty.
    shipped = core::Content::LoadJson("settings/obstacles.json");
    core::Content::SetDirectory(dir.path());
    // Writing a file through ofstream does not create its folder.
    std::filesystem::create_directories(dir.File("settings"));
  }
  void TearDown() override { core::Content::SetDirectory(previous); }
  // The fault of loading the shipped settings changed by `mutate`; empty when they load.
  std::string FaultWith(const std::function<void(json&)>& mutate) {
    // Works on a copy, so each case starts from the shipped settings and faults don't add up from
    // case to case.
    json j = shipped;
    mutate(j);
    // The stream is a temporary, closed at the end of this statement; the file is therefore
    // complete before Load opens it.
    std::ofstream(dir.File("settings/obstacles.json")) << j.dump(2);
    try {
      ObstacleSettings::Load();
    } catch (const core::ContentError& e) {
      return e.what();
    }
    return "";
  }
  std::string previous;
  json shipped;
  testkit::TempDir dir;
};

TEST_F(ObstacleSettingsTest, EachFaultNamesTheFileAndField) {
  // The unaltered settings have to load, otherwise the cases below might report a fault they did
  // not cause.
  EXPECT_EQ(FaultWith([](json&) {}), "");
  struct Case {
    std::function<void(json&)> mutate;
    std::string expected;
  };
  const Case cases[] = {
      {[](json& j) { j["ice"]["template"] = "Frost"; }, "obstacles.json: field 'ice.template': 'Frost' names no template"},
      {[](json& j) { j["bombPU"]["template"] = "Bomb"; }, "field 'bombPU.template': 'Bomb' names no template"},
      {[](json& j) { j["crate"]["dropBubbles"] = -1; }, "field 'crate.dropBubbles': -1 is out of range"},
      {[](json& j) { j["crate"]["mass"] = 0; }, "field 'crate.mass'"},
      {[](json& j) { j["bomb"]["explosionDistance"] = "far"; }, "field 'bomb.explosionDistance'"},
      {[](json& j) { j.erase("teleport"); }, "field 'teleport': an object is expected"},
      {[](json& j) { j["cage"]["captureDuration"] = 0; }, "field 'cage.captureDuration'"},
      {[](json& j) { j["wind"]["template"] = "Gale"; }, "field 'wind.template': 'Gale' names no template"},
      {[](json& j) { j["gravityRound"]["radius"] = 0; }, "field 'gravityRound.radius'"},
      {[](json& j) { j["spikes"]["thickness"] = "thin"; }, "field 'spikes.thickness'"},
      {[](json& j) { j.erase("iceZone"); }, "field 'iceZone': an object is expected"},
  };
  for (const Case& c : cases) {
    std::string fault = FaultWith(c.mutate);
    // Only a part of the message is compared, so several cases name just the field and leave the
    // rest of the wording free.
    EXPECT_NE(fault.find(c.expected), std::string::npos) << "got: " << fault;
  }
}

TEST(ObstacleTemplateNames, AnItemTheGameCannotBuildIsNamed) {
  std::vector<std::string> faults;
  auto db = LevelContent::Load(testkit::DataPath("levels"), faults);
  ASSERT_TRUE(db);
  ObstacleTemplates::CheckTemplateNames(*db, "database.json", faults);
  // Compares whole messages, so a changed wording would make the EXPECT_FALSE below pass without
  // proving anything; the EXPECT_TRUE checks guard the wording.
  auto has = [&faults](const std::string& text) { return std::find(faults.begin(), faults.end(), text) != faults.end(); };
  EXPECT_TRUE(has("database.json: field 'items[1].template': 'Trampoline' names no template the game can build"));
  EXPECT_FALSE(has("database.json: field 'items[0].template': 'Teleport' names no template the game can build"));
  size_t before = faults.size();
  db->levelShapes[0].templ.name = "Square";
  faults.clear();
  ObstacleTemplates::CheckTemplateNames(*db, "database.json", faults);
  // The list was cleared in between, so this sum works only as long as Load adds no faults of its
  // own to the first count.
  EXPECT_EQ(faults.size(), before + 1) << "shapes are checked too";
  EXPECT_TRUE(has("database.json: field 'shapes[0].template': 'Square' names no template the game can build"));
}

}  // namespace
