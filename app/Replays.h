#pragma once
// Recording a run and playing one back: what the run's options, clock and data directory must
// be for the same inputs to give the same end.
#include <string>

#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/ReplayFile.h"

namespace app {

// Before the host starts: the header from the run's options and its data directory as it is
// now; the tape records and the wall clock follows the run's own time from here on.
Replay BeginRecording(const Options& o, const std::string& dataDir, int width, int height, bool headless, bool inGame);
// After the run: the tape, the frames run and the state the game ended in.
void EndRecording(Replay& r, int64_t frames);
// The tape stops and the wall clock is the system's again (EndRecording does this too).
void EndRunClock();

// The game scene a run of `o` opens: its level, its bot, and the authored ads unless it asks
// for the test screens. A recorded run names the same, so its replay opens the same scene.
GameSceneOptions RunSceneOptions(const Options& o, const GameContent& content);

// Refuses a replay of another version or another content, saying which.
bool CheckReplay(const Replay& r, const std::string& contentDir, bool anyContent, std::string& error);
// The options of the recorded run, for a replay asked with `given` (its display choice kept).
Options ReplayOptions(const Replay& r, const Options& given);
// Puts the recorded files into the replay's own data directory; the tape plays and the wall
// clock is the recorded one.
bool BeginPlayback(const Replay& r, const std::string& dataDir, std::string& error);

// Keeps `r` among the player's last plays in DATA/replays, removing the oldest beyond `keep`.
bool KeepPlay(const Replay& r, const std::string& dataDir, size_t keep, std::string& error);
constexpr size_t kPlaysKept = 20;

}  // namespace app
