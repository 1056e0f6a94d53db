/*
 * Translates keyboard and controller input into commands and axes, and decides who may read them.
 * Push fills a pending list that BeginFrame turns into the current frame's list, so a press lasts
 * one frame whether or not it is read. Pressed and AxisValue serve the game while nobody holds the
 * keys; once there are holders, the last one reads commands through PressedFor.
 */
#include "engine/input/Keys.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {
struct State {
  std::vector<Command> pending, thisFrame;
  std::vector<KeyPress> typedPending, typed;
  // Indexed by the Axis enum's value, 0 to 2; a new Axis needs a longer array. BeginFrame leaves
  // these alone, since a stick held still sends no further events.
  float axes[3] = {0, 0, 0};
  // Addresses serve as identities only and are compared, not dereferenced. A holder must be
  // released before it goes away, or the keys stay held.
  std::vector<const void*> holders;  // the top one last
};
State& s() {
  static State st;
  return st;
}
}  // namespace

std::optional<Command> Keys::ForKey(int keycode, int modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  switch (keycode) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Command::Back;
    case SDLK_p:
    case SDLK_PAUSE:
      return Command::Pause;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // Alt turns Enter into the window's fullscreen switch; without this test the same press
      // would also confirm something in the game.
      return alt ? Command::Fullscreen : Command::Confirm;
    case SDLK_SPACE:
      return Command::Confirm;
    case SDLK_TAB:
      return (modifiers & KMOD_SHIFT) != 0 ? Command::Previous : Command::Next;
    case SDLK_LEFT:
      return Command::AimLeft;
    case SDLK_RIGHT:
      return Command::AimRight;
    case SDLK_F11:
      return Command::Fullscreen;
    case SDLK_m:
      return Command::Mute;
    case SDLK_UP:
      return Command::ScrollUp;
    case SDLK_DOWN:
      return Command::ScrollDown;
    case SDLK_PAGEUP:
      return Command::PageUp;
    case SDLK_PAGEDOWN:
      return Command::PageDown;
    case SDLK_HOME:
      return Command::Home;
    case SDLK_END:
      return Command::End;
    case SDLK_1:
    case SDLK_KP_1:
      return Command::PowerUp1;
    case SDLK_2:
    case SDLK_KP_2:
      return Command::PowerUp2;
    case SDLK_3:
    case SDLK_KP_3:
      return Command::PowerUp3;
    case SDLK_4:
    case SDLK_KP_4:
      return Command::PowerUp4;
    default:
      return std::nullopt;
  }
}

// Gives no Fullscreen or Mute. Pads pushes the result straight onto the queue, past Host::Command,
// which is where Fullscreen is carried out for the keyboard.
std::optional<Command> Keys::ForControllerButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Command::Confirm;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return Command::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return Command::Pause;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Command::ScrollUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Command::ScrollDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Command::AimLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Command::AimRight;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return Command::Next;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return Command::Previous;
    case SDL_CONTROLLER_BUTTON_X:
      return Command::PowerUpNext;
    case SDL_CONTROLLER_BUTTON_Y:
      return Command::PowerUpPress;
    default:
      return std::nullopt;
  }
}

std::optional<Axis> Keys::ForControllerAxis(int axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return Axis::AimX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return Axis::AimY;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return Axis::Pull;
    default:
      return std::nullopt;
  }
}

// The clamp matters at the negative end: a raw -32768 divided by 32767 comes to slightly below -1.
void Keys::SetAxis(Axis a, float value) { s().axes[static_cast<int>(a)] = std::clamp(value, -1.f, 1.f); }

// The sticks are the pages' too: a screen over everything leaves them still.
float Keys::AxisValue(Axis a) { return IsHeld() ? 0.f : s().axes[static_cast<int>(a)]; }

void Keys::Push(Command c) { s().pending.push_back(c); }

namespace {
bool InFrame(Command c) {
  const auto& f = s().thisFrame;
  return std::find(f.begin(), f.end(), c) != f.end();
}
}  // namespace

bool Keys::Pressed(Command c) {
  // These two skip the hold test, but a holder that takes one through PressedFor still removes it
  // from the frame.
  const bool windows = c == Command::Mute || c == Command::Fullscreen;
  return (windows || !IsHeld()) && InFrame(c);
}

void Keys::Hold(const void* holder) {
  // Releasing first keeps each holder in the list once: holding again moves it to the top, and one
  // Release is enough to let go.
  Release(holder);
  s().holders.push_back(holder);
}

// Works from any place in the list, so screens may close in any order; an unknown holder changes
// nothing.
void Keys::Release(const void* holder) { std::erase(s().holders, holder); }

bool Keys::IsHeld() { return !s().holders.empty(); }

bool Keys::PressedFor(const void* holder, Command c) {
  const auto& h = s().holders;
  if (h.empty() || h.back() != holder || !InFrame(c)) return false;
  // Taken: a screen that goes on this press leaves no trace of it for the pages it uncovers.
  std::erase(s().thisFrame, c);
  return true;
}

void Keys::BeginFrame() {
  State& st = s();
  // Replaces the list instead of adding to it, which drops the last frame's unread presses. The
  // clear that follows is needed because a moved-from vector has no promised contents.
  st.thisFrame = std::move(st.pending);
  st.pending.clear();
  st.typed = std::move(st.typedPending);
  st.typedPending.clear();
}

void Keys::PushTyped(KeyPress k) { s().typedPending.push_back(k); }
const std::vector<KeyPress>& Keys::TypedThisFrame() { return s().typed; }

const std::vector<Command>& Keys::ThisFrame() { return s().thisFrame; }
void Keys::ReplaceThisFrame(std::vector<Command> commands) { s().thisFrame = std::move(commands); }

// Forgets the holders and axes too: a screen that is still up must call Hold again.
void Keys::Reset() { s() = State{}; }

}  // namespace engine
