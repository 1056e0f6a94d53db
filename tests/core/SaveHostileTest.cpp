// Saves from elsewhere: entries of the wrong type or shape, a record that cannot vouch, absurd
// play times, stale temporaries and a file-size limit. Nothing is reset without a word.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "core/audio/AudioController.h"
#include "core/save/SaveController.h"
#include "core/save/SaveIntegrity.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "tests/support/TestKit.h"

using namespace core;
using engine::LogCapture;

namespace {

// How Lay leaves save.sum: matching the files, absent, or with one character changed.
enum class Record { Vouches, None, Damaged };
const char* Name(Record r) { return r == Record::Vouches ? "a record" : r == Record::None ? "no record" : "a damaged record"; }

class HostileSaveTest : public testkit::EngineTest {
 protected:
  // The controller keeps static state, so it is unloaded before each test; otherwise entries
  // loaded by an earlier test would be read instead of this directory's files.
  void SetUp() override {
    EngineTest::SetUp();
    engine::Application::Reset();
    SaveController::UnloadStatic();
  }
  void TearDown() override {
    SaveController::UnloadStatic();
    EngineTest::TearDown();
  }
  // Builds a save whose array and list both refer to the same records by index: two entries give
  // array and list {0, 1}.
  static std::vector<uint8_t> SaveOf(const std::vector<std::pair<std::string, std::string>>& entries, float gameTime = 0) {
    SaveFileData d;
    // Makes both present but empty, since an unset optional must not be dereferenced below and
    // would be encoded as null.
    d.array.emplace();
    d.list.emplace();
    for (auto& [name, json] : entries) {
      // The size before push_back is the index the new entry is about to get, so these lines must
      // come first.
      d.array->push_back(static_cast<int>(d.entries.size()));
      d.list->push_back(static_cast<int>(d.entries.size()));
      d.entries.push_back({SaveController::Hash(name), json, false});
    }
    d.gameTime = gameTime;
    return EncodeSaveFile(d);
  }
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir->File(name), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The data directory as a game leaves it: the save, its last good copy when given, and the record.
  void Lay(const std::vector<uint8_t>& save, const std::optional<std::vector<uint8_t>>& bak, Record record) {
    // Files set aside by the previous case would otherwise be counted by Aside, and an old
    // save.sum would remain for Record::None.
    for (auto& f : std::filesystem::directory_iterator(dir->path())) std::filesystem::remove_all(f.path());
    Put("save", save);
    if (bak) Put("save.bak", *bak);
    SaveSums sums;
    sums.Add(save);
    if (bak) sums.Add(*bak);
    std::string text = sums.ToText();
    // Flipping the lowest bit keeps the length and changes one character after the heading line:
    // '4' (0x34) becomes '5' (0x35).
    if (record == Record::Damaged) text[text.find('\n') + 1] ^= 0x01;  // a digit of the first checksum
    if (record != Record::None) std::ofstream(dir->File("save.sum")) << text;
  }
  int Aside() {
    int n = 0;
    // rfind with position 0 can match only at the start of the name, so this is a prefix test that
    // adds 1 or 0.
    for (auto& f : std::filesystem::directory_iterator(dir->path()))
      n += f.path().filename().string().rfind("save.unreadable-", 0) == 0;
    return n;
  }
};

std::string Level() { return std::to_string(SaveController::GetSaveObject<SimpleIntSave>("levelNumber")->Value()); }
// Gives one "type:volume " item per volume, cut to four characters: 0.5 prints as 0.500000 and
// becomes "0:0.50 ". No volumes give an empty string.
std::string Volumes() {
  std::string out;
  for (auto& v : SaveController::GetSaveObject<AudioSave>("audio")->VolumeDatas)
    out += std::to_string(static_cast<int>(v.type)) + ":" + std::to_string(v.volume).substr(0, 4) + " ";
  return out;
}

// Runs 16 entries, with and without a copy, under three records: 96 rounds of lay out, load, read,
// save and load again.
TEST_F(HostileSaveTest, AnEntryThatCannotBeUsedIsTakenFromTheLastGoodCopyOrNamed) {
  struct Case {
    const char* entry;
    const char* saved;
    std::string asSaved;  // the value when the entry can be used; empty: it cannot
  };
  const char* goodLevel = R"({"value":6})";
  const char* goodAudio = R"({"VolumeDatas":[{"AudioType":0,"Volume":0.5}]})";
  // Holds both entries, so one copy serves every case. Its values differ from the usable ones (6
  // against 7, 0.5 against 0.25), so the result shows which file it came from.
  const std::vector<uint8_t> goodCopy = SaveOf({{"levelNumber", goodLevel}, {"audio", goodAudio}});
  // The container around each entry is intact; only the JSON inside varies. 10000000000 is above
  // 2147483647, the largest 32-bit int, and "valuf" leaves the expected key missing, which must
  // count as unusable and not as zero.
  std::vector<Case> cases = {
      {"levelNumber", R"({"value":7})", "7"},
      {"levelNumber", R"({"value":"7"})", ""},
      {"levelNumber", R"({"value":7.5})", ""},
      {"levelNumber", R"({"value":null})", ""},
      {"levelNumber", R"({"value":1e10})", ""},
      {"levelNumber", R"({"value":10000000000})", ""},
      {"levelNumber", R"({"value":true})", ""},
      {"levelNumber", R"([7])", ""},
      {"levelNumber", R"(7)", ""},
      {"levelNumber", R"({"value":)", ""},
      {"levelNumber", R"({"valuf":7})", ""},
      {"audio", R"({"VolumeDatas":[{"AudioType":1,"Volume":0.25}]})", "1:0.25 "},
      {"audio", R"({"VolumeDatas":"loud"})", ""},
      {"audio", R"({"VolumeDatas":[{"AudioType":0,"Volume":"high"}]})", ""},
      {"audio", R"({"VolumeDatas":[{"AudioType":7,"Volume":0.5}]})", ""},
      {"audio", R"({"VolumeDatas":[3]})", ""},
  };
  for (auto& c : cases)
    for (bool withCopy : {true, false})
      for (Record record : {Record::Vouches, Record::None, Record::Damaged}) {
        std::string what = std::string(c.entry) + " " + c.saved + ", " + (withCopy ? "a good copy" : "no copy") + ", " +
                           Name(record);
        // The sums are taken over the save including its bad entry, so a vouching record matches
        // and the fault shows only when the entry itself is read.
        Lay(SaveOf({{c.entry, c.saved}}), withCopy ? std::optional(goodCopy) : std::nullopt, record);
        SaveController::UnloadStatic();
        SaveController::Init(0, false, 0);
        // Capture starts after Init, so the messages checked below have to come from reading the
        // entry.
        LogCapture log;
        bool level = std::string(c.entry) == "levelNumber";
        auto read = level ? Level : Volumes;
        std::string got = read();
        bool usable = !c.asSaved.empty();
        std::string fresh = level ? "0" : "";
        std::string copy = level ? "6" : "0:0.50 ";
        // The order of preference is the saved value, then the copy's, then the default. A level
        // saved as the string "7" reads 6 with a copy and 0 without.
        EXPECT_EQ(got, usable ? c.asSaved : withCopy ? copy : fresh) << what;
        EXPECT_EQ(log.Contains("cannot be used as saved"), !usable) << what;
        EXPECT_EQ(log.Contains("the last good copy's"), !usable && withCopy) << what;
        EXPECT_EQ(Aside(), usable ? 0 : 1) << what << ": the file as loaded is kept";
        EXPECT_EQ(SaveController::DamageNotice(), usable     ? ""
                                                  : withCopy ? SaveController::DAMAGE_RECOVERED
                                                             : SaveController::DAMAGE_LOST)
            << what;
        // What the game used is what the next save holds, so the damage does not come back.
        SaveController::Save(true, false);
        if (withCopy && !usable) {
          EXPECT_EQ(engine::ReadBinaryFile(dir->File("save.bak")), goodCopy) << what << ": a damaged save never becomes the copy";
        }
        SaveController::UnloadStatic();
        SaveController::Init(0, false, 0);
        if (level) {  // the volumes saved are the audio service's, which these runs do not start
          EXPECT_EQ(read(), got) << what << ", saved again";
        }
        EXPECT_EQ(SaveController::DamageNotice(), "") << what << ", saved again";
      }
}

// The save holds 7 and the copy 6, so reading 7 proves that the save itself was used.
TEST_F(HostileSaveTest, ARecordThatCannotVouchNeverSetsAnIntactSaveAside) {
  auto save = SaveOf({{"levelNumber", R"({"value":7})"}});
  auto bak = SaveOf({{"levelNumber", R"({"value":6})"}});
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> record;  // from the record as written
  };
  std::vector<Case> cases = {
      {"a checksum digit changed", [](std::string t) { return t[t.find('\n') + 1] ^= 0x02, t; }},
      {"the check changed", [](std::string t) { return t[t.rfind("check ") + 6] ^= 0x01, t; }},
      {"the heading changed", [](std::string t) { return t[0] = 'B', t; }},
      {"cut short", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
      {"empty", [](const std::string&) { return std::string(); }},
      // An older version's record has no check line: one that matches neither file is damaged.
      {"an older record of other files", [](const std::string&) { return std::string("brewpop-save-sums 1\n0badf00d 12\n"); }},
  };
  for (auto& c : cases) {
    Lay(save, bak, Record::Vouches);
    std::ofstream(dir->File("save.sum"), std::ios::trunc) << c.record(*engine::ReadFile(dir->File("save.sum")));
    LogCapture log;
    SaveController::UnloadStatic();
    SaveController::Init(0, false, 0);
    EXPECT_EQ(Level(), "7") << c.what;
    EXPECT_EQ(Aside(), 0) << c.what;
    EXPECT_TRUE(log.Contains("save.sum cannot be used")) << c.what;
    EXPECT_EQ(SaveController::DamageNotice(), "") << c.what;
  }
}

TEST_F(HostileSaveTest, AnAbsurdPlayTimeIsClampedWithAMessage) {
  struct Case {
    float saved, loaded;
  };
  const float inf = std::numeric_limits<float>::infinity(), longest = SaveController::LONGEST_GAME_TIME;
  // NaN and negative times load as 0, while 3e38 and infinity load as the longest time allowed.
  // 3600 is the control: unchanged, no message, nothing set aside.
  for (Case c : {Case{3600, 3600}, Case{std::nanf(""), 0}, Case{3e38f, longest}, Case{inf, longest}, Case{-inf, 0},
                 Case{-5, 0}}) {
    Lay(SaveOf({{"levelNumber", R"({"value":7})"}}, c.saved), std::nullopt, Record::Vouches);
    LogCapture log;
    SaveController::UnloadStatic();
    SaveController::Init(0, false, 0);
    // NaN compares unequal to everything, so it counts as absurd here too.
    bool absurd = c.saved != c.loaded;
    EXPECT_EQ(SaveController::GameTime(), c.loaded) << c.saved;
    EXPECT_EQ(log.Contains("the saved play time of"), absurd) << c.saved;
    EXPECT_EQ(Aside(), absurd ? 1 : 0) << c.saved;
    // And it grows again.
    SaveController::UpdateTime(60);
    // At 3e38 neighbouring floats are about 2e31 apart, so adding 60 would change nothing; the
    // clamped value must be small enough for time to keep counting.
    EXPECT_GT(SaveController::GameTime(), c.loaded) << c.saved;
  }
}

TEST_F(HostileSaveTest, StaleTemporariesOfEveryKindAreRemoved) {
  // The number after .tmp is a process id. 999999999 is above the highest id Linux hands out, so
  // no running process can own these.
  std::vector<std::string> stale = {"save.tmp999999999.4", "save.sum.tmp999999999.0",
                                    "save.unreadable-20270101-000000.tmp999999999.2", "prefs.json.tmp999999999.1"};
  // Each name misses one condition: the owner (this test's parent) is still running, the base name
  // is not one of the game's files, the id is 0, or the last number is absent.
  std::vector<std::string> kept = {"save.sum.tmp" + std::to_string(getppid()) + ".0", "saved.tmp999999999.1",
                                   "notes.tmp999999999.1", "save.sum.tmp0.1", "prefs.json.tmp999999999"};
  for (auto& n : stale) std::ofstream(dir->File(n)) << "x";
  for (auto& n : kept) std::ofstream(dir->File(n)) << "x";
  SaveController::Init(0, false, 0);
  engine::Preferences::Reload();
  (void)engine::Preferences::GetInt("x");
  for (auto& n : stale) EXPECT_FALSE(engine::FileExists(dir->File(n))) << n;
  for (auto& n : kept) EXPECT_TRUE(engine::FileExists(dir->File(n))) << n;
}

// A file-size limit (ulimit -f) must not end the game mid-save: the write fails and is retried.
TEST_F(HostileSaveTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheGame) {
  // The limit and signal setting apply to the child alone, so the test runner can still write its
  // own files.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The default action ends the process, so the child survives an oversized write only if the
    // code run after this deals with the signal.
    signal(SIGXFSZ, SIG_DFL);
    rlimit limit{512, 512};
    setrlimit(RLIMIT_FSIZE, &limit);
    SaveController::UnloadStatic();
    SaveController::Init(0, false, 0);
    // 4096 characters cannot fit in a file limited to 512 bytes, so the write is bound to fail.
    SaveController::GetSaveObject<SimpleStringSave>("pad")->SetValue(std::string(4096, 'x'));
    LogCapture log;
    SaveController::Save(true, false);
    bool reported = SaveController::LastWriteFailed() && SaveController::IsSaveRequired() && log.Contains("File too large");
    // _exit skips exit handlers and buffered output inherited from the parent, which would
    // otherwise run or print twice.
    _exit(reported ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // Checked first because WEXITSTATUS means something only for a process that exited by itself.
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure is reported and the save still to be done";
}

}  // namespace
