#pragma once
// The solver's plays and what they add up to per level: the table, the CSV and the curve.
#include <string>
#include <vector>

#include "drivers/Autoplay.h"
#include "game/levels/LevelData.h"

namespace tools {

struct Play {
  int level = 0, seed = 0;  // level 1-based
  bool casual = false, won = false;
  int turns = 0, limit = 0, chain = 0, effects = 0;
  double seconds = 0, simulated = 0, wall = 0;
  int powerUps = 0;  // extra-moves presses that saved a last turn
  drivers::LossCause loss = drivers::LossCause::None;
  int earlyMerges = 0;  // merges before the first launch
  int stars = 0;        // of a win
  bool helped = false;  // played as the attempt after three losses in a row
  bool helpGiven = false;
};
std::string ToLine(const Play& p);
bool FromLine(const std::string& line, Play& p);

struct SkillStats {
  int plays = 0, wins = 0;
  double meanShare = 0, maxShare = 0;  // turns the wins used, as a share of the limit
  double WinRate() const { return plays ? static_cast<double>(wins) / plays : 0; }
};

struct LevelRow {
  int level = 0, limit = 0, chain = 0;
  std::string shape;
  SkillStats perfect, casual;
  double effects = 0;  // combo effects per play
  double casualThreeStars = 0;  // share of the casual wins that earned three stars
  double casualCombos = 0;      // share of the casual plays that saw a combo effect
};

std::vector<LevelRow> Summarise(const std::vector<Play>& plays, const game::LevelDatabase& db);
std::string Table(const std::vector<LevelRow>& rows, const std::vector<Play>& plays);
// The losses of each level and skill by cause.
std::string LossLines(const std::vector<Play>& plays);
// How often the bot pressed the extra-moves button, and in which plays.
std::string PowerUpLine(const std::vector<Play>& plays);
bool WritePlays(const std::vector<Play>& plays, const std::string& path, std::string* error);
bool WriteCsv(const std::vector<LevelRow>& rows, const std::string& path, std::string* error);
// Per level, above: the casual win rate as bars and the turn shares as lines; below: the casual wins with
// three stars and the casual plays that saw a combo effect.
bool DrawCurve(const std::vector<LevelRow>& rows, const std::string& path, std::string* error);

}  // namespace tools
