/*
 * Brackets a run so that its inputs can be replayed to the same end. BeginRecording captures the
 * options, the data directory and the clock in a Replay and starts the tape; EndRecording adds the
 * events, the frame count and the state hash. For playback, CheckReplay and ReplayOptions come
 * first, then BeginPlayback writes the files back and starts the tape. The tape and the local
 * clock are global state shared by both directions, and EndRunClock puts them back. KeepPlay
 * stores finished plays and prunes the folder.
 */
#include "app/Replays.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "app/StateHash.h"
#include "core/time/LocalClock.h"
#include "core/util/Content.h"
#include "engine/input/Tape.h"
#include "engine/platform/Files.h"
#include "engine/scene/Runtime.h"

namespace app {

namespace fs = std::filesystem;

namespace {
// 4 << 20 is 4,194,304 bytes, the limit passed for each file. A file whose read yields nothing is
// left out of the replay without an error.
constexpr size_t kMaxStartFileBytes = size_t{4} << 20;

// The wall clock of a recorded run is its start plus the run's own unscaled time, so lives
// and timers come out the same on every replay.
void FollowRunClock(int64_t start, int64_t zoneOffset) {
  // Until a Runtime exists the time counts as 0, so the clock stands still at `start`. After 2.5
  // seconds of run time it reads `start` plus 2.5 times TicksPerSecond.
  core::LocalClock::Override([start] {
    double t = engine::Runtime::Exists() ? engine::Runtime::Get().clock().unscaledTime : 0.0;
    return start + static_cast<int64_t>(std::llround(t * core::LocalClock::TicksPerSecond));
  });
  core::LocalClock::SetZoneOffset(zoneOffset);
}

// What the command line and the replay's header name alike.
template <class From, class To>
void CopyRunOptions(const From& from, To& to) {
  // Used in both directions: Options to Replay when recording, Replay to Options when replaying.
  // An option that changes play and is missing here would not reach the replay.
  to.seed = from.seed;
  to.level = from.level;
  to.offline = from.offline;
  to.forceCheck = from.forceCheck;
  to.probeUrl = from.probeUrl;
  to.configUrl = from.configUrl;
  to.adTestScreens = from.adTestScreens;
}

// The files a run starts from: the save, its backup and checksum, the preferences.
std::vector<std::pair<std::string, std::string>> StartFiles(const std::string& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code ec;
  if (dir.empty() || !fs::is_directory(dir, ec)) return files;
  for (auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    // Subdirectories are skipped too, so the plays KeepPlay stores under "replays" do not end up
    // inside the next recording.
    if (!entry.is_regular_file(ec) || name == "lock" || name.find(".tmp") != std::string::npos) continue;
    if (auto bytes = engine::ReadRegularFile(entry.path().string(), kMaxStartFileBytes)) files.emplace_back(name, *bytes);
  }
  // Directory iteration has no fixed order; sorting by name makes the same directory give the same
  // list.
  std::sort(files.begin(), files.end());
  return files;
}
}  // namespace

Replay BeginRecording(const Options& o, const std::string& dataDir, int width, int height, bool headless, bool inGame) {
  Replay r;
  r.version = BREWPOP_VERSION;
  r.content = ContentHash(core::Content::Directory());
  CopyRunOptions(o, r);
  r.inGame = inGame;
  r.autoplay = o.autoplay;
  r.headless = headless;
  r.width = width;
  r.height = height;
  r.files = StartFiles(dataDir);
  // Read before FollowRunClock replaces the clock, since this value is the start that the
  // replacement counts from.
  r.clock = core::LocalClock::UtcNowTicks();
  r.zoneOffset = core::LocalClock::OffsetTicks(r.clock);
  FollowRunClock(r.clock, r.zoneOffset);
  engine::Tape::Record();
  return r;
}

void EndRecording(Replay& r, int64_t frames) {
  r.frames = frames;
  // Copied before EndRunClock below resets the tape.
  r.events = engine::Tape::Events();
  // The game area the run started with, as the host found it (a window may not open at the size asked).
  if (!r.events.empty() && r.events.front().frame == 0 && r.events.front().kind == engine::TapeEvent::Kind::Area) {
    // If 540 by 960 was asked for and the tape opens with an area of 500 by 900, the header says
    // 500 by 900.
    r.width = static_cast<int>(r.events.front().x);
    r.height = static_cast<int>(r.events.front().y);
  }
  r.stateHash = StateHashText();
  EndRunClock();
}

void EndRunClock() {
  engine::Tape::Reset();
  core::LocalClock::Override(nullptr);
}

GameSceneOptions RunSceneOptions(const Options& o, const GameContent& content) {
  GameSceneOptions s;
  s.startLevel = o.level;
  s.autoplay = o.autoplay;
  if (!o.adTestScreens) s.ads = content.startup.ads;
  return s;
}

bool CheckReplay(const Replay& r, const std::string& contentDir, bool anyContent, std::string& error) {
  if (r.version != BREWPOP_VERSION) {
    error = "it was made by version " + r.version + " of the game; this is " + BREWPOP_VERSION;
    return false;
  }
  // `anyContent` excuses a content mismatch only; a version mismatch has already been refused
  // above.
  if (std::string here = ContentHash(contentDir); r.content != here && !anyContent) {
    error = "it was made with other content (" + r.content + ", here " + here + " in " + contentDir + ")";
    return false;
  }
  return true;
}

Options ReplayOptions(const Replay& r, const Options& given) {
  // Starts from default Options, not from a copy of `given`, so whatever is not named here, such
  // as dataDir, demo and record, keeps its default.
  Options o;
  o.headless = given.headless;
  o.headlessForced = given.headlessForced;
  o.verbose = given.verbose;
  o.reducedMotion = given.reducedMotion;  // changes no play
  o.language = given.language;            // nor does this
  o.screenshot = given.screenshot;
  o.contentDir = given.contentDir;
  o.replay = given.replay;
  o.anyContent = given.anyContent;
  CopyRunOptions(r, o);
  // With a frame count that is not negative, PlanRun does not take a headless replay for a bot
  // run, even if the recording was one.
  o.frames = r.frames;
  o.width = r.width;
  o.height = r.height;
  o.windowGiven = true;
  return o;
}

bool BeginPlayback(const Replay& r, const std::string& dataDir, std::string& error) {
  // A failed write returns before the clock and the tape are touched; files written so far stay.
  for (auto& [name, bytes] : r.files) {
    std::string why;
    if (!engine::WriteFileAtomic(dataDir + "/" + name, bytes, &why)) {
      error = "cannot set up the replay's data directory: " + why;
      return false;
    }
  }
  FollowRunClock(r.clock, r.zoneOffset);
  // A tape made without a host (the solver's) names no area: it is the header's.
  std::vector<engine::TapeEvent> events = r.events;
  if (events.empty() || events.front().frame != 0 || events.front().kind != engine::TapeEvent::Kind::Area) {
    engine::TapeEvent area;
    area.kind = engine::TapeEvent::Kind::Area;
    area.x = r.width;
    area.y = r.height;
    events.insert(events.begin(), area);
  }
  engine::Tape::Play(std::move(events));
  return true;
}

bool KeepPlay(const Replay& r, const std::string& dataDir, size_t keep, std::string& error) {
  const std::string dir = dataDir + "/replays";
  std::error_code ec;
  fs::create_directories(dir, ec);
  // Named by the moment it started, so names sort as the plays were made.
  std::time_t t = static_cast<std::time_t>((r.clock - 621355968000000000) / core::LocalClock::TicksPerSecond);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[32];
  // Zero-padded fields from year down to second, in UTC, make name order follow time. The 15
  // characters and the terminator fit the buffer.
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = dir + "/play-" + stamp, name = base + ".replay";
  // A second play started within the same second gets "-2", the next one "-3", so no earlier play
  // is overwritten.
  for (int i = 2; engine::FileExists(name); ++i) name = base + "-" + std::to_string(i) + ".replay";
  if (!WriteReplayFile(name, r, error)) return false;
  std::vector<std::string> plays;
  for (auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".replay") plays.push_back(entry.path().string());
  std::sort(plays.begin(), plays.end());
  // With 23 plays and `keep` at 20, indexes 0 to 2 are removed. Adding to `i` instead of
  // subtracting from size() avoids unsigned wraparound when there are fewer plays than `keep`.
  for (size_t i = 0; i + keep < plays.size(); ++i) fs::remove(plays[i], ec);
  return true;
}

}  // namespace app
