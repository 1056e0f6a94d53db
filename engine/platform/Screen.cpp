/*
 * Keeps the game's screen settings in file-level variables, so they can be set and read before any
 * window exists. SDL is asked only while its video subsystem is running.
 */
#include "engine/platform/Screen.h"

#include <SDL.h>

namespace engine {

namespace {
int g_sleep = Screen::SystemSetting;
int g_fps = -1;
int g_w = 1080, g_h = 1920;
bool g_hasSafe = false;
Rect g_safe;
}  // namespace

// Any value but NeverSleep lets the screen saver run again.
void Screen::SetSleepTimeout(int value) {
  g_sleep = value;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (value == NeverSleep) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  }
}
int Screen::sleepTimeout() { return g_sleep; }
void Screen::SetTargetFrameRate(int fps) { g_fps = fps; }
int Screen::targetFrameRate() { return g_fps; }
int Screen::refreshRate() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_DisplayMode mode;
    // SDL reports a rate of 0 when it does not know it, hence the fallback.
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  }
  return 60;
}
int Screen::width() { return g_w; }
int Screen::height() { return g_h; }
Rect Screen::safeArea() {
  return g_hasSafe ? g_safe : Rect{0, 0, static_cast<float>(g_w), static_cast<float>(g_h)};
}
void Screen::SetSafeArea(Rect r) {
  g_safe = r;
  g_hasSafe = true;
}
void Screen::ClearSafeArea() { g_hasSafe = false; }
void Screen::SetSize(int w, int h) {
  g_w = w;
  g_h = h;
}

}  // namespace engine
