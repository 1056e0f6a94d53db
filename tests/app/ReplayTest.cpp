/*
 * Exercises the replay format as text and whole runs of the game through its command line. One
 * hand-built replay feeds the round trip, the damaged copies and the store of last plays, so its
 * values are shared state between those tests. The run tests record the bot twice into a temporary
 * directory, compare the two files, then play back altered copies and judge each by its exit code.
 * These runs share one process, so anything a run leaves behind can reach the next.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "app/ReplayFile.h"
#include "app/Replays.h"
#include "app/Run.h"
#include "core/time/LocalClock.h"
#include "core/util/Content.h"
#include "engine/input/Tape.h"
#include "tests/support/TestKit.h"

namespace {

using engine::TapeEvent;

// Returns 2 when the arguments do not parse, which also fails the test; the 0 and 1 expected below
// come from the run itself.
int RunGame(std::vector<std::string> args) {
  std::string error;
  auto o = app::ParseCommandLine(args, error);
  EXPECT_TRUE(o) << error;
  return o ? app::Run(*o) : 2;
}

// Events must be added in frame order, because the reader refuses a frame lower than the one above
// it; equal frames are fine, as with the two at 7. The damage cases search the formatted text for
// pieces such as "5 up 12.5", so a value changed here may need changing there too.
app::Replay EveryKindOfEvent() {
  app::Replay r;
  r.version = "1.2.3";
  r.content = "00112233aabbccdd";
  r.seed = 18446744073709551615ull;
  r.level = 22;
  r.headless = false;
  r.probeUrl = "http://example.invalid/ping";
  r.clock = 638000000000000000;
  r.zoneOffset = -36000000000;
  // The length 14 is given because the text starts with a zero byte: without it the string would
  // end there and be empty.
  r.files = {{"save", std::string("\0\1binary\nbytes", 14)}, {"prefs.json", "{\"a\": 1}"}};
  r.frames = 99;
  r.stateHash = "0123456789abcdef";
  auto add = [&](int64_t frame, TapeEvent::Kind kind, double x = 0, double y = 0, int value = 0) {
    TapeEvent e;
    e.frame = frame;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.value = value;
    r.events.push_back(e);
    // Good only until the next add, since push_back may move the events.
    return &r.events.back();
  };
  add(0, TapeEvent::Kind::Area, 540, 960);
  add(0, TapeEvent::Kind::FrameTime, 1.0 / 60);
  // 0.1 + 0.2 is 0.30000000000000004 as a double, so a writer that rounds to fewer digits fails
  // the exact comparison.
  add(3, TapeEvent::Kind::Pointer, 0.1 + 0.2, 1e-7)->pointer = engine::PointerEvent::Type::Down;
  add(4, TapeEvent::Kind::Pointer, 12.5, 960)->pointer = engine::PointerEvent::Type::Move;
  add(5, TapeEvent::Kind::Pointer, 12.5, 959.75)->pointer = engine::PointerEvent::Type::Up;
  add(6, TapeEvent::Kind::Wheel, -3);
  add(7, TapeEvent::Kind::Command, 0, 0, static_cast<int>(engine::Command::Confirm));
  add(7, TapeEvent::Kind::Command, 0, 0, static_cast<int>(engine::Command::AimRight));
  add(8, TapeEvent::Kind::Focus, 0, 0, 0);
  add(8, TapeEvent::Kind::Close);
  TapeEvent* answer = add(9, TapeEvent::Kind::Answer, 0, 0, 1);
  answer->answerKind = 2;
  answer->status = 503;
  answer->error = "the server said no";
  // Line breaks, quotes and spaces in a body must survive a format that is read line by line.
  answer->body = "{\n  \"config\": \"with spaces\"\n}";
  // A dt is stored as the float the frame was given.
  r.events[1].x = static_cast<float>(1.0 / 60);
  return r;
}

TEST(ReplayFile, KeepsEveryFieldAndEventExactly) {
  app::Replay r = EveryKindOfEvent();
  app::Replay back;
  std::string error;
  ASSERT_TRUE(app::ParseReplay(app::FormatReplay(r), back, error)) << error;
  EXPECT_EQ(back.version, r.version);
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.level, r.level);
  EXPECT_EQ(back.headless, r.headless);
  EXPECT_EQ(back.probeUrl, r.probeUrl);
  EXPECT_EQ(back.clock, r.clock);
  EXPECT_EQ(back.zoneOffset, r.zoneOffset);
  EXPECT_EQ(back.files, r.files);
  EXPECT_EQ(back.frames, r.frames);
  EXPECT_EQ(back.stateHash, r.stateHash);
  EXPECT_EQ(back.events, r.events);
}

// A damaged file is refused with what is wrong: one changed byte anywhere, a cut, another kind of file.
TEST(ReplayFile, RefusesWhatIsDamagedSayingWhy) {
  const std::string good = app::FormatReplay(EveryKindOfEvent());
  // Replaces the first match only. The piece must occur in the good text, otherwise replace throws
  // out_of_range.
  auto changed = [&](const std::string& find, const std::string& by) {
    std::string s = good;
    s.replace(s.find(find), find.size(), by);
    return s;
  };
  // A changed line with its checksum made again: the reader still refuses what it cannot read.
  auto resealed = [&](const std::string& find, const std::string& by) {
    std::string s = changed(find, by);
    // Cuts from the last "check " to the end, so the old checksum is gone before the new one is
    // made.
    return app::SealReplay(s.erase(s.rfind("check ")));
  };
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  // "seed 1" matches the first digit of 18446744073709551615. The resealed cases get past the
  // checksum and must fail on the line itself: moving the focus event from frame 8 to 1 puts it
  // after one at frame 7.
  const Case cases[] = {
      {"a changed byte in an event", changed("5 up 12.5", "5 up 13.5"), "checksum does not match"},
      {"a changed byte in the header", changed("seed 1", "seed 2"), "checksum does not match"},
      {"a changed checksum", changed("check ", "check 0"), "checksum does not match"},
      {"cut short", good.substr(0, good.size() / 2), "no checksum"},
      {"not a replay", "{\"save\": 1}\n", "not a replay"},
      {"an unknown key", resealed("7 key confirm", "7 key launch"), "line "},
      {"a position that is no number", resealed("5 up 12.5", "5 up nan"), "not an event"},
      {"events out of order", resealed("8 focus 0", "1 focus 0"), "before the one above"},
      {"a file named with a path", resealed("file c2F2ZQ==", "file Li4vc2F2ZQ=="), "cannot read 'file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::Replay out;
    std::string error;
    EXPECT_FALSE(app::ParseReplay(c.text, out, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// The bot's play recorded and played again ends in the same state, twice in one process; a replay
// of other content or another version is refused, and one whose inputs changed ends elsewhere.
TEST(Replay, SameSeedAndInputsEndTheSameAndOthersAreRefused) {
  testkit::TempDir dir;
  const std::string a = dir.File("a.replay"), b = dir.File("b.replay");
  for (const std::string& file : {a, b})
    ASSERT_EQ(RunGame({"--headless", "--level", "23", "--seed", "7", "--autoplay", "--frames", "600", "--record", file}), 0);
  app::Replay ra, rb;
  std::string error;
  ASSERT_TRUE(app::ReadReplayFile(a, ra, error)) << error;
  ASSERT_TRUE(app::ReadReplayFile(b, rb, error)) << error;
  EXPECT_EQ(ra.stateHash, rb.stateHash);
  EXPECT_EQ(ra.events, rb.events);
  EXPECT_GT(ra.events.size(), 10u) << "the bot's touches are on the tape";
  EXPECT_EQ(RunGame({"--headless", "--replay", a}), 0);

  // Each variant starts from a copy of the first recording, so it differs only in what the change
  // touches and the recording stays as it was.
  auto variant = [&](const std::string& name, auto change) {
    app::Replay r = ra;
    change(r);
    EXPECT_TRUE(app::WriteReplayFile(dir.File(name), r, error));
    return dir.File(name);
  };
  EXPECT_EQ(RunGame({"--headless", "--replay", variant("version.replay", [](app::Replay& r) { r.version = "0.0.1"; })}), 1);
  // Played twice, refused and then accepted with the flag, which shows that the content alone
  // stood in the way.
  const std::string other = variant("content.replay", [](app::Replay& r) { r.content = "0000000000000000"; });
  EXPECT_EQ(RunGame({"--headless", "--replay", other}), 1);
  EXPECT_EQ(RunGame({"--headless", "--any-content", "--replay", other}), 0) << "asked, it plays on other content";
  // Mirrors the touches, so x 100 becomes 440, while frames and order stay valid and the file can
  // still be read.
  EXPECT_EQ(RunGame({"--headless", "--replay", variant("moved.replay", [](app::Replay& r) {
                       for (auto& e : r.events)
                         if (e.kind == TapeEvent::Kind::Pointer) e.x = 540 - e.x;
                     })}),
            1);
  EXPECT_EQ(RunGame({"--headless", "--replay", dir.File("missing.replay")}), 1);
  EXPECT_FALSE(engine::Tape::Playing() || engine::Tape::Recording()) << "a run leaves no tape behind";
}

// A player's runs are kept as their last plays; the oldest go beyond the number kept.
TEST(Replay, KeepsThePlayersLastPlays) {
  testkit::TempDir dir;
  app::Replay r = EveryKindOfEvent();
  std::string error;
  for (int i = 0; i < 5; ++i) {
    // The clocks lie 600 seconds apart, and int64_t{i} keeps the product in 64 bits. The seed
    // marks which play a file holds.
    r.clock = 638000000000000000 + int64_t{i} * 600 * core::LocalClock::TicksPerSecond;
    r.seed = static_cast<uint64_t>(i);
    ASSERT_TRUE(app::KeepPlay(r, dir.path(), 3, error)) << error;
  }
  std::vector<std::string> kept;
  for (auto& e : std::filesystem::directory_iterator(dir.File("replays"))) kept.push_back(e.path().string());
  // A directory is listed in no set order; sorting by name puts the earliest clock first.
  std::sort(kept.begin(), kept.end());
  ASSERT_EQ(kept.size(), 3u);
  app::Replay oldest;
  ASSERT_TRUE(app::ReadReplayFile(kept[0], oldest, error)) << error;
  // Of the seeds 0 to 4, the limit of 3 leaves 2, 3 and 4.
  EXPECT_EQ(oldest.seed, 2u);
}

TEST(Replay, CommandLineRefusesWhatTheReplayNames) {
  for (const char* other : {"--level", "--seed", "--frames", "--data-dir"}) {
    std::string error;
    // The "3" gives each option a value, and the error must name the option, so a refusal for some
    // other reason does not pass.
    EXPECT_FALSE(app::ParseCommandLine({"--replay", "x.replay", other, "3"}, error)) << other;
    EXPECT_NE(error.find(other), std::string::npos) << error;
  }
}

}  // namespace
