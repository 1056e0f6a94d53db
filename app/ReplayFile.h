#pragma once
// A recorded run as a small text file: a header naming the game's version, the content, the
// run's options and the data directory it started from, the tape of inputs per frame, the
// state it ended in, and a checksum over all of it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Tape.h"

namespace app {

struct Replay {
  std::string version;
  std::string content;  // ContentHash() of the content it was made with
  uint64_t seed = 1;
  int level = -1;            // the level opened at once (from 0; from 1 in the file), -1: the menu
  bool inGame = false;       // started in the game scene, without the loading scene
  bool autoplay = false;     // made by the bot: ad breaks were off
  bool headless = true;      // the run had no window (connection checks skipped)
  bool offline = false, forceCheck = false;
  std::string probeUrl, configUrl;
  bool adTestScreens = false;  // --ads test
  int64_t clock = 0;         // the wall clock at the start, in save-file ticks
  int64_t zoneOffset = 0;    // the time zone's offset from UTC then, in ticks
  float frameTime = 1.f / 60.f;
  int width = 540, height = 960;  // the game area at the start
  std::vector<std::pair<std::string, std::string>> files;  // the data directory at the start: name, bytes
  int64_t frames = 0;        // frames run
  std::string stateHash;     // the state at the end
  std::vector<engine::TapeEvent> events;
};

std::string FormatReplay(const Replay& r);
// `body` (every line up to the checksum) with its checksum line after it.
std::string SealReplay(std::string body);
// Reads a replay; false with the reason when it is damaged or not a replay.
bool ParseReplay(const std::string& text, Replay& out, std::string& error);
bool WriteReplayFile(const std::string& path, const Replay& r, std::string& error);
bool ReadReplayFile(const std::string& path, Replay& out, std::string& error);

// A hash of every file under the content directory, names and bytes, in name order.
std::string ContentHash(const std::string& contentDir);

}  // namespace app
