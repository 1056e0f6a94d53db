/*
 * Applies commands to the level and keeps an undo history made of whole copies of the level before
 * and after each step. A command carries a name, a function that changes the level and a gesture
 * key; consecutive commands with the same key fold into one step while the gesture is open. Undo
 * and Redo move steps between two stacks and restore the matching copy, so commands need no
 * inverse. The builders below capture their arguments by value, and those that take a list index
 * check it when the command is applied.
 */
#include "editor/LevelDocument.h"

#include <utility>

namespace editor {

void LevelDocument::Do(const Command& c) {
  // A folded command drops the redo steps as well, since they were recorded from a level that is
  // now different.
  redo_.clear();
  // A command of the open gesture folds into its step: one drag is one undo.
  if (open_ && !undo_.empty() && !c.gesture.empty() && undo_.back().gesture == c.gesture) {
    // Only `after` is renewed; `before` still holds the level from the start of the gesture.
    // Dragging item 3 through fifty positions sends fifty "move 3" commands, and one undo returns
    // it to where it was picked up.
    c.apply(level_);
    undo_.back().after = level_;
    return;
  }
  Step s;
  s.name = c.name;
  s.gesture = c.gesture;
  s.before = level_;
  s.serialBefore = serial_;
  c.apply(level_);
  s.after = level_;
  // Serials are not reused: if step 5 is undone, the next edit gets 6, so the new state cannot be
  // taken for the undone one.
  serial_ = s.serialAfter = ++next_;
  undo_.push_back(std::move(s));
  // An empty gesture key closes the gesture, so the next command starts a step of its own.
  open_ = !c.gesture.empty();
}

bool LevelDocument::Undo() { return Shift(undo_, redo_, true); }
bool LevelDocument::Redo() { return Shift(redo_, undo_, false); }

// Undo and redo are the same move in opposite directions: the top step of `from` is restored and
// goes onto `to`. An empty stack changes nothing and returns false.
bool LevelDocument::Shift(std::vector<Step>& from, std::vector<Step>& to, bool back) {
  if (from.empty()) return false;
  // Without this, a following command with a matching key could fold into the older step now on
  // top of the undo stack.
  open_ = false;
  Step s = std::move(from.back());
  from.pop_back();
  level_ = back ? s.before : s.after;
  serial_ = back ? s.serialBefore : s.serialAfter;
  to.push_back(std::move(s));
  return true;
}

namespace commands {

namespace {
// A command on the item at `index`; an index past the list changes nothing.
Command OnItem(std::string name, int index, std::string gesture, std::function<void(game::ItemSave&)> change) {
  return {std::move(name),
          [index, change](game::Level& l) {
            if (index >= 0 && index < l.ItemsAmount()) change(l.items[static_cast<size_t>(index)]);
          },
          std::move(gesture)};
}
std::vector<game::Requirement>& Lines(game::Level& l) { return l.requirements.recipe.Ingridients; }
}  // namespace

Command SetShape(game::LevelShapeType shape) {
  return {"walls", [shape](game::Level& l) { l.levelShapeType = shape; }, ""};
}
Command SetBackdrop(game::LevelBackgroundType back) {
  return {"backdrop", [back](game::Level& l) { l.levelBackType = back; }, ""};
}
Command AddItem(const game::ItemSave& item) {
  return {std::string("add ") + game::ItemName(item.type), [item](game::Level& l) { l.items.push_back(item); }, ""};
}
// Later items move down one place: removing index 1 of three turns item 2 into item 1, so a
// selection held by index must be renewed.
Command RemoveItem(int index) {
  return {"remove item", [index](game::Level& l) {
            if (index >= 0 && index < l.ItemsAmount()) l.items.erase(l.items.begin() + index);
          }, ""};
}
// The key includes the index, so moves of two different items never fold together. The position is
// absolute, so the last move of a drag decides the result.
Command MoveItem(int index, engine::Vec3 position) {
  return OnItem("move item", index, "move " + std::to_string(index), [position](game::ItemSave& s) { s.position = position; });
}
Command TurnItem(int index, float degrees) {
  return OnItem("turn item", index, "turn " + std::to_string(index), [degrees](game::ItemSave& s) { s.rotation.z = degrees; });
}
Command ScaleItem(int index, engine::Vec3 scale) {
  return OnItem("scale item", index, "scale " + std::to_string(index), [scale](game::ItemSave& s) { s.scale = scale; });
}

// The names are looked up by the enum's value, so their order must follow Field, and a new field
// needs its name at the same place.
const char* FieldName(Field f) {
  static const char* names[] = {"bubblesOnTheFieldAmount", "turnsLimit", "coinsReward", "starsTurnsLeft.two",
                                "starsTurnsLeft.three", "requirements.iceBubblesPerLevel",
                                "requirements.iceBubblesHealth", "requirements.boxesPerLevel",
                                "requirements.boxesHealth", "canBeUsedInRandomizer"};
  return names[static_cast<int>(f)];
}

namespace {
int* FieldOf(game::Level& l, Field f) {
  switch (f) {
    case Field::BubblesOnTheField: return &l.bubblesOnTheFieldAmount;
    case Field::TurnsLimit: return &l.turnsLimit;
    case Field::CoinsReward: return &l.coinsReward;
    case Field::TwoStarsTurnsLeft: return &l.twoStarsTurnsLeft;
    case Field::ThreeStarsTurnsLeft: return &l.threeStarsTurnsLeft;
    case Field::IceBubbles: return &l.requirements.iceBubblesPerLevel;
    case Field::IceHealth: return &l.requirements.iceBubblesHealth;
    case Field::Boxes: return &l.requirements.boxesPerLevel;
    case Field::BoxesHealth: return &l.requirements.boxesHealth;
    // Null marks the one field that is a bool and not an int; SetField and FieldValue handle it
    // themselves.
    case Field::CanBeUsedInRandomizer: return nullptr;
  }
  return nullptr;
}
}  // namespace

int FieldValue(const game::Level& level, Field f) {
  // Must come first, because FieldOf gives null for this field and the line below dereferences its
  // result. The const_cast there serves only to read.
  if (f == Field::CanBeUsedInRandomizer) return level.canBeUsedInRandomizer ? 1 : 0;
  return *FieldOf(const_cast<game::Level&>(level), f);
}

Command SetField(Field f, int value) {
  return {std::string("set ") + FieldName(f),
          [f, value](game::Level& l) {
            // For the bool field any value other than 0 means true. Successive values for one
            // field fold into one undo step while its gesture is open.
            if (int* v = FieldOf(l, f)) *v = value;
            else l.canBeUsedInRandomizer = value != 0;
          },
          std::string("field ") + FieldName(f)};
}
Command SetNote(const std::string& note) {
  return {"note", [note](game::Level& l) { l.note = note; }, "note"};
}

Command AddLine(const game::Requirement& line) {
  return {"add recipe line", [line](game::Level& l) { Lines(l).push_back(line); }, ""};
}
Command RemoveLine(int index) {
  return {"remove recipe line", [index](game::Level& l) {
            if (index >= 0 && index < static_cast<int>(Lines(l).size())) Lines(l).erase(Lines(l).begin() + index);
          }, ""};
}
Command SetLine(int index, const game::Requirement& line) {
  // Replaces the whole line, so the caller passes the parts it wants kept along with the changed
  // one.
  return {"set recipe line", [index, line](game::Level& l) {
            if (index >= 0 && index < static_cast<int>(Lines(l).size())) Lines(l)[static_cast<size_t>(index)] = line;
          }, "line " + std::to_string(index)};
}
Command SetResultPreview(const std::string& name) {
  return {"result picture", [name](game::Level& l) { l.requirements.recipe.resultPreviewName = name; }, ""};
}

Command AddBomb(int movesToSpawn) {
  return {"add bomb", [movesToSpawn](game::Level& l) { l.requirements.bombsData.push_back({movesToSpawn}); }, ""};
}
Command RemoveBomb(int index) {
  return {"remove bomb", [index](game::Level& l) {
            auto& b = l.requirements.bombsData;
            if (index >= 0 && index < static_cast<int>(b.size())) b.erase(b.begin() + index);
          }, ""};
}
Command SetBomb(int index, int movesToSpawn) {
  // The gesture key carries the bomb's index, so stepping one bomb's count is a single undo while
  // changing another starts a new step.
  return {"set bomb", [index, movesToSpawn](game::Level& l) {
            auto& b = l.requirements.bombsData;
            if (index >= 0 && index < static_cast<int>(b.size())) b[static_cast<size_t>(index)].movesToSpawn = movesToSpawn;
          }, "bomb " + std::to_string(index)};
}

}  // namespace commands

}  // namespace editor
