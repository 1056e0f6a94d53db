#pragma once
// The game keeps its portrait shape in any window: the game area is the largest rectangle of
// its aspect centred in the output, and the backdrop fills the rest.
#include "engine/math/Math.h"

namespace engine {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;  // from the top left of the output
  bool operator==(const PixelRect&) const = default;
};

// `aspect` is width / height; 0 or less keeps the whole output.
PixelRect FitAspect(int outputWidth, int outputHeight, float aspect);

// A point in window coordinates (top left origin, the window's own units) as pixels of the game
// area (bottom left origin), through the drawable's scale (2 on a high-DPI screen).
Vec2 WindowToGameArea(Vec2 window, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                      const PixelRect& area);

// A window's first size on a desktop whose usable area is `desktopWidth` x `desktopHeight`: a
// size that fits with its frame is kept exactly; a larger one shrinks, keeping its shape, to fit.
struct WindowSize {
  int w = 0, h = 0;
  bool operator==(const WindowSize&) const = default;
};
WindowSize FitDesktop(int width, int height, int desktopWidth, int desktopHeight);

}  // namespace engine
