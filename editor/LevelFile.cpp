/*
 * Turns a level into its JSON text and back, and judges a level by that text alone. Checking
 * parses the text that saving would write and hands it to the game's reader, so checking, saving
 * and the comparison made when opening for editing all rest on one serialiser. A level field that
 * the serialiser leaves out is therefore unseen by the checker and gone after a save. Faults
 * travel as the reader's text lines and are split into field, message and entry index where
 * needed. Saves and database updates go through a temporary file and a rename.
 */
#include "editor/LevelFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/util/Content.h"
#include "core/util/Curve.h"
#include "game/levels/LevelContent.h"

namespace editor {

using nlohmann::ordered_json;

namespace {

// A float as its shortest text reads, so 0.1f is written 0.1 and a whole number without a point.
ordered_json Number(float v) {
  // The bound keeps the cast within int64_t's range; an infinity equals its own floor but fails
  // the bound.
  if (v == std::floor(v) && std::abs(v) < 1e9f) return static_cast<int64_t>(v);
  // Widening 0.1f straight to double would print as 0.10000000149011612; the shortest float text
  // "0.1", read again as a double, prints as 0.1. to_chars writes no terminator, so the string is
  // built from its end pointer.
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::strtod(std::string(text, end).c_str(), nullptr);
}
ordered_json Vector(engine::Vec3 v) { return ordered_json::array({Number(v.x), Number(v.y), Number(v.z)}); }

// The index in "name[N]" at the start of `field`, or -1.
int IndexOf(const std::string& field, const std::string& name) {
  // The bracket is part of the match, so a longer name that merely starts with `name` does not
  // count. For "items[2].position" and "items", atoi starts at the 2 and stops at the bracket.
  if (field.compare(0, name.size() + 1, name + "[") != 0) return -1;
  return std::atoi(field.c_str() + name.size() + 1);
}

}  // namespace

ordered_json LevelFile::ToJson(const game::Level& l) {
  ordered_json o;
  o["note"] = l.note;
  o["bubblesOnTheFieldAmount"] = l.bubblesOnTheFieldAmount;
  o["turnsLimit"] = l.turnsLimit;
  o["coinsReward"] = l.coinsReward;
  // One set value writes both, so the other goes out with its negative number.
  if (l.twoStarsTurnsLeft >= 0 || l.threeStarsTurnsLeft >= 0)
    o["starsTurnsLeft"] = {{"two", l.twoStarsTurnsLeft}, {"three", l.threeStarsTurnsLeft}};
  o["canBeUsedInRandomizer"] = l.canBeUsedInRandomizer;
  o["levelShapeType"] = static_cast<int>(l.levelShapeType);
  o["levelBackType"] = static_cast<int>(l.levelBackType);
  const game::GeneralLevelTarget& t = l.requirements;
  ordered_json req = ordered_json::object();
  // Either count above zero writes the pair, so a half-filled pair still reaches the checker
  // instead of vanishing from the text. The boxes below follow the same rule.
  if (t.iceBubblesPerLevel > 0 || t.iceBubblesHealth > 0) {
    req["iceBubblesPerLevel"] = t.iceBubblesPerLevel;
    req["iceBubblesHealth"] = t.iceBubblesHealth;
  }
  if (t.boxesPerLevel > 0 || t.boxesHealth > 0) {
    req["boxesPerLevel"] = t.boxesPerLevel;
    req["boxesHealth"] = t.boxesHealth;
  }
  if (!t.bombsData.empty()) {
    ordered_json bombs = ordered_json::array();
    for (const game::BombData& b : t.bombsData) bombs.push_back({{"movesToSpawn", b.movesToSpawn}});
    req["bombsData"] = bombs;
  }
  // Unlike the optional parts, the recipe is written even with no name and no lines.
  ordered_json recipe;
  recipe["ResultPreview"] = t.recipe.resultPreviewName;
  ordered_json lines = ordered_json::array();
  for (const game::Requirement& r : t.recipe.Ingridients)
    lines.push_back({{"branch", static_cast<int>(r.branch)}, {"stageId", r.stageId}, {"amount", r.amount}});
  recipe["Ingridients"] = lines;
  req["recipe"] = recipe;
  o["requirements"] = req;
  if (!l.items.empty()) {
    ordered_json items = ordered_json::array();
    for (const game::ItemSave& s : l.items)
      items.push_back({{"type", static_cast<int>(s.type)},
                       {"position", Vector(s.position)},
                       {"rotation", Vector(s.rotation)},
                       {"scale", Vector(s.scale)}});
    o["items"] = items;
  }
  return o;
}

std::string LevelFile::Text(const game::Level& level) { return ToJson(level).dump(2) + "\n"; }

// Splits "a.json: field 'items[2].position': bad" into the field "items[2].position" and the
// message "bad", with item 2 while line and bomb stay -1. A line without that form is kept whole
// as the message, with an empty field.
Fault ParseFault(const std::string& line) {
  Fault f;
  f.message = line;
  static const std::string kField = ": field '";
  auto at = line.find(kField);
  if (at == std::string::npos) return f;
  auto end = line.find("': ", at + kField.size());
  if (end == std::string::npos) return f;
  f.field = line.substr(at + kField.size(), end - at - kField.size());
  f.message = line.substr(end + 3);
  f.item = IndexOf(f.field, "items");
  f.line = IndexOf(f.field, "requirements.recipe.Ingridients");
  f.bomb = IndexOf(f.field, "requirements.bombsData");
  return f;
}

// The level that the reader builds is dropped; only the lines it adds count. "level" stands where
// a file path would, as there may be no file yet.
std::vector<Fault> LevelFile::Check(const game::Level& level, const game::LevelDatabase& db) {
  std::vector<std::string> lines;
  // The checker reads the level as its file would hold it: what it passes, the game plays.
  game::LevelContent::ReadLevel(nlohmann::json::parse(Text(level)), "level", db, lines);
  std::vector<Fault> faults;
  for (auto& l : lines) faults.push_back(ParseFault(l));
  return faults;
}

namespace {
// The file's level as the checker reads it, and the file's own values; none when it cannot be parsed.
std::shared_ptr<game::Level> ReadWithJson(const std::string& path, const game::LevelDatabase& db, std::vector<std::string>& faults,
                                          nlohmann::json& file) {
  try {
    // A bare file name has an empty parent path, so "." is passed as its folder.
    std::string dir = std::filesystem::path(path).parent_path().string();
    file = core::Content::ParseJson(path, core::Content::ReadText(path, core::Content::kLevelBytes, dir.empty() ? "." : dir));
    return game::LevelContent::ReadLevel(file, path, db, faults);
  } catch (const core::ContentError& e) {
    // Only a ContentError becomes a fault here; an exception of an unrelated type goes on to the
    // caller.
    faults.push_back(e.what());
    return nullptr;
  }
}
}  // namespace

std::shared_ptr<game::Level> LevelFile::Read(const std::string& path, const game::LevelDatabase& db,
                                             std::vector<std::string>& faults) {
  // The caller's list may already hold faults, so only growth during this read counts as failure.
  size_t before = faults.size();
  nlohmann::json file;
  auto level = ReadWithJson(path, db, faults, file);
  return faults.size() > before ? nullptr : level;
}

std::shared_ptr<game::Level> LevelFile::ReadToEdit(const std::string& path, const game::LevelDatabase& db,
                                                   std::vector<std::string>& faults, std::vector<std::string>& lost) {
  size_t before = faults.size();
  nlohmann::json file;
  auto level = ReadWithJson(path, db, faults, file);
  if (!level) return nullptr;
  // What the file holds that a save would not write back as it is: a key the game does not know
  // (misspelt, a note of the designer's), or a value the reader had to replace.
  const nlohmann::json held = file.flatten(), written = nlohmann::json::parse(Text(*level)).flatten();
  // Only the file's own keys are walked, so what a save would add is not reported. Numbers compare
  // by value, so 1 and 1.0 are equal. contains comes first because [] on a const object requires
  // the key to exist.
  for (auto it = held.begin(); it != held.end(); ++it)
    if (!written.contains(it.key()) || written[it.key()] != it.value()) lost.push_back(it.key());
  // With a fault, a replaced value may be one the checker names: such a level is not opened.
  if (faults.size() > before && !lost.empty()) return nullptr;
  // The level may come back along with new faults, when nothing would be lost; callers must test
  // the pointer, not whether `faults` is empty.
  return level;
}

// The temporary file lies in the target's own folder, so the rename stays within one directory. On
// either failure it is removed and `error` is set.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
  const std::string part = path + ".part";
  {
    // The inner block closes the stream before the rename below.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    // Buffered text may fail only when it is pushed out, so the flush must come before the test.
    out.flush();
    if (!out) {
      error = "cannot write " + part;
      std::remove(part.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  if (ec) {
    error = "cannot replace " + path + ": " + ec.message();
    std::remove(part.c_str());
    return false;
  }
  return true;
}

// The check runs first, so a refused level leaves the file untouched. The text is built again from
// the same unchanged level, so what is written is what was checked.
bool LevelFile::Save(const game::Level& level, const game::LevelDatabase& db, const std::string& path,
                     std::vector<std::string>& faults) {
  std::vector<Fault> found = Check(level, db);
  if (!found.empty()) {
    // Splitting a line dropped its leading file name, so the line is put together again with the
    // real path.
    for (auto& f : found) faults.push_back(path + ": " + (f.field.empty() ? "" : "field '" + f.field + "': ") + f.message);
    return false;
  }
  std::string error;
  if (!WriteWhole(path, Text(level), error)) {
    faults.push_back(error);
    return false;
  }
  return true;
}

bool LevelFile::AddToDatabase(const std::string& databasePath, const std::string& fileName, std::string& error) {
  ordered_json db;
  try {
    // An ordered_json keeps the database's keys in their order when it is written back; the
    // default json type would sort them.
    db = ordered_json::parse(core::Content::ReadText(databasePath, core::Content::kLevelBytes,
                                                     std::filesystem::path(databasePath).parent_path().string()));
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  if (!db.is_object() || !db.contains("levels") || !db["levels"].is_array()) {
    error = databasePath + ": field 'levels': a list is expected";
    return false;
  }
  // A name already listed is a success without any write, so repeated calls leave the file alone.
  for (auto& name : db["levels"])
    if (name == fileName) return true;
  db["levels"].push_back(fileName);
  return WriteWhole(databasePath, db.dump(2) + "\n", error);
}

}  // namespace editor
