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
// ends after that frame; a taker holds it until the game itself closes.
TEST(CloseRequestTest, TheCloseButtonEndsTheRunUnlessTheGameTakesIt) {
  struct Case {
    bool taken;
    int64_t frames;
  };
  for (Case c : {Case{false, 1}, Case{true, 10}}) {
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
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    EXPECT_EQ(host.Run(), c.frames) << (c.taken ? "taken" : "not taken");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Application::IsClosing(), !c.taken);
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
