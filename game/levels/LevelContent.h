#pragma once
// Reads the level database from content JSON and checks it whole: every fault is reported with
// its file and field, and a database with any fault is refused.
#include <memory>
#include <string>
#include <vector>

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
};

}  // namespace game
