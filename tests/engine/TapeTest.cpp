#include "engine/input/Tape.h"

#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/platform/Application.h"
#include "tests/support/TestKit.h"

using namespace engine;

namespace {

// What the game sees of the input, frame by frame.
struct Seen {
  bool pressed, released, held;
  Vec2 position;
  bool confirm;
  bool focus;
  float wheel;
  bool operator==(const Seen&) const = default;
};

class TapeTest : public testkit::EngineTest {
 protected:
  void TearDown() override {
    Tape::Reset();
    EngineTest::TearDown();
  }
  std::vector<Seen> Watch(int frames, const std::function<void(int)>& devices) {
    std::vector<Seen> seen;
    for (int f = 0; f < frames; ++f) {
      devices(f);
      Step(1);
      seen.push_back({Input::PressedThisFrame(), Input::ReleasedThisFrame(), Input::IsPressed(), Input::PointerPosition(),
                      Keys::Pressed(Command::Confirm), Application::HasFocus(), Input::WheelThisFrame()});
    }
    return seen;
  }
};

// The devices' input recorded where it enters is the same input when the tape plays it back,
// and what the devices send during playback does not reach the game.
TEST_F(TapeTest, PlaybackGivesTheGameTheRecordedInputAndNothingElse) {
  Input::Script({{PointerEvent::Type::Down, {10, 20}, 0.05}, {PointerEvent::Type::Move, {30, 40}, 0.09},
                 {PointerEvent::Type::Up, {50, 60}, 0.13}});
  auto devices = [](int f) {
    if (f == 2) Input::Push({PointerEvent::Type::Down, {5, 5}, 0});
    if (f == 3) Input::Push({PointerEvent::Type::Up, {6, 6}, 0});
    if (f == 4) Keys::Push(Command::Confirm);
    if (f == 5) Input::PushWheel(2);
    if (f == 6) Input::PushFocus(false);
    if (f == 8) Input::PushFocus(true);
  };
  Tape::Record();
  std::vector<Seen> recorded = Watch(10, devices);
  std::vector<TapeEvent> tape = Tape::Events();
  ASSERT_FALSE(tape.empty());

  runtime.reset();
  Input::Reset();
  runtime = std::make_unique<Runtime>();
  Tape::Play(tape);
  Input::Script({{PointerEvent::Type::Down, {90, 90}, 0.01}});
  std::vector<Seen> replayed = Watch(10, [](int f) {
    Input::Push({PointerEvent::Type::Down, {99, 99}, 0});
    if (f == 1) Keys::Push(Command::Back), Input::PushFocus(false);
  });
  EXPECT_EQ(replayed, recorded);
  EXPECT_TRUE(recorded[6].focus == false && recorded[8].focus == true);
}

// A tape recorded on one game area plays on another scaled to it, and on the same one exactly.
TEST_F(TapeTest, PointerIsScaledToTheAreaShown) {
  TapeEvent area;
  area.kind = TapeEvent::Kind::Area;
  area.x = 540;
  area.y = 960;
  TapeEvent down;
  down.kind = TapeEvent::Kind::Pointer;
  down.pointer = PointerEvent::Type::Down;
  down.x = 270.123;
  down.y = 480.5;
  Tape::Play({area, down});
  Tape::SetShownArea(270, 480);
  Step(1);
  EXPECT_FLOAT_EQ(Input::PointerPosition().x, 135.0615f);
  EXPECT_FLOAT_EQ(Input::PointerPosition().y, 240.25f);
  area.frame = down.frame = 1;
  Tape::Play({area, down});
  Tape::SetShownArea(540, 960);
  Step(1);
  EXPECT_EQ(Input::PointerPosition().x, static_cast<float>(270.123));
}

}  // namespace
