// Every change to a level goes through a command that undoes to the level before it and redoes to
// the level after it; a gesture is one step.
#include <gtest/gtest.h>

#include "editor/LevelDocument.h"
#include "editor/LevelFile.h"

using namespace editor;
using game::Branch;
using game::Item;

namespace {

// Holds one recipe line, one bomb and one item, so that index 0 is valid for the commands that
// change or remove an entry. Its values must differ from those the commands below set, or a
// command would change nothing and fail the test.
game::Level Start() {
  game::Level l;
  l.bubblesOnTheFieldAmount = 10;
  l.turnsLimit = 12;
  l.requirements.recipe.Ingridients = {{Branch::Bat, 1, 2}};
  l.requirements.bombsData = {{3}};
  l.items = {game::ItemSave(Item::Teleport, {1, 1, 0}, {0, 0, 90}, {1, 1, 1})};
  return l;
}

TEST(LevelDocument, EveryKindOfChangeUndoesAndRedoes) {
  namespace c = commands;
  const Command all[] = {
      c::SetShape(game::LevelShapeType::CenterHole),
      c::SetBackdrop(game::LevelBackgroundType::GreenBack),
      c::AddItem(game::ItemSave(Item::Wind, {-1, 2, 0}, {}, {1, 1, 1})),
      c::RemoveItem(0),
      c::MoveItem(0, {0.5f, -2, 0}),
      c::TurnItem(0, 45),
      c::ScaleItem(0, {2, 1.5f, 1}),
      c::SetField(c::Field::BubblesOnTheField, 14),
      c::SetField(c::Field::TurnsLimit, 20),
      c::SetField(c::Field::CoinsReward, 40),
      c::SetField(c::Field::TwoStarsTurnsLeft, 3),
      c::SetField(c::Field::ThreeStarsTurnsLeft, 6),
      c::SetField(c::Field::IceBubbles, 2),
      c::SetField(c::Field::IceHealth, 1),
      c::SetField(c::Field::Boxes, 3),
      c::SetField(c::Field::BoxesHealth, 2),
      c::SetField(c::Field::CanBeUsedInRandomizer, 0),
      c::SetNote("a note"),
      c::AddLine({Branch::Clover, 0, 3}),
      c::RemoveLine(0),
      c::SetLine(0, {Branch::Eyeball, 2, 1}),
      c::SetResultPreview("Potion/2"),
      c::AddBomb(7),
      c::RemoveBomb(0),
      c::SetBomb(0, 9),
  };
  // A fresh document is made for each command, so one undo leads back to the opened level and one
  // redo uses up the whole history. Levels are compared by the text that would be saved.
  for (const Command& cmd : all) {
    SCOPED_TRACE(cmd.name);
    LevelDocument doc(Start());
    const std::string before = LevelFile::Text(doc.level());
    doc.Do(cmd);
    const std::string after = LevelFile::Text(doc.level());
    EXPECT_NE(after, before) << "the command changed nothing";
    EXPECT_TRUE(doc.Changed());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(LevelFile::Text(doc.level()), before);
    EXPECT_FALSE(doc.Changed()) << "back where it was opened";
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(LevelFile::Text(doc.level()), after);
    EXPECT_FALSE(doc.Redo());
  }
}

TEST(LevelDocument, ADragIsOneStepAndANewCommandDropsWhatWasUndone) {
  LevelDocument doc(Start());
  // Eight moves, from x 0 to 1.75, join into one step. EndGesture closes that step; without it the
  // move to 3 would join as well, and the first undo would go back to the start instead of to
  // 1.75.
  for (float x = 0; x < 2; x += 0.25f) doc.Do(commands::MoveItem(0, {x, 0, 0}));
  doc.EndGesture();
  doc.Do(commands::MoveItem(0, {3, 0, 0}));
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.level().items[0].position, (engine::Vec3{1.75f, 0, 0})) << "the second drag undoes alone";
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.level().items[0].position, (engine::Vec3{1, 1, 0})) << "the first drag undoes whole";
  EXPECT_FALSE(doc.CanUndo());
  // Made after both undos, so there are two steps to redo that this change must drop.
  doc.Do(commands::SetField(commands::Field::TurnsLimit, 5));
  EXPECT_FALSE(doc.CanRedo()) << "a new change ends the redo list";
}

TEST(LevelDocument, ACommandOnAnEntryThatIsGoneChangesNothing) {
  LevelDocument doc(Start());
  const std::string before = LevelFile::Text(doc.level());
  // The start level has one line, one bomb and one item, so indices 4, 3, 2 and 5 lie past the end
  // and -1 before the beginning. The document is shared by the commands, so the text must still be
  // the first one after the last of them.
  for (const Command& cmd : {commands::MoveItem(4, {}), commands::RemoveItem(-1), commands::SetLine(3, {}),
                             commands::RemoveBomb(2), commands::SetBomb(5, 1)}) {
    doc.Do(cmd);
    EXPECT_EQ(LevelFile::Text(doc.level()), before) << cmd.name;
  }
}

TEST(LevelDocument, SavingMarksTheLevelUnchangedUntilTheNextChangeOrUndo) {
  LevelDocument doc(Start());
  doc.Do(commands::SetShape(game::LevelShapeType::Leaf));
  // The mark belongs to this place in the history and not to the latest change: an undo moves away
  // from it and the redo returns to it.
  doc.MarkSaved();
  EXPECT_FALSE(doc.Changed());
  doc.Undo();
  EXPECT_TRUE(doc.Changed()) << "the file holds the leaf";
  doc.Redo();
  EXPECT_FALSE(doc.Changed());
}

}  // namespace
