/*
 * Works out where the game area sits in the output, how window points map into it and how large a
 * first window may be. The functions are pure arithmetic without shared state; the rectangle from
 * FitAspect is what WindowToGameArea expects as its area.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect FitAspect(int outputWidth, int outputHeight, float aspect) {
  PixelRect r{0, 0, std::max(1, outputWidth), std::max(1, outputHeight)};
  if (aspect <= 0) return r;
  // Too wide gives bars at the sides, otherwise above and below. 1920 x 1080 at 0.5625 gives
  // 607.5, rounded to 608, with x = 656.
  if (r.w > r.h * aspect) {
    int w = std::clamp(static_cast<int>(std::lround(r.h * aspect)), 1, r.w);
    r.x = (r.w - w) / 2;
    r.w = w;
  } else {
    int h = std::clamp(static_cast<int>(std::lround(r.w / aspect)), 1, r.h);
    r.y = (r.h - h) / 2;
    r.h = h;
  }
  return r;
}

Vec2 WindowToGameArea(Vec2 window, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                      const PixelRect& area) {
  float sx = static_cast<float>(drawableWidth) / static_cast<float>(std::max(1, windowWidth));
  float sy = static_cast<float>(drawableHeight) / static_cast<float>(std::max(1, windowHeight));
  return {window.x * sx - static_cast<float>(area.x), static_cast<float>(area.y + area.h) - window.y * sy};
}

WindowSize FitDesktop(int width, int height, int desktopWidth, int desktopHeight) {
  // Room for the window manager's title bar and borders, in pixels.
  constexpr int kFrameWidth = 16, kFrameHeight = 48;
  if (width <= 0 || height <= 0 || desktopWidth <= 0 || desktopHeight <= 0) return {width, height};
  // The smaller ratio rules, so both sides fit: 540 x 960 on 1366 x 768 gives 720 / 960 = 0.75,
  // hence 405 x 720.
  const float s = std::min({1.f, static_cast<float>(desktopWidth - kFrameWidth) / static_cast<float>(width),
                            static_cast<float>(desktopHeight - kFrameHeight) / static_cast<float>(height)});
  if (s >= 1) return {width, height};
  return {std::max(1, static_cast<int>(static_cast<float>(width) * s)), std::max(1, static_cast<int>(static_cast<float>(height) * s))};
}

}  // namespace engine
