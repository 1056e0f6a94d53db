#include <SDL.h>

#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/input/Tape.h"
#include "engine/platform/Application.h"
#include "engine/scene/Time.h"
#include "tests/support/TestKit.h"

using namespace engine;

namespace {

// The window's close button reaches the run as the desktop sends it: without a taker the run
// ends after that frame; a taker holds it until the game itself closes. A quit from outside
// (a signal, the session ending) ends the run at once, asking no one.
TEST(CloseRequestTest, TheCloseButtonEndsTheRunUnlessTheGameTakesIt) {
  struct Case {
    bool button, taken;
    int64_t frames;
    int asked;
  };
  for (Case c : {Case{true, false, 1, 1}, Case{true, true, 10, 1}, Case{false, true, 0, 0}}) {
    testkit::TempDir dir;
    Host host;
    HostConfig config;
    config.dataDir = dir.path();
    config.frames = 10;
    config.audio = false;
    std::string error;
    ASSERT_TRUE(host.Start(config, &error)) << error;
    int asked = 0;
    int taker = Application::OnCloseRequested([&] {
      ++asked;
      return c.taken;
    });
    SDL_Event close{};
    if (c.button) {
      close.type = SDL_WINDOWEVENT;
      close.window.event = SDL_WINDOWEVENT_CLOSE;
    } else {
      close.type = SDL_QUIT;
    }
    ASSERT_EQ(SDL_PushEvent(&close), 1) << SDL_GetError();
    EXPECT_EQ(host.Run(), c.frames) << (c.button ? "the button, " : "a quit, ") << (c.taken ? "taken" : "not taken");
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(Application::IsClosing(), c.button && !c.taken);
    Application::Unsubscribe(taker);
    host.Shutdown();
  }
}

class CloseTape : public testkit::EngineTest {
 protected:
  void TearDown() override {
    Tape::Reset();
    EngineTest::TearDown();
  }
};

// A close the game took (it asked the player) is on the tape and heard again in the replay.
TEST_F(CloseTape, ATakenCloseIsRecordedAndPlayedBack) {
  std::vector<int64_t> heard;
  auto listen = [&] { return Application::OnCloseRequested([&] { return heard.push_back(Time::frameCount()), true; }); };
  listen();
  Tape::Record();
  Step(3);
  Input::PushClose();
  Step(3);
  std::vector<TapeEvent> tape = Tape::Events();
  ASSERT_EQ(heard.size(), 1u);
  const int64_t recorded = heard[0];
  heard.clear();

  runtime.reset();
  Application::Reset();
  Input::Reset();
  runtime = std::make_unique<Runtime>();
  int taker = listen();
  Tape::Play(tape);
  Input::PushClose();  // the devices' own during playback reach nobody
  Step(6);
  EXPECT_EQ(heard, std::vector<int64_t>{recorded});
  EXPECT_FALSE(Application::IsClosing());
  Application::Unsubscribe(taker);
}

}  // namespace
