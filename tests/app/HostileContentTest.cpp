// Content that is wrong on purpose: every reader answers with a fault naming the file and the
// field, never a crash, a hang or a run out of memory.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/GameContent.h"
#include "core/util/Content.h"
#include "engine/platform/Files.h"
#include "tests/support/TestKit.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The game's own content copied into a temporary directory, where each case breaks one thing.
class HostileContent : public ::testing::Test {
 public:
  // Takes the current directory before redirecting the loader, since TearDown needs it to put
  // things back. Every test gets a fresh copy, so a case may delete, rename or overwrite anything
  // under root without touching the real content.
  void SetUp() override {
    source = core::Content::Directory();
    root = tmp.File("content");
    fs::copy(source, root, fs::copy_options::recursive);
    core::Content::SetDirectory(root);
  }
  // The content directory is a static setting that outlives the fixture. Left on the copy, it
  // would become the source of the next test's SetUp.
  void TearDown() override { core::Content::SetDirectory(source); }

  std::string At(const std::string& relative) const { return root + "/" + relative; }
  // A sibling of root in the same temporary directory: a link to it leaves the content, yet
  // nothing is written outside the test's own space. The path does not exist until a case copies
  // or moves something there.
  std::string Outside() const { return tmp.File("outside"); }
  // Expects a readable file of valid JSON: the result of ReadFile is dereferenced unchecked, and
  // parse throws on malformed text.
  json Read(const std::string& relative) const { return json::parse(*engine::ReadFile(At(relative))); }
  void Write(const std::string& relative, const std::string& text) const {
    // Whatever holds the name goes first, so the stream makes a new file instead of writing
    // through a link or failing on a directory.
    fs::remove_all(At(relative));
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a later Load reads it.
    std::ofstream(At(relative)) << text;
  }
  // Parses the file, lets `change` alter the tree in place and writes the whole tree back. The
  // text is laid out anew, with keys in sorted order, so a following Replace searches this new
  // text and not the shipped one. A file that no longer parses cannot be edited, so Edit comes
  // before a Replace that breaks the number.
  void Edit(const std::string& relative, const std::function<void(json&)>& change) const {
    json j = Read(relative);
    change(j);
    Write(relative, j.dump(1));
  }
  // `text` with the first `from` replaced by `to`: for values JSON itself cannot hold.
  void Replace(const std::string& relative, const std::string& from, const std::string& to) const {
    std::string text = *engine::ReadFile(At(relative));
    size_t at = text.find(from);
    // Stops a case whose text is not there from leaving the file whole. The assertion leaves only
    // this method; the case itself runs on.
    ASSERT_NE(at, std::string::npos) << from << " in " << relative;
    Write(relative, text.replace(at, from.size(), to));
  }

  // Loads everything from the redirected directory and hands back the faults. The check holds both
  // ways: content returned along with a fault fails, and so does a null result with an empty list.
  // It is an EXPECT because a fatal assertion cannot be used in a method that returns a value.
  std::vector<std::string> Load() const {
    std::vector<std::string> faults;
    auto content = app::GameContent::Load(faults);
    EXPECT_EQ(content == nullptr, !faults.empty()) << "refused exactly when there is a fault";
    return faults;
  }

  std::string source, root;
  testkit::TempDir tmp;
};

// Puts each fault on its own line, so one search covers them all. The words for an empty list keep
// a failure message readable when broken content was accepted.
std::string Joined(const std::vector<std::string>& faults) {
  std::string all;
  for (auto& f : faults) all += f + "\n";
  return all.empty() ? "no fault" : all;
}

// The baseline for the cases: if the untouched copy had faults, a refusal would prove little about
// the one thing a case breaks. The second Load runs only when the check fails, to build the
// message.
TEST_F(HostileContent, TheCopyLoadsWhole) { EXPECT_TRUE(Load().empty()) << Joined(Load()); }

// One broken thing and the fault it must bring. `apply` works on the fixture from outside, which
// is why the fixture's members are public. `expected` is a piece of the fault, not necessarily the
// whole of it, and a std::string because some entries are joined from parts.
struct Case {
  const char* name;
  std::function<void(HostileContent&)> apply;
  std::string expected;
};

// Google Test finds this by the argument's type and prints the name; without it a failing
// parameter would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Returns a reference into the tree, so assigning through it changes the level being edited.
// Indexing a mutable tree adds missing keys silently, so this path has to match the level's
// spelling exactly.
json& FirstLine(json& level) { return level["requirements"]["recipe"]["Ingridients"][0]; }
// The same place as FirstLine reaches, written as the faults write it; the two change together. It
// stands above the tables because they join it into their texts while they are being initialised,
// in order of definition.
const std::string kFirstLine = "requirements.recipe.Ingridients[0]";

// Every number has a range that makes sense for the game.
const Case kNumbers[] = {
    {"NumberPastAnyTypeInALevel", [](auto& t) {
       // Plants a known number first, so the replacement has something to find whatever limit the
       // level ships with.
       t.Edit("levels/level_001.json", [](json& j) { j["turnsLimit"] = 12; });
       // A double ends near 1.8e308, so 1e400 can only be put in as text. The first "12" in the
       // file is the one replaced; the field named in the expected fault shows that it was the
       // turns limit.
       t.Replace("levels/level_001.json", "12", "1e400");
     },
     "levels/level_001.json: field 'turnsLimit': 1e400 is too large for any number"},
    {"NumberPastAnyTypeInTheTweens", [](auto& t) { t.Replace("settings/tween.json", "2.6", "1e400"); },
     "settings/tween.json: field 'customEasings[0].curve[0][3]': 1e400 is too large"},
    {"WholeNumberPast63Bits", [](auto& t) {
       // 12 is again only a marker for the text replacement that follows.
       t.Edit("levels/level_001.json", [](json& j) { j["turnsLimit"] = 12; });
       // Ten to the 19th is past the signed 64-bit maximum of 9223372036854775807 but below the
       // unsigned one. Forced into a signed number it would wrap to a negative, so the fault must
       // show the value as written.
       t.Replace("levels/level_001.json", "12", "10000000000000000000");
     },
     "levels/level_001.json: field 'turnsLimit': 10000000000000000000 is out of range (1 .. 1000)"},
    {"TweenCountPast32Bits", [](auto& t) { t.Edit("settings/tween.json", [](json& j) { j["tweensUpdateCount"] = 4294967596; }); },
     "settings/tween.json: field 'tweensUpdateCount': a count of 0 .. 100000 is expected"},
    {"WaveThatIsANumber",
     [](auto& t) { t.Edit("audio/sounds.json", [](json& j) { j["clips"]["buttonSound"]["layers"][0]["wave"] = 5; }); },
     "audio/sounds.json: field 'clips.buttonSound.layers[0].wave': a wave name is expected"},
    {"SoundLengthPastAFloat", [](auto& t) { t.Edit("audio/sounds.json", [](json& j) { j["clips"]["buttonSound"]["length"] = 1e300; }); },
     "audio/sounds.json: field 'clips.buttonSound.length'"},
    {"LargestAmountAtStage0",
     [](auto& t) { t.Edit("levels/level_001.json", [](json& j) { FirstLine(j)["stageId"] = 0, FirstLine(j)["amount"] = 2147483647; }); },
     "levels/level_001.json: field '" + kFirstLine + ".amount': 2147483647 is out of range (0 .. 4096)"},
    {"AmountOf1e8", [](auto& t) { t.Edit("levels/level_001.json", [](json& j) { FirstLine(j)["amount"] = 100000000; }); },
     "field '" + kFirstLine + ".amount': 100000000 is out of range"},
    {"MaterialPastWhatALevelMaySpawn", [](auto& t) { t.Edit("levels/level_001.json", [](json& j) { FirstLine(j)["amount"] = 4000; }); },
     "levels/level_001.json: field 'requirements.recipe.Ingridients': the recipe needs 8000 stage-0 bubbles"},
    {"RecipeThatAsksForNothing", [](auto& t) { t.Edit("levels/level_001.json", [](json& j) { FirstLine(j)["amount"] = 0; }); },
     "levels/level_001.json: field 'requirements.recipe.Ingridients': the recipe asks for nothing"},
    {"NegativeAmount", [](auto& t) { t.Edit("levels/level_001.json", [](json& j) { FirstLine(j)["amount"] = -2; }); },
     "field '" + kFirstLine + ".amount': -2 is out of range"},
    {"MoreTurnsThanAnyLevelNeeds", [](auto& t) { t.Edit("levels/level_001.json", [](json& j) { j["turnsLimit"] = 2000000000; }); },
     "levels/level_001.json: field 'turnsLimit': 2000000000 is out of range (1 .. 1000)"},
    {"FieldRefilledToAMillionBubbles",
     [](auto& t) { t.Edit("levels/level_001.json", [](json& j) { j["bubblesOnTheFieldAmount"] = 1000000; }); },
     "levels/level_001.json: field 'bubblesOnTheFieldAmount': 1000000 is out of range (1 .. 100)"},
    {"ItemScaledToNothing",
     [](auto& t) { t.Edit("levels/level_001.json", [](json& j) { j["items"] = json::parse(R"([{"type":0,"scale":[0,1,1]}])"); }); },
     "levels/level_001.json: field 'items[0].scale[0]': 0 is out of range"},
    {"MeshOf1e9Segments", [](auto& t) { t.Edit("settings/bubbles.json", [](json& j) { j["bubble"]["meshSegments"] = 1000000000; }); },
     "settings/bubbles.json: field 'bubble.meshSegments': a whole number of 12 .. 256 is expected"},
    {"BubbleOfSize0", [](auto& t) { t.Edit("settings/bubbles.json", [](json& j) { j["bubble"]["bubbleSize"] = 0; }); },
     "settings/bubbles.json: field 'bubble.bubbleSize': 0 is out of range"},
    {"BubbleOfNegativeSize", [](auto& t) { t.Edit("settings/bubbles.json", [](json& j) { j["bubble"]["bubbleSize"] = -1; }); },
     "settings/bubbles.json: field 'bubble.bubbleSize': -1 is out of range"},
    {"DistancePastAMillion", [](auto& t) { t.Edit("settings/bubbles.json", [](json& j) { j["graphics"]["maxDist"] = 1e30; }); },
     "settings/bubbles.json: field 'graphics.maxDist'"},
    {"NestingPastTheLimit", [](auto& t) { t.Write("levels/level_002.json", std::string(200, '[') + std::string(200, ']')); },
     "levels/level_002.json: field '[0][0]"},
    {"LevelOf50MB",
     [](auto& t) {
       // The file is made empty, then stretched by the next call.
       t.Write("levels/level_003.json", "");
       // 50 << 20 is 52428800, the size the fault quotes. Extending a file this way fills it with
       // zeros without the test having to build or write 50 MB. The fault must speak of the size,
       // not of the zeros, which are no JSON either.
       ASSERT_EQ(::truncate(t.At("levels/level_003.json").c_str(), 50 << 20), 0);
     },
     "levels/level_003.json: cannot be read: is 52428800 bytes, more than the 262144 allowed"},
    {"SoundsOf50MB",
     [](auto& t) {
       // The same stretch for the sounds. The expected text stops after the size, so this case
       // does not pin the limit.
       t.Write("audio/sounds.json", "");
       ASSERT_EQ(::truncate(t.At("audio/sounds.json").c_str(), 50 << 20), 0);
     },
     "audio/sounds.json: cannot be read: is 52428800 bytes"},
};

// What lies at a content path may be no file at all, or a link leading out of the content.
const Case kPlaces[] = {
    {"NamedPipe", [](auto& t) { fs::remove(t.At("levels/level_002.json")), ::mkfifo(t.At("levels/level_002.json").c_str(), 0600); },
     "levels/level_002.json: cannot be read: is a named pipe, not a file"},
    {"Directory", [](auto& t) { fs::remove(t.At("settings/tween.json")), fs::create_directory(t.At("settings/tween.json")); },
     "settings/tween.json: cannot be read: is a directory, not a file"},
    {"LinkToADevice",
     [](auto& t) { fs::remove(t.At("settings/physics.json")), fs::create_symlink("/dev/zero", t.At("settings/physics.json")); },
     "settings/physics.json: lies outside the content directory"},
    {"LevelLinkedOut",
     [](auto& t) {
       // The copy is a good level, so its place is the only thing left to refuse.
       fs::copy_file(t.At("levels/level_004.json"), t.Outside());
       // The name has to be free, because create_symlink fails on an existing path.
       fs::remove(t.At("levels/level_004.json"));
       fs::create_symlink(t.Outside(), t.At("levels/level_004.json"));
     },
     "levels/level_004.json: lies outside the content directory"},
    {"LevelsFolderLinkedOut",
     [](auto& t) {
       // Moves the whole folder out in one step, which also frees its name for the link.
       fs::rename(t.At("levels"), t.Outside());
       // The files in the folder are ordinary ones; only a directory on the way to them is a link.
       // Looking at the last part of the path alone would miss it, so the whole path has to be
       // resolved.
       fs::create_directory_symlink(t.Outside(), t.At("levels"));
     },
     "levels/database.json: lies outside the content directory"},
    {"SubFolderLinkedOut",
     [](auto& t) {
       // The same move for the settings, so the check is shown to hold for more than the levels'
       // folder.
       fs::rename(t.At("settings"), t.Outside());
       fs::create_directory_symlink(t.Outside(), t.At("settings"));
     },
     "settings/tween.json: lies outside the content directory"},
};

// How the game starts, and the configuration text it authors: read as the game reads a delivered one.
const Case kStartup[] = {
    {"ProbeThatIsNotAWebAddress", [](auto& t) { t.Edit("settings/startup.json", [](json& j) { j["probeUrl"] = "file:///etc/passwd"; }); },
     "settings/startup.json: field 'probeUrl': must be an http or https address"},
    {"ConfigAddressWithASpace", [](auto& t) { t.Edit("settings/startup.json", [](json& j) { j["configUrl"] = "https://a.example/my config"; }); },
     "settings/startup.json: field 'configUrl': must be an http or https address"},
    {"NegativeStartingCoins", [](auto& t) { t.Edit("settings/startup.json", [](json& j) { j["debugConfig"]["currencies"]["defaultCount"][0]["Coins"] = -50; }); },
     "settings/startup.json: field 'debugConfig.currencies': does not fit its record: defaultCount[0].Coins must be from 0 to 1000000"},
    {"SwitchThatIsAString", [](auto& t) { t.Edit("settings/startup.json", [](json& j) { j["checkNetworkConnection"] = "yes"; }); },
     "settings/startup.json: field 'checkNetworkConnection': must be true or false"},
    {"LivesCountThatIsAString",
     [](auto& t) { t.Edit("settings/startup.json", [](json& j) { j["debugConfig"]["lives"]["maxCount"] = "7"; }); },
     "settings/startup.json: field 'debugConfig.lives': does not fit its record: maxCount must be a whole number"},
    {"AdDelayPast32Bits",
     [](auto& t) { t.Edit("settings/startup.json", [](json& j) { j["debugConfig"]["ads"]["intDelay"] = 4294967596; }); },
     "settings/startup.json: field 'debugConfig.ads': does not fit its record: intDelay must be a whole number in range"},
    {"CurrencyCountThatIsAFraction",
     [](auto& t) { t.Edit("settings/startup.json", [](json& j) { j["debugConfig"]["currencies"]["defaultCount"][0]["Coins"] = 0.5; }); },
     "settings/startup.json: field 'debugConfig.currencies': does not fit its record: defaultCount[0].Coins must be a whole number"},
    {"PowerUpPriceThatIsAString",
     [](auto& t) { t.Edit("settings/startup.json", [](json& j) { j["debugConfig"]["powerUps"] = {{"array", {{{"name", "Magnet"}, {"price", "x"}}}}}; }); },
     "settings/startup.json: field 'debugConfig.powerUps': does not fit its record: array[0].price must be a whole number"},
    {"RecordThatIsANumber", [](auto& t) { t.Edit("settings/startup.json", [](json& j) { j["debugConfig"]["lives"] = 5; }); },
     "settings/startup.json: field 'debugConfig.lives': must be an object"},
    {"RecordOfAMisspeltKey", [](auto& t) { t.Edit("settings/startup.json", [](json& j) { j["debugConfig"]["live"] = json::object(); }); },
     "settings/startup.json: field 'debugConfig.live': is no record of the game"},
    {"Missing", [](auto& t) { fs::remove(t.At("settings/startup.json")); }, "settings/startup.json: cannot be read"},
};

// Adds the parameter to the fixture, so the three tables share one test body while the plain tests
// stay on HostileContent and run once.
class HostileCase : public HostileContent, public ::testing::WithParamInterface<Case> {};

TEST_P(HostileCase, IsRefusedWithFileAndField) {
  // The break comes after SetUp has made the copy and before anything is loaded from it.
  GetParam().apply(*this);
  auto faults = Load();
  // Finds the expected piece anywhere in the joined faults, so further faults beside it do not
  // fail the case. An entry that ends at the field's name, such as the one for
  // clips.buttonSound.length, leaves the reason open.
  EXPECT_NE(Joined(faults).find(GetParam().expected), std::string::npos)
      << "expected " << GetParam().expected << "\ngot " << Joined(faults);
}

// The name becomes the last part of the test's name, so a case's name holds only letters, digits
// or underscores and is unique within its table. NamedPipe, for one, runs as
// Places/HostileCase.IsRefusedWithFileAndField/NamedPipe.
std::string NameOf(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Numbers, HostileCase, ::testing::ValuesIn(kNumbers), NameOf);
INSTANTIATE_TEST_SUITE_P(Places, HostileCase, ::testing::ValuesIn(kPlaces), NameOf);
INSTANTIATE_TEST_SUITE_P(Startup, HostileCase, ::testing::ValuesIn(kStartup), NameOf);

// The counterpart of the linked-out cases: being a link is no fault in itself, only leading out of
// the content is.
TEST_F(HostileContent, ALinkThatStaysInsideIsFollowed) {
  fs::rename(At("levels/level_005.json"), At("levels/kept.json"));
  // A relative target is resolved from the link's own folder, so "kept.json" means
  // levels/kept.json, still under root.
  fs::create_symlink("kept.json", At("levels/level_005.json"));
  // No fault may come from the link, nor from kept.json, a file the shipped folder does not have.
  EXPECT_TRUE(Load().empty()) << Joined(Load());
}

}  // namespace
