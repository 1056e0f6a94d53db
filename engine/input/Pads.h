#pragma once
// Game controllers: opened as they are plugged in, their buttons turned into commands and their
// stick and trigger into axes (see Keys). The host feeds it every event.
union SDL_Event;

namespace engine {

class Pads {
 public:
  // True when the event was a controller's.
  static bool Handle(const SDL_Event& e);
  static void CloseAll();
};

}  // namespace engine
