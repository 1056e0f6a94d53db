/*
 * Turns vibration requests into rumble on one game controller, which is opened on demand and kept
 * in g_pad until it is unplugged or Shutdown runs. Each request is recorded before a controller is
 * looked for, so the record grows without one.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {
HapticsDevice::Request g_last;
int g_count = 0;
SDL_GameController* g_pad = nullptr;

// Reuses the open controller while it is attached; otherwise closes it and takes the first one
// that opens.
SDL_GameController* Pad() {
  if (g_pad && SDL_GameControllerGetAttached(g_pad)) return g_pad;
  if (g_pad) SDL_GameControllerClose(g_pad);
  g_pad = nullptr;
  if (!(SDL_WasInit(SDL_INIT_GAMECONTROLLER) & SDL_INIT_GAMECONTROLLER)) return nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i) && (g_pad = SDL_GameControllerOpen(i))) break;
  return g_pad;
}
}  // namespace

bool HapticsDevice::Vibrate(int amplitude, int64_t milliseconds) {
  amplitude = std::clamp(amplitude, 1, 255);
  g_last = {amplitude, milliseconds};
  ++g_count;
  SDL_GameController* pad = Pad();
  if (!pad) return false;
  // Stretches 1..255 over the 16-bit range: 1 gives 257 and 255 gives 65535.
  Uint16 strength = static_cast<Uint16>(amplitude * 257);
  Uint32 ms = static_cast<Uint32>(std::clamp<int64_t>(milliseconds, 0, 10000));
  return SDL_GameControllerRumble(pad, strength, strength, ms) == 0;
}

bool HapticsDevice::HasDevice() { return Pad() != nullptr; }
HapticsDevice::Request HapticsDevice::LastRequest() { return g_last; }
int HapticsDevice::RequestCount() { return g_count; }
void HapticsDevice::ResetRecord() {
  g_last = {};
  g_count = 0;
}
void HapticsDevice::Shutdown() {
  if (g_pad) SDL_GameControllerClose(g_pad);
  g_pad = nullptr;
}

}  // namespace engine
