#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Letterbox.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Renderer;
class Camera;
class Texture;

struct GraphicsConfig {
  bool headless = true;  // an offscreen software target instead of a window
  int width = 540;
  int height = 960;
  std::string title = "Brewpop";
  bool vsync = true;
  float aspect = 0;       // width / height the game area keeps; 0: the whole output
  int minWidth = 0, minHeight = 0;  // the smallest window
  bool fullscreen = false;
  std::shared_ptr<Texture> icon;  // the window's icon; none: the system's
};

struct DrawStats {
  int drawCalls = 0;
  int triangles = 0;
};

// The drawing device: a window, or an offscreen surface. Renders the world's renderers by
// sorting order, then the overlay passes (the user interface) by their order.
class Graphics {
 public:
  static bool Init(const GraphicsConfig& config, std::string* error = nullptr);
  // Why a window on this video driver would show nothing, or empty when it can show one.
  static std::string InvisibleDriverProblem(const std::string& driver);
  static std::string DisplayName();  // DISPLAY and WAYLAND_DISPLAY as set
  static void Shutdown();
  static bool IsOpen();
  static bool IsHeadless();
  static SDL_Renderer* Device();
  static SDL_Window* Window();
  static uint32_t DeviceGeneration();  // changes with every Init, so stale textures are dropped
  static int Width();   // pixels of the game area
  static int Height();
  static PixelRect GameArea();  // where the game area sits in the output
  static void SyncOutputSize();  // after a window resize
  // The game area's shape from now on (width / height; 0: the whole output), for a program whose
  // screens differ in shape, as the level editor's and the game's do.
  static void SetAspect(float aspect);
  static bool IsFullscreen();
  static void SetFullscreen(bool on);  // the desktop's size, without changing the display mode

  static void Render();   // draws one frame into the target
  static void Present();  // shows it (window only)
  // The frames per second a window should keep to when the display does not pace it: 0 when
  // vsync was granted (or headless), else the display's refresh rate (60 when unknown).
  static int UnpacedFrameCap();
  static bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

  static Color clearColor;

  static void Register(Renderer* r);
  static void Unregister(Renderer* r);
  using PassId = int;
  static PassId AddOverlayPass(int order, std::function<void()> draw);
  static void RemoveOverlayPass(PassId id);

  // Draws triangles given in pixel coordinates with the origin at the top left.
  static void DrawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                           int indexCount);
  static void FillRect(Rect pixelsTopLeft, Color c);
  static DrawStats LastFrameStats();
};

}  // namespace engine
