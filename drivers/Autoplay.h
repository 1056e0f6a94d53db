#pragma once
// Runs the game with the bot at the controls, headless, and reports what it did.
#include <string>
#include <vector>

#include "engine/scene/Runtime.h"

namespace drivers {

// Why an attempt was lost: out of turns with the recipe's material on the field and in the queue,
// out of turns with material short, a field on which nothing could move, or given up by the bot.
enum class LossCause { None, TurnsWithMaterial, TurnsMaterialShort, Stall, GaveUp };
const char* LossName(LossCause cause);

struct LevelResult {
  int level = 0;  // 0-based
  bool won = false;
  int turns = 0, turnsLimit = 0;
  float seconds = 0;  // game time the attempt took
  int longestChain = 0;  // merges in the longest chain that broke
  int comboEffects = 0;  // blasts and raises the broken chains fired
  LossCause loss = LossCause::None;
  int mergesBeforeFirstLaunch = 0;  // merges the field made on its own, before the first flick
  int stars = 0;  // what the win earned; 0 for a loss
  bool helpGiven = false;  // the attempt had the hand due after repeated losses
};

struct AutoplayReport {
  std::vector<LevelResult> results;
  std::vector<std::string> screenshots;
  std::vector<std::string> failures;  // screenshots that could not be written
  double simulatedSeconds = 0, wallSeconds = 0;
  int startsFromMap = 0;  // attempts begun from the map's level pop-up
  int Wins() const;
};

struct AutoplayOptions {
  int levels = 12;              // attempts to play
  float maxSecondsPerLevel = 240;
  std::string screenshotDir;   // empty: none
  bool render = false;         // draw every frame (slower); screenshots draw their own frames
  float frameTime = 1.f / 60.f;
};

// Steps the current runtime until the bot has made `levels` attempts (a failed attempt counts).
AutoplayReport RunAutoplay(engine::Runtime& runtime, const AutoplayOptions& options);
std::string Describe(const AutoplayReport& report);

}  // namespace drivers
