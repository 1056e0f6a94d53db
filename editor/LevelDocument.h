#pragma once
// The level being edited and the changes made to it: every change is a command that can be undone
// and done again, and nothing changes the level but a command.
#include <functional>
#include <string>
#include <vector>

#include "game/levels/LevelData.h"

namespace editor {

// A change to a level: a name for the undo list and what it does.
struct Command {
  std::string name;
  std::function<void(game::Level&)> apply;
  // Commands of one gesture (a drag, a held key) share a key and undo as one.
  std::string gesture;
};

class LevelDocument {
 public:
  LevelDocument() = default;
  explicit LevelDocument(game::Level level) : level_(std::move(level)) {}

  const game::Level& level() const { return level_; }
  // Applies `c` and makes it the newest step to undo; what was undone before is gone.
  void Do(const Command& c);
  bool Undo();
  bool Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // The name of the step Undo would take back; empty when there is none.
  std::string NextUndo() const { return undo_.empty() ? "" : undo_.back().name; }
  // Ends the current gesture: the next command starts a step of its own even with the same key.
  void EndGesture() { open_ = false; }
  // Whether the level changed since it was opened or last saved.
  bool Changed() const { return serial_ != savedSerial_; }
  void MarkSaved() { savedSerial_ = serial_; }

 private:
  // The level before and after a step: levels are small, so a step keeps both whole.
  struct Step {
    std::string name, gesture;
    game::Level before, after;
    long serialBefore = 0, serialAfter = 0;
  };
  // Takes the newest step of `from` to `to`, leaving the level as it was before it (`back`) or after.
  bool Shift(std::vector<Step>& from, std::vector<Step>& to, bool back);
  game::Level level_;
  std::vector<Step> undo_, redo_;
  bool open_ = false;
  long serial_ = 0, next_ = 0, savedSerial_ = 0;
};

// The commands the editor offers, one per kind of change.
namespace commands {

Command SetShape(game::LevelShapeType shape);
Command SetBackdrop(game::LevelBackgroundType back);
Command AddItem(const game::ItemSave& item);
Command RemoveItem(int index);
Command MoveItem(int index, engine::Vec3 position);
Command TurnItem(int index, float degrees);  // about the axis out of the field
Command ScaleItem(int index, engine::Vec3 scale);

// The level's whole-number fields, by their names in the level file.
enum class Field {
  BubblesOnTheField, TurnsLimit, CoinsReward, TwoStarsTurnsLeft, ThreeStarsTurnsLeft,
  IceBubbles, IceHealth, Boxes, BoxesHealth, CanBeUsedInRandomizer,
};
constexpr int kFieldCount = 10;
const char* FieldName(Field f);  // as the level file and the checker name it
int FieldValue(const game::Level& level, Field f);
Command SetField(Field f, int value);
Command SetNote(const std::string& note);

Command AddLine(const game::Requirement& line);
Command RemoveLine(int index);
Command SetLine(int index, const game::Requirement& line);
Command SetResultPreview(const std::string& name);

Command AddBomb(int movesToSpawn);
Command RemoveBomb(int index);
Command SetBomb(int index, int movesToSpawn);

}  // namespace commands

}  // namespace editor
