/*
 * Drives scripted pointers, queued commands, sound sources and the bare mixer, and checks what the
 * engine reports back. The pointer, command and source tests share the engine fixture and move
 * time on with Step, so an event handed to Script or Push counts from the frame that takes it in,
 * and press and release flags last for that frame alone. Sources play on a silent device, whose
 * history tells what was started and how loud. The mixer and key-mapping tests need no fixture:
 * one renders straight into a sample buffer, the other compares the command returned for each key,
 * button and axis.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"

#include <SDL.h>

#include <optional>
#include <type_traits>

#include "engine/scene/GameObject.h"
#include "tests/support/TestKit.h"

using namespace engine;

namespace {

using InputTest = testkit::EngineTest;

TEST_F(InputTest, ScriptedPointerGivesPressHoldAndReleaseInTheirFrames) {
  // Both actions read the same pointer: click follows the button state, point the position.
  InputAction point("Point"), click("Click");
  // The last field is the time of the event in seconds from the start of the script, which the
  // 0.02 s steps below catch up with.
  Input::Script({{PointerEvent::Type::Down, {10, 10}, 0.05},
                 {PointerEvent::Type::Move, {50, 60}, 0.09},
                 {PointerEvent::Type::Up, {70, 80}, 0.13}});
  struct Seen {
    bool pressed, released, held;
    Vec2 pos;
  };
  std::vector<Seen> frames;
  for (int i = 0; i < 8; ++i) {
    Step(1, 0.02f);
    // The flags hold for one frame only, so each frame is copied as it ends and judged after the
    // loop.
    frames.push_back({click.WasPressedThisFrame(), click.WasReleasedThisFrame(), click.IsPressed(), point.ReadPosition()});
  }
  // Frames end at 0.02, 0.04, ... ; the press lands in frame 3 (0.06), the release in frame 7 (0.14).
  EXPECT_FALSE(frames[1].pressed);
  EXPECT_TRUE(frames[2].pressed && frames[2].held);
  // The pointer is still down here, but the press belongs to the frame before; holding must not
  // repeat it.
  EXPECT_FALSE(frames[3].pressed);
  EXPECT_TRUE(frames[4].held);
  // The move at 0.09 falls into the frame ending at 0.10, which is index 4.
  EXPECT_EQ(frames[4].pos, (Vec2{50, 60}));
  EXPECT_TRUE(frames[6].released && !frames[6].held);
  // The release carries its own position, and the frame that reports it must already show that
  // one, not the last move.
  EXPECT_EQ(frames[6].pos, (Vec2{70, 80}));
  EXPECT_FALSE(frames[7].released);
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameAreBothSeen) {
  // Both events are queued before the step, so a single frame takes them in. A quick tap must
  // still set both flags, while the held state shows how the frame ended.
  Input::Push({PointerEvent::Type::Down, {1, 1}, 0});
  Input::Push({PointerEvent::Type::Up, {1, 1}, 0});
  Step(1);
  EXPECT_TRUE(Input::PressedThisFrame());
  EXPECT_TRUE(Input::ReleasedThisFrame());
  EXPECT_FALSE(Input::IsPressed());
}

// The mixer tells clips apart by address: a copy would escape the per-frame start limit.
static_assert(!std::is_copy_constructible_v<AudioClip> && !std::is_copy_assignable_v<AudioClip>);
// A move that cannot throw lets a std::vector of clips grow without giving up its strong exception
// guarantee.
static_assert(std::is_nothrow_move_constructible_v<AudioClip>);

using AudioTest = testkit::EngineTest;

TEST_F(AudioTest, SilentDeviceKeepsTimeVolumeAndHistory) {
  ASSERT_TRUE(AudioDevice::IsSilent());
  // No rate is passed, so 22050 samples lasting 0.5 s rely on a default of 44100 samples a second.
  auto clip = AudioClip::FromPCM("beep", std::vector<int16_t>(44100 / 2, 1000));  // 0.5 s
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  auto* src = GameObject::Create("s")->Add<AudioSource>();
  src->clip = clip;
  src->SetVolume(0.2f);
  src->pitch = 2;  // twice as fast: 0.25 s
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  // Ten steps reach 0.20 s of the 0.25 s; the three after that reach 0.26 s, just past the end.
  Step(10, 0.02f);
  EXPECT_TRUE(src->isPlaying());
  Step(3, 0.02f);
  EXPECT_FALSE(src->isPlaying());
  ASSERT_FALSE(AudioDevice::History().empty());
  // The source has stopped by now, yet its start stays on record with the volume it had.
  EXPECT_EQ(AudioDevice::History().back().clip, "beep");
  EXPECT_FLOAT_EQ(AudioDevice::History().back().volume, 0.2f);

  src->loop = true;
  src->Play();
  // 2 s is eight times the length of the clip at this pitch, so only looping can keep it playing.
  Step(100, 0.02f);
  EXPECT_TRUE(src->isPlaying());
  src->gameObject().SetActive(false);
  EXPECT_FALSE(src->isPlaying()) << "a disabled source stops";
}

}  // namespace

// One quiet voice passes the mix untouched but for the headroom; pitch plays it faster; a loop
// wraps round; a finished one-shot leaves the mixer.
TEST(MixerTest, QuietVoicesPassCleanlyAndVoicesEndOrLoop) {
  std::vector<int16_t> ramp(100);
  // Each sample is its own index times 100, so an output value tells which sample was read. The
  // top value, 9900, fits into 16 bits.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 100);
  auto clip = AudioClip::FromPCM("ramp", ramp, 1000);
  struct Case {
    float pitch;
    bool loop;
    int frames;
    size_t voicesAfter;
    int16_t lastSample;
  };
  // The last sample follows from the last frame: frame 49 at pitch 1 reads index 49, frame 24 at
  // pitch 2 reads index 48, frame 119 lies past the 100 samples and is silent, and frame 149 of
  // the loop wraps to index 49.
  for (Case c : {Case{1, false, 50, 1, 4900}, Case{2, false, 25, 1, 4800}, Case{1, false, 120, 0, 0},
                 Case{1, true, 150, 1, 4900}}) {
    // The mixer runs at the clip's own rate of 1000, so pitch 1 advances exactly one sample per
    // frame. A new mixer for each case keeps the voice count at one at most.
    Mixer mixer(1000);
    int voice = mixer.Start(clip, 1.f, c.pitch, c.loop);
    // Two interleaved channels per frame, so the last frame fills the last two entries.
    std::vector<int16_t> out(static_cast<size_t>(c.frames) * 2);
    mixer.Render(out.data(), c.frames);
    EXPECT_EQ(mixer.VoiceCount(), c.voicesAfter) << "pitch " << c.pitch << " loop " << c.loop;
    EXPECT_EQ(mixer.IsPlaying(voice), c.voicesAfter == 1);
    EXPECT_NEAR(out[out.size() - 2], c.lastSample * Mixer::kHeadroom, 2) << "pitch " << c.pitch << " loop " << c.loop;
    EXPECT_EQ(out[out.size() - 1], out[out.size() - 2]) << "both channels carry the voice";
    EXPECT_FLOAT_EQ(mixer.LimiterGain(), 1.f) << "a quiet voice never moves the limiter";
  }
}

TEST(KeysTest, KeysAndControllerButtonsMapToTheirCommands) {
  struct Case {
    int key, mods;
    std::optional<Command> command;
  };
  // Modifiers matter for some keys only: either Alt turns Return into Fullscreen and Shift turns
  // Tab into Previous, while Shift leaves M alone. Keys without a command give an empty optional.
  for (Case c : {Case{SDLK_ESCAPE, 0, Command::Back}, Case{SDLK_AC_BACK, 0, Command::Back},
                 Case{SDLK_p, 0, Command::Pause}, Case{SDLK_RETURN, 0, Command::Confirm},
                 Case{SDLK_KP_ENTER, 0, Command::Confirm}, Case{SDLK_SPACE, 0, Command::Confirm},
                 Case{SDLK_RETURN, KMOD_LALT, Command::Fullscreen}, Case{SDLK_RETURN, KMOD_RALT, Command::Fullscreen},
                 Case{SDLK_F11, 0, Command::Fullscreen}, Case{SDLK_m, 0, Command::Mute},
                 Case{SDLK_m, KMOD_LSHIFT, Command::Mute}, Case{SDLK_a, 0, std::nullopt}, Case{SDLK_F10, 0, std::nullopt},
                 Case{SDLK_UP, 0, Command::ScrollUp}, Case{SDLK_DOWN, 0, Command::ScrollDown},
                 Case{SDLK_PAGEUP, 0, Command::PageUp}, Case{SDLK_PAGEDOWN, 0, Command::PageDown},
                 Case{SDLK_HOME, 0, Command::Home}, Case{SDLK_END, 0, Command::End},
                 Case{SDLK_TAB, 0, Command::Next}, Case{SDLK_TAB, KMOD_LSHIFT, Command::Previous},
                 Case{SDLK_LEFT, 0, Command::AimLeft}, Case{SDLK_RIGHT, 0, Command::AimRight},
                 Case{SDLK_1, 0, Command::PowerUp1}, Case{SDLK_KP_2, 0, Command::PowerUp2},
                 Case{SDLK_3, 0, Command::PowerUp3}, Case{SDLK_4, 0, Command::PowerUp4}, Case{SDLK_5, 0, std::nullopt}})
    EXPECT_EQ(Keys::ForKey(c.key, c.mods), c.command) << SDL_GetKeyName(c.key) << " mods " << c.mods;
  EXPECT_EQ(Keys::ForControllerButton(SDL_CONTROLLER_BUTTON_A), Command::Confirm);
  EXPECT_EQ(Keys::ForControllerButton(SDL_CONTROLLER_BUTTON_B), Command::Back);
  EXPECT_EQ(Keys::ForControllerButton(SDL_CONTROLLER_BUTTON_START), Command::Pause);
  EXPECT_EQ(Keys::ForControllerButton(SDL_CONTROLLER_BUTTON_X), Command::PowerUpNext);
  EXPECT_EQ(Keys::ForControllerButton(SDL_CONTROLLER_BUTTON_Y), Command::PowerUpPress);
  EXPECT_EQ(Keys::ForControllerButton(SDL_CONTROLLER_BUTTON_GUIDE), std::nullopt);
  EXPECT_EQ(Keys::ForControllerButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), Command::Next);
  EXPECT_EQ(Keys::ForControllerButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), Command::Previous);
  EXPECT_EQ(Keys::ForControllerAxis(SDL_CONTROLLER_AXIS_LEFTX), engine::Axis::AimX);
  EXPECT_EQ(Keys::ForControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), engine::Axis::Pull);
  EXPECT_EQ(Keys::ForControllerAxis(SDL_CONTROLLER_AXIS_RIGHTX), std::nullopt);
}

TEST_F(InputTest, AKeyPressIsSeenInTheNextFrameOnly) {
  // A pushed command waits in a queue until the next frame makes it current; the frame after that
  // drops it again.
  Keys::Push(Command::Mute);
  EXPECT_FALSE(Keys::Pressed(Command::Mute)) << "not before the frame starts";
  Step(1);
  EXPECT_TRUE(Keys::Pressed(Command::Mute));
  EXPECT_FALSE(Keys::Pressed(Command::Pause));
  Step(1);
  EXPECT_FALSE(Keys::Pressed(Command::Mute));
}
