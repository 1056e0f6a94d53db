// The editor's window driven as a designer drives it, through the pointer and the keys: an item
// placed from the panel, dragged in one undo step, turned by the wheel, and the faults shown.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameContent.h"
#include "editor/EditorRun.h"
#include "editor/EditorView.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestKit.h"

using namespace editor;
using engine::PointerEvent;
using engine::Vec2;
using engine::Vec3;

namespace {

// Builds the editor over a state that the test owns. Tests push pointer and key events through the
// input queue and then read the state, which the view changes as it handles them.
class EditorWindow : public testkit::EngineTest {
 protected:
  // The graphics, the content and the document have to be in place before the scene is built over
  // them. The height of 960 is also used by Spot, so the two must change together.
  void SetUp() override {
    EngineTest::SetUp();
    OpenGraphics(1140, 960);
    std::vector<std::string> faults;
    state.content = app::GameContent::Load(faults);
    ASSERT_TRUE(state.content) << (faults.empty() ? "" : faults.front());
    state.doc = LevelDocument(NewLevel());
    state.file = dir->File("made.json");
    std::string error;
    // The stop callback sets a flag and nothing more, so a test can see that the editor asked to
    // stop and still go on stepping.
    view = BuildEditorScene(state, [this] { stopped = true; }, &error);
    ASSERT_TRUE(view) << error;
    Step(2);
  }
  // A spot of the panel by its label, in the pointer's pixels (origin bottom left).
  Vec2 Spot(const std::string& label) {
    // The panel's rectangles count y from the top and the pointer from the bottom, so a centre at
    // y 100 becomes 860. An unknown label records a failure and returns the zero point, and the
    // test goes on from there.
    for (const Hit& h : view->Spots())
      if (h.label == label) return {h.rect.center().x, 960 - h.rect.center().y};
    ADD_FAILURE() << "no spot " << label;
    return {};
  }
  Vec2 At(Vec3 world) {
    Vec3 s = engine::Camera::main()->WorldToScreen(world);
    return {s.x, s.y};
  }
  // Gives the press, the four moves and the release a frame each. The moves go by quarters, so a
  // drag from 0 to 4 passes 1, 2, 3 and 4; several moves are needed to show that a drag is still
  // one undo step.
  void Drag(Vec2 from, Vec2 to) {
    engine::Input::Push({PointerEvent::Type::Down, from});
    Step(1);
    for (int i = 1; i <= 4; ++i) {
      engine::Input::Push({PointerEvent::Type::Move, from + (to - from) * (static_cast<float>(i) / 4)});
      Step(1);
    }
    engine::Input::Push({PointerEvent::Type::Up, to});
    Step(1);
  }
  void Key(int keycode, int modifiers = 0) {
    engine::Keys::PushTyped({keycode, modifiers});
    Step(1);
  }
  // Writing and reading in binary keeps line ends as they are, so texts can be compared byte for
  // byte.
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string Read(const std::string& path) {
    std::ostringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
  }
  EditorState state;
  EditorView* view = nullptr;
  bool stopped = false;
};

TEST_F(EditorWindow, AnItemIsPlacedDraggedInOneStepAndTurnedByMouse) {
  // The first tap picks the kind in the panel and the second places it on the field.
  Tap(Spot("BounceZone"));
  Tap(At({-1.5f, 2.5f, 0}));
  ASSERT_EQ(state.doc.level().ItemsAmount(), 1);
  EXPECT_EQ(state.doc.level().items[0].position, (Vec3{-1.5f, 2.5f, 0})) << "placed where clicked, on the grid";
  EXPECT_EQ(state.selected, 0);

  // The end lies slightly off the grid on purpose: 1.03 must become 1 and -2.02 become -2.
  Drag(At({-1.5f, 2.5f, 0}), At({1.03f, -2.02f, 0}));
  EXPECT_EQ(state.doc.level().items[0].position, (Vec3{1.f, -2.f, 0})) << "dragged and snapped";
  engine::Input::PushWheel(1);
  Step(1);
  EXPECT_EQ(state.doc.level().items[0].rotation.z, 15.f);

  // The first undo takes back the turn by the wheel and the second the whole drag, although it was
  // made of four moves. The redo after them brings back the drag but not the turn.
  Key(SDLK_z, KMOD_LCTRL);
  Key(SDLK_z, KMOD_LCTRL);
  EXPECT_EQ(state.doc.level().items[0].position, (Vec3{-1.5f, 2.5f, 0})) << "the drag undoes as one";
  Key(SDLK_y, KMOD_LCTRL);
  EXPECT_EQ(state.doc.level().items[0].position, (Vec3{1.f, -2.f, 0}));
}

TEST_F(EditorWindow, AnItemOutsideTheWallsIsAFaultAtItAndTheLevelIsNotSaved) {
  Tap(Spot("+ line"));
  Tap(Spot("Wind"));
  Tap(At({0, 0, 0}));
  ASSERT_EQ(state.doc.level().ItemsAmount(), 1);
  // The drag itself is allowed to leave the walls; it is the save that refuses the level and names
  // the field. Undoing the drag puts the item back at the centre, and the same save then succeeds.
  Drag(At({0, 0, 0}), At({4.2f, 0, 0}));
  Step(1);
  Key(SDLK_s, KMOD_LCTRL);
  EXPECT_NE(state.message.find("not saved"), std::string::npos) << state.message;
  EXPECT_NE(state.message.find("items[0].position"), std::string::npos) << state.message;
  Key(SDLK_z, KMOD_LCTRL);
  Key(SDLK_s, KMOD_LCTRL);
  EXPECT_EQ(state.message, "saved " + state.file);
  EXPECT_FALSE(state.doc.Changed());
}

TEST_F(EditorWindow, OneKeyAppliesTheMeasuredLimitAndUndoesLikeAnyChange) {
  Key(SDLK_l);
  EXPECT_EQ(state.doc.level().turnsLimit, 15) << "nothing measured yet";
  state.measured = true;
  // The four plays end in 6, 7, 9 and 11, and the key takes the 11.
  state.plays = {{false, true, 6}, {false, true, 7}, {true, true, 9}, {true, true, 11}};
  Key(SDLK_l);
  EXPECT_EQ(state.doc.level().turnsLimit, 11);
  Key(SDLK_z, KMOD_LCTRL);
  EXPECT_EQ(state.doc.level().turnsLimit, 15);
}

TEST_F(EditorWindow, F5AsksToPlayTheLevel) {
  Key(SDLK_F5);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(state.next, EditorState::Next::Play);
}

TEST_F(EditorWindow, UndoWhileDraggingTheItemItTakesAwayEndsTheDrag) {
  Tap(Spot("BounceZone"));
  Tap(At({0, 0, 0}));
  ASSERT_EQ(state.doc.level().ItemsAmount(), 1);
  engine::Input::Push({PointerEvent::Type::Down, At({0, 0, 0})});
  Step(1);
  // Pushed without a step, so that the undo typed next is handled in the same frame as this move.
  engine::Input::Push({PointerEvent::Type::Move, At({1, 1, 0})});
  Key(SDLK_z, KMOD_LCTRL);  // in the frame the pointer moves: the drag would reach the removed item
  // The button is still down, but the drag has ended with its item, so this move must not count as
  // a change; a change would drop the redo that is used below.
  engine::Input::Push({PointerEvent::Type::Move, At({2, 1, 0})});
  Step(1);
  engine::Input::Push({PointerEvent::Type::Up, At({1, 1, 0})});
  Step(1);
  EXPECT_EQ(state.doc.level().ItemsAmount(), 0);
  EXPECT_EQ(state.selected, -1) << "the pick went with the item";
  Key(SDLK_y, KMOD_LCTRL);
  ASSERT_EQ(state.doc.level().ItemsAmount(), 1);
  EXPECT_EQ(state.doc.level().items[0].position, (Vec3{0, 0, 0})) << "the pointer moved no item, the redo was kept";
}

// Listing a level kept elsewhere copies it beside the database, but never over another level of
// that name.
TEST_F(EditorWindow, ListingALevelFromElsewhereNeverReplacesAListedOne) {
  const std::string db = dir->File("content"), shipped = db + "/level_003.json";
  std::filesystem::create_directories(db);
  std::filesystem::create_directories(dir->File("home"));
  Write(db + "/database.json", "{\"levels\": [\"level_003.json\"]}\n");
  Write(shipped, "the shipped level");
  state.databasePath = db + "/database.json";
  // The file has the name of a listed level but lies in another folder and holds something else,
  // which is the clash to be refused. Both the listed level and the database must stay as they
  // were.
  state.file = dir->File("home/level_003.json");
  Tap(Spot("+ line"));  // a level the checker passes
  Key(SDLK_d, KMOD_LCTRL);
  EXPECT_NE(state.message.find("another level"), std::string::npos) << state.message;
  EXPECT_EQ(Read(shipped), "the shipped level");
  EXPECT_EQ(Read(db + "/database.json"), "{\"levels\": [\"level_003.json\"]}\n");

  // With a free name the level is saved at its own place and a copy is put beside the database. No
  // file with the .part ending may remain there.
  state.file = dir->File("home/level_new.json");
  Key(SDLK_d, KMOD_LCTRL);
  EXPECT_EQ(state.message, "saved and listed in " + state.databasePath);
  EXPECT_EQ(Read(db + "/level_new.json"), Read(state.file));
  EXPECT_FALSE(std::filesystem::exists(db + "/level_new.json.part"));

  state.file = shipped;  // the listed file itself saves and stays listed
  Key(SDLK_d, KMOD_LCTRL);
  EXPECT_EQ(state.message, "saved and listed in " + state.databasePath);
}

// Unsaved changes hold the first close, by the keys or the window's button, and a second one
// closes; a change made after the warning is asked about again.
TEST_F(EditorWindow, AFirstCloseWithUnsavedChangesIsHeld) {
  Tap(Spot("BounceZone"));
  Tap(At({0, 0, 0}));
  // Closing by key goes through the stop callback and closing by the window's button through the
  // application, but the two share one warning.
  Key(SDLK_q, KMOD_LCTRL);
  EXPECT_FALSE(stopped);
  // A search from position 0 that returns 0 means the message begins with this text.
  EXPECT_EQ(state.message.rfind("Unsaved changes: close again to discard", 0), 0u) << state.message;
  // The arrow key moves the selected item, which is a change the last warning did not cover, so
  // the next close is held again.
  Key(SDLK_RIGHT);
  engine::Input::PushClose();
  Step(1);
  EXPECT_FALSE(engine::Application::IsClosing()) << "the moved item is news";
  EXPECT_EQ(state.message.rfind("Unsaved changes", 0), 0u) << state.message;
  engine::Input::PushClose();
  Step(1);
  EXPECT_TRUE(engine::Application::IsClosing());
}

TEST_F(EditorWindow, ASavedLevelClosesAtOnce) {
  Tap(Spot("+ line"));
  Tap(Spot("BounceZone"));
  Tap(At({0, 0, 0}));
  Key(SDLK_s, KMOD_LCTRL);
  engine::Input::PushClose();
  Step(1);
  EXPECT_TRUE(engine::Application::IsClosing());
  Key(SDLK_q, KMOD_LCTRL);
  EXPECT_TRUE(stopped);
}

// Keys of the opened file that a save drops hold the first save, and the message names them.
TEST_F(EditorWindow, ASaveThatDropsKeysOfTheFileWaitsForASecond) {
  Tap(Spot("+ line"));
  // Set by hand here, in the form in which opening a file reports the dropped keys.
  state.lost = {"/turnLimit"};
  Key(SDLK_s, KMOD_LCTRL);
  EXPECT_NE(state.message.find("not saved: a save drops /turnLimit"), std::string::npos) << state.message;
  EXPECT_FALSE(std::filesystem::exists(state.file));
  Key(SDLK_s, KMOD_LCTRL);
  EXPECT_EQ(state.message, "saved " + state.file);
  // The accepted save clears the list, so later saves are not held for the same keys.
  EXPECT_TRUE(state.lost.empty());
}

}  // namespace
