#pragma once
// Reads the level database from content JSON and checks it whole: every fault is reported with
// its file and field, and a database with any fault is refused.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/levels/LevelData.h"

namespace game {

class LevelContent {
 public:
  // `dir` holds database.json and the level files it lists. Faults are appended as
  // "file: field 'a.b[2]': what is wrong"; the result is none when there is any. Every file read
  // must lie inside `contentRoot` (`dir` when empty) once links are resolved.
  static std::shared_ptr<LevelDatabase> Load(const std::string& dir, std::vector<std::string>& faults,
                                             const std::string& contentRoot = "");
  // The game's own levels under the content directory.
  static std::shared_ptr<LevelDatabase> LoadGame(std::vector<std::string>& faults);
  // One level file's object read and checked against `db`'s families and catalogues, as Load
  // does for each file it lists; faults are appended naming `file`. The editor checks with it.
  static std::shared_ptr<Level> ReadLevel(const nlohmann::json& level, const std::string& file, const LevelDatabase& db,
                                          std::vector<std::string>& faults);
};

}  // namespace game
