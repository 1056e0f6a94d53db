/*
 * Checks that progress survives restarts, crashes, damaged files and failing disks. Save objects
 * are found by name, kept in SaveController's static state and written as hashed entries of one
 * file; a save goes out when it is forced or when something was marked. Saves on focus loss run on
 * another thread, so tests call WaitForWrites before they look at the disk. UnloadStatic followed
 * by Init plays a new run of the game, which loads the file, falls back to its previous copy or
 * starts clean. Two tests fork a second process to cover kills and a shared data directory.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "core/save/SaveController.h"
#include "core/time/LocalClock.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "tests/support/TestKit.h"

using namespace core;
using engine::LogCapture;

namespace {

class SaveTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Application::Reset();
    SaveController::UnloadStatic();
  }
  // A new run of the game over the same data directory.
  void Restart(float autoSave = 0) {
    // Dropping the objects in memory forces the values after Init to come from the file.
    SaveController::UnloadStatic();
    SaveController::Init(autoSave, false, 0);
  }
  SaveFileData ReadFile() {
    auto bytes = engine::ReadBinaryFile(dir->File("save"));
    // A missing file or a failed decode only marks the test as failed; the caller then gets an
    // empty or partly filled result and goes on.
    EXPECT_TRUE(bytes) << "no save file";
    SaveFileData d;
    std::string err;
    if (bytes) {
      EXPECT_TRUE(DecodeSaveFile(bytes->data(), bytes->size(), d, err)) << err;
    }
    return d;
  }
  std::optional<std::string> JsonOf(const SaveFileData& d, const std::string& name) {
    // The file holds hashes, not names, so the name is hashed the same way to find its entry. No
    // match gives nullopt, which never equals an expected text.
    for (auto& e : d.entries)
      if (e.hash == SaveController::Hash(name)) return e.json;
    return std::nullopt;
  }
};

TEST(SaveHash, KnownValues) {
  EXPECT_EQ(SaveController::Hash("abc"), 1099313834);
  EXPECT_EQ(SaveController::Hash(""), 371857150);
  EXPECT_NE(SaveController::Hash("levelSave"), SaveController::Hash("levelNumber"));
  EXPECT_EQ(SaveController::Hash("a\0b"), SaveController::Hash("a"));  // stops at a zero unit
}

TEST_F(SaveTest, FirstRunStartsAtZeroAndTheFirstSaveWritesIt) {
  LogCapture log;
  EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("levelSave"), nullptr);
  EXPECT_TRUE(log.Contains("Save controller has not been initialized"));
  bool loaded = false;
  // Registered before Init, because the load happens inside Init: loaded is checked right after
  // it.
  SaveController::OnSaveLoaded([&] { loaded = true; });
  SaveController::Init(0, false, 0);
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(log.Contains("[Save Controller]: Save is loaded!"));
  auto* level = SaveController::GetSaveObject<SimpleIntSave>("levelSave");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->Value(), 0);
  EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("levelSave"), level) << "the same object each time";
  // With a first argument of false, Save writes only if something was marked; with true it writes
  // regardless.
  SaveController::MarkAsSaveIsRequired();
  SaveController::Save(false, false);
  EXPECT_TRUE(log.Contains("[Save Controller]: Game is saved!"));
  // Merely asking for the object makes an entry, so the starting value 0 is written too.
  EXPECT_EQ(JsonOf(ReadFile(), "levelSave"), std::string(R"({"value":0})"));
  EXPECT_EQ(core::LocalClock::KindOf(ReadFile().lastExitTime), core::LocalClock::KIND_LOCAL) << "the file's form: local time";
}

TEST_F(SaveTest, RoundTripKeepsEntriesAndUntouchedOnesKeepTheirJson) {
  SaveController::Init(0, false, 0);
  SaveController::GetSaveObject<SimpleIntSave>("levelSave")->SetValue(4);
  SaveController::GetSaveObject<SimpleStringSave>("name")->SetValue("Ana");
  SaveController::GetSaveObject<SimpleFloatSave>("volume")->SetValue(1.1f);
  SaveController::GetSaveObject<SimpleBoolSave>("flag")->SetValue(true);
  SaveController::GetSaveObject<SimpleLongSave>("timer")->SetValue(1LL << 40);
  SaveController::Save(true, false);
  // A float is written in the short form 1.1, not with the digits it would show as a double,
  // 1.10000002.
  EXPECT_EQ(JsonOf(ReadFile(), "volume"), std::string(R"({"value":1.1})"));

  Restart();
  auto* level = SaveController::GetSaveObject<SimpleIntSave>("levelSave");
  EXPECT_EQ(level->Value(), 4);
  level->SetValue(5);
  SaveController::MarkAsSaveIsRequired();
  SaveController::Save(false, false);
  Restart();
  // The forced save must carry over the raw JSON of entries that were loaded but never asked for,
  // or name, volume, flag and timer would be lost.
  SaveController::Save(true, false);  // nobody asked for the others in these two runs
  Restart();
  EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("levelSave")->Value(), 5);
  EXPECT_EQ(SaveController::GetSaveObject<SimpleStringSave>("name")->Value(), "Ana");
  EXPECT_FLOAT_EQ(SaveController::GetSaveObject<SimpleFloatSave>("volume")->Value(), 1.1f);
  EXPECT_TRUE(SaveController::GetSaveObject<SimpleBoolSave>("flag")->Value());
  EXPECT_EQ(SaveController::GetSaveObject<SimpleLongSave>("timer")->Value(), 1LL << 40);
  LogCapture log;
  EXPECT_EQ(SaveController::GetSaveObject<SimpleBoolSave>("levelSave"), nullptr) << "one name, one type";
  EXPECT_TRUE(log.Contains("another type"));
}

TEST_F(SaveTest, UnmarkedChangesWaitAndFocusLossWithNothingChangedWritesNothing) {
  SaveController::Init(0, false, 0);
  auto* level = SaveController::GetSaveObject<SimpleIntSave>("levelSave");
  engine::Application::NotifyFocus(false);
  SaveController::WaitForWrites();
  EXPECT_FALSE(engine::FileExists(dir->File("save"))) << "nothing was marked";
  engine::Application::NotifyFocus(true);
  level->SetValue(3);
  SaveController::Save(false, false);
  EXPECT_FALSE(engine::FileExists(dir->File("save")));
  // The mark belongs to the whole save, not to one object, so the 3 set on level earlier goes out
  // along with this one.
  SaveController::GetSaveObject<SimpleIntSave>("other")->SetValue(1);
  SaveController::MarkAsSaveIsRequired();
  engine::Application::NotifyFocus(false);  // threaded, as when the game goes to the background
  SaveController::WaitForWrites();
  EXPECT_EQ(JsonOf(ReadFile(), "levelSave"), std::string(R"({"value":3})")) << "rides along with the next save";
}

TEST_F(SaveTest, AutomaticSavesFollowGameTimeAndClosingSavesAtOnce) {
  SaveController::Init(2, false, 0);
  SaveController::GetSaveObject<SimpleIntSave>("levelSave")->SetValue(1);
  SaveController::MarkAsSaveIsRequired();
  Step(90, 0.02f);  // 1.8 s
  SaveController::WaitForWrites();
  EXPECT_FALSE(engine::FileExists(dir->File("save")));
  // 15 more frames bring the total to 2.1 s, just past the interval of 2 s. The file's gameTime of
  // about 2 shows when the save was taken.
  Step(15, 0.02f);
  SaveController::WaitForWrites();
  EXPECT_TRUE(engine::FileExists(dir->File("save")));
  EXPECT_NEAR(ReadFile().gameTime, 2.0f, 0.05f);
  SaveController::GetSaveObject<SimpleIntSave>("levelSave")->SetValue(8);
  SaveController::MarkAsSaveIsRequired();
  // No WaitForWrites here: quitting must have written the file by the time it returns.
  engine::Application::NotifyQuitting();
  EXPECT_EQ(JsonOf(ReadFile(), "levelSave"), std::string(R"({"value":8})"));
}

TEST_F(SaveTest, UnreadableFilesAreKeptAsideAndTheGameStartsClean) {
  SaveController::Init(0, false, 0);
  SaveController::GetSaveObject<SimpleIntSave>("levelSave")->SetValue(6);
  SaveController::Save(true, false);
  // The first two bad files are made from a valid one, so that only the cut or the one changed bit
  // is wrong.
  auto good = *engine::ReadBinaryFile(dir->File("save"));
  std::vector<std::vector<uint8_t>> bad = {
      std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),  // truncated
      good,                                                                                  // bit-flipped below
      std::vector<uint8_t>{'g', 'a', 'r', 'b', 'a', 'g', 'e'},
  };
  bad[1][good.size() - 1] ^= 0x40;
  for (auto& bytes : bad) {
    // Clears the good copy and record from the first save and the files set aside by the previous
    // round. With the copy in place it would be loaded instead of a clean start, and the count of
    // 1 below would be off.
    for (auto& f : std::filesystem::directory_iterator(dir->path()))
      if (f.path().filename() != "save") std::filesystem::remove(f.path());
    ASSERT_TRUE(engine::WriteFileAtomic(dir->File("save"), bytes.data(), bytes.size()));
    LogCapture log;
    Restart();
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("levelSave")->Value(), 0);
    EXPECT_TRUE(log.Contains("is kept as"));
    std::vector<std::string> aside;
    for (auto& f : std::filesystem::directory_iterator(dir->path()))
      if (f.path().filename().string().rfind("save.unreadable-", 0) == 0) aside.push_back(f.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(*engine::ReadBinaryFile(aside[0]), bytes) << "kept byte for byte";
    EXPECT_FALSE(engine::FileExists(dir->File("save")));
  }
}

// A save path that holds no file: told apart, moved aside as it is, and the game starts.
TEST_F(SaveTest, ASavePathThatIsNoFileIsNamedAndKeptAside) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* reason;
  };
  // Opening a pipe without a writer blocks, and /dev/zero never ends, so the kind of the path has
  // to be known before it is read.
  const Case cases[] = {
      {"a named pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "is a named pipe, not a file"},
      {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); }, "is a directory, not a file"},
      {"a link to a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "is a character device, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all is needed because the directory case leaves a directory set aside. For a link it
    // removes the link and not the device.
    for (auto& f : std::filesystem::directory_iterator(dir->path())) std::filesystem::remove_all(f.path());
    c.make(dir->File("save"));
    LogCapture log;
    Restart();
    EXPECT_TRUE(log.Contains(c.reason));
    EXPECT_TRUE(log.Contains("is kept as"));
    SaveController::GetSaveObject<SimpleIntSave>("levelSave")->SetValue(3);
    SaveController::Save(true, false);
    EXPECT_EQ(JsonOf(ReadFile(), "levelSave"), std::string(R"({"value":3})")) << "a real file takes its place";
  }
}

TEST_F(SaveTest, AnOlderWriteNeverLandsAfterANewerOne) {
  DefaultSaveWrapper w;
  std::vector<uint8_t> older{1}, newer{2};
  std::string error;
  // The third argument orders the writes. The write numbered 1 comes after the one numbered 2 and
  // is dropped, yet returns true: being overtaken is not an error.
  EXPECT_TRUE(w.Write(newer, "save", 2, error));
  EXPECT_TRUE(w.Write(older, "save", 1, error));
  EXPECT_EQ(*engine::ReadBinaryFile(dir->File("save")), newer);
}

TEST_F(SaveTest, ClearStartIgnoresTheFile) {
  SaveController::Init(0, false, 0);
  SaveController::GetSaveObject<SimpleIntSave>("levelSave")->SetValue(6);
  SaveController::Save(true, false);
  SaveController::UnloadStatic();
  LogCapture log;
  bool loaded = false;
  SaveController::OnSaveLoaded([&] { loaded = true; });
  SaveController::Init(0, true, 0);
  EXPECT_TRUE(log.Contains("[Save Controller]: Created clear save!"));
  EXPECT_FALSE(loaded);
  EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("levelSave")->Value(), 0);
}

// A child process saves in a loop and is killed at random moments: the file must always decode.
TEST(SaveCrash, KilledWhileSavingNeverLeavesABrokenFile) {
  testkit::TempDir dir;
  ASSERT_TRUE(engine::DataDirectory::Set(dir.path()));
  uint32_t seed = 12345;
  int decoded = 0;
  for (int round = 0; round < 200; ++round) {
    // Through this pipe the child tells that its first save is done. A kill before that could find
    // no file at all, which would not be a broken one.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      // The fork copied the parent's static state, so the child starts over before it opens the
      // save.
      SaveController::UnloadStatic();
      SaveController::Init(0, false, 0);
      auto* counter = SaveController::GetSaveObject<SimpleIntSave>("counter");
      for (int i = 0; i < 26; ++i) SaveController::GetSaveObject<SimpleStringSave>("pad" + std::to_string(i))->SetValue(std::string(200, 'x'));
      for (;;) {
        counter->SetValue(counter->Value() + 1);
        SaveController::Save(true, false);
        if (ready[1] >= 0) {
          (void)!write(ready[1], "s", 1);  // one save is on disk: the kills may begin
          close(ready[1]);
          ready[1] = -1;
        }
      }
    }
    // With the parent's writing end closed, a child that dies early makes the read return 0 and
    // the test fail, instead of waiting for ever.
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    // Unsigned overflow wraps, which this generator relies on. The wait comes to 500 to 6499
    // microseconds, in the same order on each run, while the point the child has reached still
    // varies.
    seed = seed * 1664525u + 1013904223u;
    std::this_thread::sleep_for(std::chrono::microseconds(500 + seed % 6000));
    kill(pid, SIGKILL);
    int status = 0;
    // Waits until the child is truly gone, so that nothing writes while the files are read.
    waitpid(pid, &status, 0);
    auto bytes = engine::ReadBinaryFile(dir.File("save"));
    if (!bytes) bytes = engine::ReadBinaryFile(dir.File("save.bak"));  // killed between the two renames
    ASSERT_TRUE(bytes) << "round " << round;
    SaveFileData d;
    std::string err;
    ASSERT_TRUE(DecodeSaveFile(bytes->data(), bytes->size(), d, err)) << "round " << round << ": " << err;
    // And the checksum record vouches for what the kill left: nothing is set aside.
    LogCapture log;
    DefaultSaveWrapper w;
    auto root = w.Load("save");
    ASSERT_FALSE(log.Contains("cannot be read")) << "round " << round;
    ASSERT_FALSE(root->saveObjects.empty()) << "round " << round;
    ++decoded;
  }
  EXPECT_EQ(decoded, 200);
}

}  // namespace

namespace {

TEST_F(SaveTest, AnEntryThatCannotBeUsedKeepsTheFileAsLoaded) {
  SaveFileData d;
  // The entry's JSON is cut off, but the file around it is well formed. The load therefore
  // succeeds, and the fault shows only when levelSave is asked for, after log has begun to record.
  d.entries = {{SaveController::Hash("levelSave"), std::string(R"({"value":)"), false},
               {SaveController::Hash("name"), std::string(R"({"value":"Ana"})"), false}};
  d.array = std::vector<int>{0, 1};
  d.list = std::vector<int>{0, 1};
  auto bytes = EncodeSaveFile(d);
  ASSERT_TRUE(engine::WriteFileAtomic(dir->File("save"), bytes.data(), bytes.size()));
  SaveController::Init(0, false, 0);
  LogCapture log;
  EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("levelSave")->Value(), 0);
  EXPECT_TRUE(log.Contains("\"levelSave\" cannot be used as saved (its JSON cannot be read"));
  EXPECT_TRUE(log.Contains("is kept as"));
  EXPECT_EQ(SaveController::GetSaveObject<SimpleStringSave>("name")->Value(), "Ana") << "the others are used";
  std::vector<std::string> aside;
  for (auto& f : std::filesystem::directory_iterator(dir->path()))
    if (f.path().filename().string().rfind("save.unreadable-", 0) == 0) aside.push_back(f.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(*engine::ReadBinaryFile(aside[0]), bytes) << "kept byte for byte";
}

}  // namespace

namespace {

// Writes fail while `failing` is set, as on a full disk; the bytes that did reach it are kept.
class FlakyDisk : public BaseSaveWrapper {
 public:
  bool failing = false;
  int tries = 0;
  std::vector<uint8_t> written;
  std::unique_ptr<GlobalSave> Load(const std::string&) override { return std::make_unique<GlobalSave>(); }
  bool Write(const std::vector<uint8_t>& bytes, const std::string&, uint64_t, std::string& error) override {
    ++tries;
    if (failing) {
      error = "No space left on device";
      return false;
    }
    written = bytes;
    return true;
  }
  void Delete(const std::string&) override {}
};

TEST_F(SaveTest, AFailedWriteKeepsTheDataAndIsTriedAgainUntilItLands) {
  auto disk = std::make_shared<FlakyDisk>();
  SaveController::SetActiveWrapper(disk);
  SaveController::Init(10, false, 0);  // the automatic save waits for the retries
  std::vector<std::string> notices;
  SaveController::OnCannotSave().Subscribe([&](const std::string& m) { notices.push_back(m); });
  disk->failing = true;
  SaveController::GetSaveObject<SimpleIntSave>("levelSave")->SetValue(7);
  LogCapture log;
  SaveController::MarkAsSaveIsRequired();
  SaveController::Save(false, false);
  EXPECT_FALSE(log.Contains("Game is saved!")) << "said only of a write that reached the disk";
  EXPECT_TRUE(log.Contains("No space left on device"));
  EXPECT_TRUE(SaveController::IsSaveRequired()) << "still to be saved";
  EXPECT_FLOAT_EQ(SaveController::RetryDelay(), SaveController::FIRST_RETRY_DELAY);

  // The retries back off: 2 s, then 4 s; the third failure in a row tells the player why.
  Step(90, 0.02f);  // 1.8 s
  EXPECT_EQ(disk->tries, 1);
  // At 2.1 s the first retry has come due and failed again, which doubles the delay to 4 s. About
  // 0.1 s has passed since, which the tolerance of 0.2 allows for.
  Step(15, 0.02f);
  EXPECT_EQ(disk->tries, 2);
  EXPECT_NEAR(SaveController::RetryDelay(), 2 * SaveController::FIRST_RETRY_DELAY, 0.2);
  EXPECT_TRUE(notices.empty());
  Step(205, 0.02f);
  EXPECT_EQ(disk->tries, 3);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "Progress cannot be saved: No space left on device");
  // 8 + 16 + 32 = 56 s bring tries 4, 5 and 6. One more doubling would put the seventh at 120 s,
  // beyond the 100 s watched.
  for (int i = 0; i < 20; ++i) Step(50, 0.1f);  // 100 s
  EXPECT_EQ(disk->tries, 6) << "backed off: 8, 16, 32 s";
  EXPECT_EQ(notices.size(), 1u) << "told once";

  disk->failing = false;
  // Quitting does not wait for the delay that is still running: it writes at once and finds the
  // disk working.
  engine::Application::NotifyQuitting();
  EXPECT_FALSE(SaveController::IsSaveRequired());
  EXPECT_FALSE(SaveController::LastWriteFailed());
  EXPECT_TRUE(log.Contains("Game is saved!"));
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1], "") << "writes work again";
  SaveFileData d;
  std::string err;
  ASSERT_TRUE(DecodeSaveFile(disk->written.data(), disk->written.size(), d, err)) << err;
  EXPECT_EQ(JsonOf(d, "levelSave"), std::string(R"({"value":7})")) << "the change made while the disk was full";
}

TEST_F(SaveTest, AThreadedWriteThatFailsIsNoticedOnTheMainThread) {
  SaveController::Init(0, false, 0);
  SaveController::GetSaveObject<SimpleIntSave>("levelSave")->SetValue(3);
  std::filesystem::create_directory(dir->File("save"));  // the file cannot be put in place
  SaveController::MarkAsSaveIsRequired();
  LogCapture log;
  engine::Application::NotifyFocus(false);
  // After this wait the outcome of the thread has reached the main thread, so the flags below can
  // be read.
  SaveController::WaitForWrites();
  EXPECT_TRUE(SaveController::IsSaveRequired());
  EXPECT_TRUE(SaveController::LastWriteFailed());
  EXPECT_FALSE(log.Contains("Game is saved!"));
  std::filesystem::remove(dir->File("save"));
  // 2.2 s, past the first retry delay of 2 s. WaitForWrites then covers a retry that is still
  // being written.
  Step(110, 0.02f);
  SaveController::WaitForWrites();
  EXPECT_FALSE(SaveController::LastWriteFailed());
  EXPECT_EQ(JsonOf(ReadFile(), "levelSave"), std::string(R"({"value":3})"));
}

}  // namespace

namespace {

class SaveDamageTest : public SaveTest {
 protected:
  // Two saves: the file holds levelSave 7 and coins 40, its previous good copy levelSave 6.
  void SetUp() override {
    SaveTest::SetUp();
    SaveController::Init(0, false, 0);
    SaveController::GetSaveObject<SimpleIntSave>("levelSave")->SetValue(6);
    // The text is itself JSON, so its quotes stand escaped in the file; the pattern that looks for
    // amount\":40 relies on that.
    SaveController::GetSaveObject<SimpleStringSave>("coins")->SetValue(R"({"amount":40})");
    SaveController::Save(true, false);
    SaveController::GetSaveObject<SimpleIntSave>("levelSave")->SetValue(7);
    SaveController::Save(true, false);
    SaveController::UnloadStatic();
    good = *engine::ReadBinaryFile(dir->File("save"));
  }
  // Changes the first occurrence of `from` in the save file to `to`, of the same length.
  void Patch(const std::string& from, const std::string& to) {
    // Starts from the bytes kept by SetUp and not from the file, so two calls do not add up. Equal
    // length keeps the lengths and positions elsewhere in the file right.
    auto bytes = good;
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(at, bytes.end()) << from;
    std::copy(to.begin(), to.end(), at);
    Put("save", bytes);
  }
  // Writes straight to the named file and touches no other, so a record in save.sum no longer fits
  // a changed save.
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir->File(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
  }
  int Aside() {
    int n = 0;
    for (auto& f : std::filesystem::directory_iterator(dir->path()))
      n += f.path().filename().string().rfind("save.unreadable-", 0) == 0;
    return n;
  }
  std::vector<uint8_t> good;
};

TEST_F(SaveDamageTest, ADamagedFileIsSetAsideAndTheLastGoodOneLoaded) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    int level;  // 0: a clean start
    int aside;
  };
  // The first two still read as valid JSON, with 8 for 7 and 50 for 40, so well-formed text is not
  // enough to accept a file. The level must then be 6 from the copy, never the 8 that was patched
  // in.
  std::vector<Case> cases = {
      {"a digit of an entry changed", [&] { Patch(R"({"value":7})", R"({"value":8})"); }, 6, 1},
      {"a byte inside an entry's JSON flipped", [&] { Patch(R"(amount\":40)", R"(amount\":50)"); }, 6, 1},
      {"cut short", [&] { Put("save", std::vector<uint8_t>(good.begin(), good.begin() + 40)); }, 6, 1},
      {"gone, its copy kept", [&] { std::filesystem::remove(dir->File("save")); }, 6, 0},
      {"both damaged", [&] {
         Patch(R"({"value":7})", R"({"value":8})");
         Put("save.bak", {1, 2, 3});
       }, 0, 2},
      {"an older version's save without a record", [&] { std::filesystem::remove(dir->File("save.sum")); }, 7, 0},
  };
  // Read before the loop, since each round empties the directory. The record matches good, so
  // every round starts undamaged and c.damage makes the only fault.
  auto sum = *engine::ReadBinaryFile(dir->File("save.sum"));
  auto bak = *engine::ReadBinaryFile(dir->File("save.bak"));
  for (auto& c : cases) {
    for (auto& f : std::filesystem::directory_iterator(dir->path())) std::filesystem::remove(f.path());
    Put("save", good);
    Put("save.bak", bak);
    Put("save.sum", sum);
    c.damage();
    LogCapture log;
    Restart();
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("levelSave")->Value(), c.level) << c.what;
    EXPECT_EQ(Aside(), c.aside) << c.what;
    if (c.aside > 0) {
      EXPECT_TRUE(log.Contains("is kept as")) << c.what;
    }
    if (c.level == 6) {
      EXPECT_TRUE(log.Contains("the last good save")) << c.what;
    }
    // The player hears of it whenever a file had to be set aside.
    EXPECT_EQ(SaveController::DamageNotice(), c.aside == 0   ? ""
                                              : c.level == 0 ? SaveController::DAMAGE_LOST
                                                             : SaveController::DAMAGE_RECOVERED)
        << c.what;
    SaveController::UnloadStatic();
  }
}

TEST_F(SaveDamageTest, AfterLoadingTheCopyTheNextSaveIsWholeAgain) {
  Patch(R"({"value":7})", R"({"value":8})");
  Restart();
  ASSERT_EQ(SaveController::GetSaveObject<SimpleIntSave>("levelSave")->Value(), 6);
  SaveController::GetSaveObject<SimpleIntSave>("levelSave")->SetValue(9);
  // The damaged file was moved aside by the restart, so this save writes a new one with a record
  // to match, and the next start has nothing to complain about.
  SaveController::Save(true, false);
  LogCapture log;
  Restart();
  EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("levelSave")->Value(), 9);
  EXPECT_FALSE(log.Contains("cannot be read"));
  EXPECT_EQ(JsonOf(ReadFile(), "coins"), std::string(R"({"value":"{\"amount\":40}"})"));
}

}  // namespace

namespace {

TEST_F(SaveTest, OnlyOurOwnStaleTemporariesAreRemoved) {
  // A copy that still runs (our parent stands in for it), one that died, and files not ours.
  std::vector<std::string> kept = {"save.tmp" + std::to_string(getppid()) + ".0", "save.tmpnotes", "save.tmp12.x",
                                   "save.tmp.3"};
  // A temporary is named by the process that wrote it and a number. 999999999 is above the highest
  // process id Linux gives out, so no such process can be running. The kept names have a living
  // process, no process id or no proper number after the dot.
  std::string stale = "save.tmp999999999.4";
  for (auto& n : kept) std::ofstream(dir->File(n)) << "x";
  std::ofstream(dir->File(stale)) << "x";
  SaveController::Init(0, false, 0);
  EXPECT_FALSE(engine::FileExists(dir->File(stale)));
  for (auto& n : kept) EXPECT_TRUE(engine::FileExists(dir->File(n))) << n;
}

TEST_F(SaveTest, ADataDirectoryServesOneRunningGameAtATime) {
  ASSERT_TRUE(engine::DataDirectory::Claim());
  int held[2], answer[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(answer), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // A second copy of the game: it must be refused while the first runs, and not after.
    engine::DataDirectory::Release();  // the descriptor it inherited is the first copy's
    std::string error;
    bool first = engine::DataDirectory::Claim(&error);
    bool named = error.find("in use by another running copy of the game") != std::string::npos;
    char c;
    (void)!read(held[0], &c, 1);
    // The read above returns only after the parent has released the directory, so this second
    // claim is made when it is free.
    bool second = engine::DataDirectory::Claim(&error);
    char out[3] = {static_cast<char>(first), static_cast<char>(named), static_cast<char>(second)};
    (void)!write(answer[1], out, 3);
    // _exit ends the child without running the exit handlers and the rest of the tests that it
    // copied from the parent.
    _exit(0);
  }
  // Gives the child time to make its first claim while this process still holds the directory.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  engine::DataDirectory::Release();  // the first copy ends
  (void)!write(held[1], "r", 1);
  char out[3] = {1, 0, 0};
  ASSERT_EQ(read(answer[0], out, 3), 3);
  waitpid(pid, nullptr, 0);
  EXPECT_FALSE(out[0]) << "refused while the first runs";
  EXPECT_TRUE(out[1]) << "and says so";
  EXPECT_TRUE(out[2]) << "free once it ended";
  for (int fd : {held[0], held[1], answer[0], answer[1]}) close(fd);
}

}  // namespace

namespace {

TEST_F(SaveTest, EntriesThatOnlyTheListHoldsAreUsed) {
  struct Case {
    const char* what;
    std::optional<std::vector<int>> array;
    bool logged;
  };
  // The array and the list both hold positions in entries. A null array lacks both of them, and
  // one with only 1 lacks entry 0, levelSave; the list supplies what is absent and the gap is
  // logged.
  for (Case c : {Case{"a null array", std::nullopt, true}, Case{"an array cut short", std::vector<int>{1}, true},
                 Case{"both whole", std::vector<int>{0, 1}, false}}) {
    SaveController::UnloadStatic();
    SaveFileData d;
    d.entries = {{SaveController::Hash("levelSave"), std::string(R"({"value":4})"), false},
                 {SaveController::Hash("name"), std::string(R"({"value":"Ana"})"), false}};
    d.array = c.array;
    d.list = std::vector<int>{0, 1};
    auto bytes = EncodeSaveFile(d);
    // The save at the end of the previous round left a copy and a record that belong to other
    // bytes than those written here.
    for (auto& f : std::filesystem::directory_iterator(dir->path())) std::filesystem::remove(f.path());
    ASSERT_TRUE(engine::WriteFileAtomic(dir->File("save"), bytes.data(), bytes.size()));
    LogCapture log;
    SaveController::Init(0, false, 0);
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("levelSave")->Value(), 4) << c.what;
    EXPECT_EQ(SaveController::GetSaveObject<SimpleStringSave>("name")->Value(), "Ana") << c.what;
    EXPECT_EQ(log.Contains("entry array lacks"), c.logged) << c.what;
    SaveController::Save(true, false);
    auto again = ReadFile();
    ASSERT_TRUE(again.array) << c.what;
    EXPECT_EQ(again.array->size(), 2u) << c.what << ": written whole";
  }
}

}  // namespace
