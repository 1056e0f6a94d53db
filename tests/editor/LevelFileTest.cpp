// The level file as the editor writes it: the shipped levels come back byte for byte, and a level
// made from nothing through the commands is saved, read back equal, passed by the content checker
// and won by the bot like a shipped one.
#include <filesystem>
#include <fstream>
#include <regex>

#include "app/GameContent.h"
#include "app/GameScene.h"
#include "core/util/Content.h"
#include "drivers/Autoplay.h"
#include "editor/LevelDocument.h"
#include "editor/LevelFile.h"
#include "engine/platform/Files.h"
#include "engine/platform/Random.h"
#include "game/levels/LevelContent.h"
#include "tests/support/TestKit.h"

namespace fs = std::filesystem;
using namespace editor;
using game::Branch;
using game::Item;

namespace {

// An unreadable file gives the word "missing", so a comparison fails with a plain text to show.
std::string TextOf(const std::string& path) { return engine::ReadFile(path).value_or("missing"); }

// A function that returns a value cannot use the ASSERT macros, so a failed load is recorded here
// and null is returned. Callers have to assert the result before they use it.
std::shared_ptr<game::LevelDatabase> GameLevels() {
  std::vector<std::string> faults;
  auto db = game::LevelContent::LoadGame(faults);
  EXPECT_TRUE(db) << (faults.empty() ? "" : faults.front());
  return db;
}

// A whole number is written without a point; some shipped files have "3.0" where the editor writes "3".
std::string WholeWithoutPoint(const std::string& text) { return std::regex_replace(text, std::regex(R"((\d)\.0(,?\n))"), "$1$2"); }

TEST(LevelFile, EveryShippedLevelIsWrittenBackByteForByte) {
  auto db = GameLevels();
  ASSERT_TRUE(db);
  const std::string dir = core::Content::Path("levels");
  int files = 0;
  for (auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // Passes over the database and other files whose names do not begin with "level_".
    if (name.rfind("level_", 0) != 0) continue;
    SCOPED_TRACE(name);
    std::vector<std::string> faults;
    auto level = LevelFile::Read(e.path().string(), *db, faults);
    ASSERT_TRUE(level) << (faults.empty() ? "" : faults.front());
    EXPECT_EQ(LevelFile::Text(*level), WholeWithoutPoint(TextOf(e.path().string())));
    std::vector<std::string> lost;
    EXPECT_TRUE(LevelFile::ReadToEdit(e.path().string(), *db, faults, lost));
    // The message is evaluated only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(lost.empty()) << lost.front() << " would be dropped by a save";
    ++files;
  }
  // Keeps the test from passing on an empty or wrong folder, where the loop would check nothing.
  EXPECT_GT(files, 10);
}

TEST(LevelFile, FaultsNameTheirItemLineOrBombAndKeepTheLevelFromDisk) {
  auto db = GameLevels();
  ASSERT_TRUE(db);
  testkit::TempDir tmp;
  game::Level l;
  l.bubblesOnTheFieldAmount = 8;
  l.turnsLimit = 10;
  // In the recipe, the bombs and the items, entry 0 is sound and entry 1 has one value out of
  // range: stage 9, bomb 5000 and x 5. The checks below rely on this order to tell that a fault
  // carries the index of its own entry.
  l.requirements.recipe.Ingridients = {{Branch::Bat, 0, 2}, {Branch::Clover, 9, 1}};
  l.requirements.bombsData = {{2}, {5000}};
  l.items = {game::ItemSave(Item::IceZone, {0, 0, 0}, {}, {1, 1, 1}), game::ItemSave(Item::Wind, {5, 0, 0}, {}, {1, 1, 1})};
  std::vector<Fault> faults = LevelFile::Check(l, *db);
  auto has = [&](auto pick) { return std::any_of(faults.begin(), faults.end(), pick); };
  EXPECT_TRUE(has([](const Fault& f) { return f.item == 1 && f.field == "items[1].position"; })) << "outside the walls";
  EXPECT_TRUE(has([](const Fault& f) { return f.line == 1; })) << "a stage past the family's last";
  EXPECT_TRUE(has([](const Fault& f) { return f.bomb == 1; })) << "a bomb past any turn";
  EXPECT_FALSE(has([](const Fault& f) { return f.item == 0 || f.line == 0 || f.bomb == 0; })) << "the sound entries";

  const std::string path = tmp.File("made.json");
  // The file exists beforehand, so the test sees whether a refused save leaves the old content
  // alone.
  std::ofstream(path) << "before";
  std::vector<std::string> lines;
  EXPECT_FALSE(LevelFile::Save(l, *db, path, lines));
  // Save reports one line for each fault that Check finds.
  EXPECT_EQ(lines.size(), faults.size());
  EXPECT_EQ(TextOf(path), "before") << "a level with faults is not saved";
}

TEST(LevelFile, APortalWhoseExitFacesAWallIsAFaultAtThatPortal) {
  auto db = GameLevels();
  ASSERT_TRUE(db);
  game::Level l;
  l.bubblesOnTheFieldAmount = 8;
  l.turnsLimit = 10;
  l.requirements.recipe.Ingridients = {{Branch::Bat, 0, 2}};
  // Both near the left wall: the first faces it (turned a quarter to the left), the second faces the field.
  l.items = {game::ItemSave(Item::Teleport, {-2.6f, 0, 0}, {0, 0, 90}, {1, 1, 1}),
             game::ItemSave(Item::Teleport, {-2.6f, 2, 0}, {0, 0, 270}, {1, 1, 1})};
  std::vector<Fault> faults = LevelFile::Check(l, *db);
  // The two portals are equally near the wall and differ in their turn, so a single fault shows
  // that the direction of the exit decides and not the distance.
  ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0].message);
  EXPECT_EQ(faults[0].item, 0);
  EXPECT_NE(faults[0].message.find("exit faces"), std::string::npos) << faults[0].message;

  // Such a file opens to be mended; one with a value the reader had to replace does not.
  testkit::TempDir tmp;
  std::vector<std::string> lines;
  std::vector<std::string> lost;
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before it is read back.
  std::ofstream(tmp.File("portal.json")) << LevelFile::Text(l);
  EXPECT_TRUE(LevelFile::ReadToEdit(tmp.File("portal.json"), *db, lines, lost));
  EXPECT_EQ(lines.size(), 1u);
  // The same file is read in two ways: for editing it opens and its fault is reported, while the
  // reader used for the game refuses it.
  EXPECT_FALSE(LevelFile::Read(tmp.File("portal.json"), *db, lines)) << "the game refuses it";
  auto j = LevelFile::ToJson(l);
  // This value is outside what the reader accepts. Opening the file would put another number in
  // its place, and a later save would write that one.
  j["coinsReward"] = 900000;
  std::ofstream(tmp.File("coins.json")) << j.dump(2);
  EXPECT_FALSE(LevelFile::ReadToEdit(tmp.File("coins.json"), *db, lines, lost)) << "the coins would be lost";
}

// A fault-free file with keys the editor does not write opens, and names them: a save drops them.
TEST(LevelFile, KeysASaveWouldDropAreNamedOnOpening) {
  auto db = GameLevels();
  ASSERT_TRUE(db);
  game::Level l;
  l.bubblesOnTheFieldAmount = 8;
  l.turnsLimit = 10;
  l.requirements.recipe.Ingridients = {{Branch::Bat, 0, 2}};
  auto j = LevelFile::ToJson(l);
  // One unknown key at the top and one inside an object, to show that nested keys are found too.
  j["turnLimit"] = 12;
  j["requirements"]["remark"] = "hard";
  testkit::TempDir tmp;
  std::ofstream(tmp.File("extra.json")) << j.dump(2);
  std::vector<std::string> faults, lost;
  EXPECT_TRUE(LevelFile::ReadToEdit(tmp.File("extra.json"), *db, faults, lost));
  EXPECT_TRUE(faults.empty()) << faults.front();
  // A key is named by its full path from the root. The comparison depends on order, with the
  // nested key first.
  EXPECT_EQ(lost, (std::vector<std::string>{"/requirements/remark", "/turnLimit"}));
}

TEST(LevelFile, ListingInTheDatabaseAddsOneLineOnceAndKeepsTheRest) {
  testkit::TempDir tmp;
  const std::string path = tmp.File("database.json");
  // Works on a copy, so the shipped database is not changed by the test.
  fs::copy_file(core::Content::Path("levels/database.json"), path);
  const std::string before = TextOf(path);
  std::string error;
  ASSERT_TRUE(LevelFile::AddToDatabase(path, "level_900.json", error)) << error;
  // Listing the same name again succeeds but adds nothing; a second entry would break the
  // comparison below.
  ASSERT_TRUE(LevelFile::AddToDatabase(path, "level_900.json", error)) << error;
  const std::string after = TextOf(path);
  // Finds the closing quote of the last entry, followed by the end of the list. The new line goes
  // in one character later, after that quote, so the rest of the text must stay identical.
  auto last = before.rfind("\"\n  ]");
  ASSERT_NE(last, std::string::npos);
  std::string expected = before;
  expected.insert(last + 1, ",\n    \"level_900.json\"");
  EXPECT_EQ(after, expected);
  EXPECT_FALSE(LevelFile::AddToDatabase(tmp.File("none.json"), "x.json", error));
}

// The game's content in a folder of the test's own, where a level made here is listed.
class MadeLevel : public testkit::EngineTest {
 protected:
  // The content folder is one setting shared by the whole program. Its old value is kept before
  // the switch, and the copy lets a test save and list levels without touching the shipped ones.
  void SetUp() override {
    EngineTest::SetUp();
    source = core::Content::Directory();
    root = tmp.File("content");
    fs::copy(source, root, fs::copy_options::recursive);
    core::Content::SetDirectory(root);
  }
  // The folder is set back before the fixture is destroyed, since the temporary copy goes away
  // with it and later tests would look for content there.
  void TearDown() override {
    core::Content::SetDirectory(source);
    EngineTest::TearDown();
  }
  testkit::TempDir tmp;
  std::string source, root;
};

TEST_F(MadeLevel, ALevelMadeThroughTheCommandsIsCheckedPlayedAndWonLikeAShippedOne) {
  auto db = GameLevels();
  ASSERT_TRUE(db);
  LevelDocument doc;
  namespace c = commands;
  // The order matters for the item: AddItem has to come before the commands that move, turn and
  // scale index 0, because a command on a missing entry changes nothing.
  for (const Command& cmd : {c::SetShape(game::LevelShapeType::CenterDiamond), c::SetBackdrop(game::LevelBackgroundType::GreenBack),
                             c::SetField(c::Field::BubblesOnTheField, 10), c::SetField(c::Field::TurnsLimit, 30),
                             c::SetField(c::Field::CoinsReward, 25), c::SetNote("made in the editor"),
                             c::AddLine({Branch::Bat, 1, 2}), c::AddLine({Branch::Clover, 0, 3}),
                             c::SetResultPreview("Potion/1"), c::SetField(c::Field::IceBubbles, 1),
                             c::SetField(c::Field::IceHealth, 1), c::AddBomb(4),
                             c::AddItem(game::ItemSave(Item::BounceZone, {0, 0, 0}, {}, {1, 1, 1})),
                             c::MoveItem(0, {-2.2f, 2.5f, 0}), c::TurnItem(0, 30), c::ScaleItem(0, {1.5f, 1, 1})})
    doc.Do(cmd);
  ASSERT_TRUE(LevelFile::Check(doc.level(), *db).empty()) << LevelFile::Check(doc.level(), *db).front().message;

  std::vector<std::string> faults;
  const std::string file = root + "/levels/level_made.json";
  ASSERT_TRUE(LevelFile::Save(doc.level(), *db, file, faults)) << (faults.empty() ? "" : faults.front());
  // Reads the saved file through the strict reader, so a level that the game would refuse fails
  // here and not later in play.
  auto back = LevelFile::Read(file, *db, faults);
  ASSERT_TRUE(back) << (faults.empty() ? "" : faults.front());
  // The text covers whatever the file holds, and the typed comparisons after it show that the
  // values themselves came back.
  EXPECT_EQ(LevelFile::Text(*back), LevelFile::Text(doc.level()));
  EXPECT_EQ(back->items, doc.level().items);
  EXPECT_EQ(back->requirements.recipe.Ingridients, doc.level().requirements.recipe.Ingridients);
  EXPECT_EQ(back->levelShapeType, game::LevelShapeType::CenterDiamond);

  std::string error;
  ASSERT_TRUE(LevelFile::AddToDatabase(root + "/levels/database.json", "level_made.json", error)) << error;
  // What brewpop-check-content runs, on the content with the new level listed.
  auto content = app::GameContent::Load(faults);
  ASSERT_TRUE(content) << (faults.empty() ? "" : faults.front());
  // A newly listed level goes to the end of the database, so its index is the count less one. The
  // note then confirms that this is the level made above.
  const int index = content->levels->AmountOfLevels() - 1;
  EXPECT_EQ(content->levels->levels[static_cast<size_t>(index)]->note, "made in the editor");

  OpenGraphics(540, 960);
  // A fixed seed makes the bot's game the same from run to run.
  engine::Random::Seed(7);
  app::GameSceneOptions o;
  o.startLevel = index;
  o.autoplay = true;
  app::GameSceneHandles h;
  ASSERT_TRUE(app::BuildGameScene(o, *content, h, &error)) << error;
  drivers::AutoplayOptions ao;
  // One level is enough: play starts at the new level's index, and the report must hold exactly
  // one result.
  ao.levels = 1;
  drivers::AutoplayReport report = drivers::RunAutoplay(*runtime, ao);
  ASSERT_EQ(report.results.size(), 1u);
  EXPECT_TRUE(report.results[0].won) << "the bot wins the new level";
  // A win in zero turns would mean that the level was over before the bot made a shot.
  EXPECT_GT(report.results[0].turns, 0) << "by play";
}

}  // namespace
