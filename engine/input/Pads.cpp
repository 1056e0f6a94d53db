/*
 * Keeps the list of open controllers and passes their presses and stick movements to Keys. Handle
 * claims controller events even when the button or axis has no mapping, so the host's own switch
 * skips them.
 */
#include "engine/input/Pads.h"

#include <SDL.h>

#include <vector>

#include "engine/input/Keys.h"

namespace engine {

namespace {
std::vector<SDL_GameController*>& open() {
  static std::vector<SDL_GameController*> pads;
  return pads;
}
}  // namespace

bool Pads::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) open().push_back(pad);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      // The event's id here is an instance id, while the one for an added device is an index, so
      // detached pads are found by asking each one.
      std::erase_if(open(), [](SDL_GameController* pad) {
        if (SDL_GameControllerGetAttached(pad)) return false;
        SDL_GameControllerClose(pad);
        return true;
      });
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      if (auto c = Keys::ForControllerButton(e.cbutton.button)) Keys::Push(*c);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (auto a = Keys::ForControllerAxis(e.caxis.axis)) {
        float v = e.caxis.value / 32767.f;
        Keys::SetAxis(*a, *a == Axis::AimY ? -v : v);  // SDL's stick reads y down
      }
      return true;
    default:
      return false;
  }
}

void Pads::CloseAll() {
  // Must run before SDL_Quit, as Host::Shutdown does.
  for (SDL_GameController* pad : open()) SDL_GameControllerClose(pad);
  open().clear();
}

}  // namespace engine
