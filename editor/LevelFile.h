#pragma once
// A level as the game ships it: the level file's text, written in one key order so that a diff
// shows what changed, read back and checked by the content checker's own reader.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/levels/LevelData.h"

namespace editor {

// A fault of the level as the checker words it, with the field it names and, when the field is
// inside a placed item, recipe line or bomb, that entry's index.
struct Fault {
  std::string field;    // "items[2].position", "turnsLimit"; empty for the whole level
  std::string message;  // what is wrong
  int item = -1, line = -1, bomb = -1;
};

class LevelFile {
 public:
  // The level in the level file's form and key order; fields left at their absent meaning are
  // left out, as the shipped files do.
  static nlohmann::ordered_json ToJson(const game::Level& level);
  static std::string Text(const game::Level& level);
  // The faults the content checker finds in `level` against `db`'s families and catalogues.
  static std::vector<Fault> Check(const game::Level& level, const game::LevelDatabase& db);
  // Reads and checks the file at `path`; none, with the checker's faults, when it cannot be played.
  static std::shared_ptr<game::Level> Read(const std::string& path, const game::LevelDatabase& db,
                                           std::vector<std::string>& faults);
  // For editing: the level of `path`, with `lost` naming (as JSON pointers) what the file holds
  // that a save would drop or write otherwise. With faults it opens only when nothing is lost, so
  // a value the checker refused is never replaced unseen; `faults` gets what the checker finds.
  static std::shared_ptr<game::Level> ReadToEdit(const std::string& path, const game::LevelDatabase& db,
                                                 std::vector<std::string>& faults, std::vector<std::string>& lost);
  // Writes the level to `path` (whole or not at all); refused, with the faults, when the checker
  // finds any.
  static bool Save(const game::Level& level, const game::LevelDatabase& db, const std::string& path,
                   std::vector<std::string>& faults);
  // Lists the level file `fileName` in the level database at `databasePath` (once); the rest of
  // the database is left as it was.
  static bool AddToDatabase(const std::string& databasePath, const std::string& fileName, std::string& error);
};

// The faults of the checker's lines ("file: field 'a.b[2]': what"), with their entries found.
Fault ParseFault(const std::string& line);

// Writes `text` to `path` by way of a file beside it, so a failed write leaves the old file.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error);

}  // namespace editor
