/*
 * Owns the SDL window or offscreen surface, draws each frame into it, and maps points for the
 * camera. Init builds the target and SyncOutputSize fits the game area into it, passing the size
 * to Screen, from which Camera takes its pixel dimensions. Render clears the output, draws the
 * registered renderers through the main camera, then runs the overlay passes; Present shows the
 * result in a window. The device state sits in one file-wide State, while enabled cameras have a
 * list of their own.
 */
#include "engine/render/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

// The backdrop when no camera is enabled; otherwise the main camera's backgroundColor is used.
Color Graphics::clearColor{0.1f, 0.1f, 0.12f, 1};

namespace {
struct Pass {
  Graphics::PassId id;
  int order;
  std::function<void()> draw;
};
// Renderers and passes are kept apart from the device handles: Shutdown leaves both lists alone,
// so they still draw after another Init.
struct State {
  bool open = false;
  bool headless = true;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;
  uint32_t generation = 0;
  int w = 0, h = 0;
  float aspect = 0;
  PixelRect area;
  std::vector<Renderer*> renderers;
  uint64_t nextSeq = 1;
  std::vector<Pass> passes;
  Graphics::PassId nextPass = 1;
  // stats counts the frame being drawn and last holds the finished one, so LastFrameStats does not
  // show a half-counted frame during Render.
  DrawStats stats, last;
  std::vector<Renderer*> sorted;
  std::vector<Pass> running;  // the frame's copy of the passes, its room kept
};
State g;
}  // namespace

std::string Graphics::DisplayName() {
  auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(name) + "=" + (v && *v ? v : "(unset)");
  };
  return env("DISPLAY") + " " + env("WAYLAND_DISPLAY");
}

std::string Graphics::InvisibleDriverProblem(const std::string& driver) {
  if (driver != "offscreen" && driver != "dummy") return "";
  return "no display to open a window on: SDL chose its '" + driver + "' video driver, which shows nothing (" +
         DisplayName() + "); start an X server or a Wayland compositor, or run with --headless";
}

bool Graphics::Init(const GraphicsConfig& c, std::string* error) {
  if (g.open) Shutdown();
  // The SDL error is read before Shutdown, whose own SDL calls could replace it. Shutdown copes
  // with a half-built device because it tests each handle.
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    Shutdown();
    return false;
  };
  g.headless = c.headless;
  g.aspect = c.aspect;
  if (c.headless) {
    g.surface = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!g.surface) return fail("cannot create the offscreen target");
    g.renderer = SDL_CreateSoftwareRenderer(g.surface);
    if (!g.renderer) return fail("cannot create the software renderer");
  } else {
    // Stops SDL from making mouse events out of touches and touches out of mouse events, so one
    // press does not arrive as both.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot open the display " + DisplayName());
    // Without a display SDL may fall back to a driver that shows nothing; a game nobody sees
    // must not run for ever.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::string problem = InvisibleDriverProblem(driver ? driver : ""); !problem.empty()) {
      Shutdown();
      if (error) *error = problem;
      return false;
    }
    int w = c.width, h = c.height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      WindowSize fitted = FitDesktop(w, h, usable.w, usable.h);
      // The minimum is applied after fitting and wins over it, so on a small desktop the window
      // may be larger than the fitted size.
      w = std::max(c.minWidth, fitted.w);
      h = std::max(c.minHeight, fitted.h);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (c.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    g.window = SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!g.window) return fail("cannot open a window on the display " + DisplayName() + " (video driver " + driver + ")");
    if (c.minWidth > 0 && c.minHeight > 0) SDL_SetWindowMinimumSize(g.window, c.minWidth, c.minHeight);
    if (SDL_Surface* icon = c.icon ? c.icon->ViewSurface() : nullptr) {
      SDL_SetWindowIcon(g.window, icon);  // SDL copies the pixels
      SDL_FreeSurface(icon);
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (c.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    g.renderer = SDL_CreateRenderer(g.window, -1, rflags);
    // Falls back to software drawing when no accelerated renderer can be made; vsync is not asked
    // for here, a case UnpacedFrameCap detects from the renderer's flags.
    if (!g.renderer) g.renderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_SOFTWARE);
    if (!g.renderer) return fail("cannot create a renderer");
  }
  SDL_SetRenderDrawBlendMode(g.renderer, SDL_BLENDMODE_BLEND);
  ++g.generation;
  g.open = true;
  // Needs the renderer in place, as it returns at once without one; until it runs, the game area
  // has no size for this device.
  SyncOutputSize();
  return true;
}

void Graphics::Shutdown() {
  // The renderer goes first because it draws into the surface or window freed after it.
  if (g.renderer) SDL_DestroyRenderer(g.renderer);
  if (g.surface) SDL_FreeSurface(g.surface);
  if (g.window) SDL_DestroyWindow(g.window);
  g.renderer = nullptr;
  g.surface = nullptr;
  g.window = nullptr;
  g.open = false;
  // Counted here as well as in Init, so textures made for the old device are already out of date
  // once it is gone.
  ++g.generation;
}

int Graphics::UnpacedFrameCap() {
  if (!g.renderer || !g.window) return 0;
  SDL_RendererInfo info;
  // Asks what the renderer was actually given, not what the config wished for, since a vsync
  // request can be refused.
  if (SDL_GetRendererInfo(g.renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC)) return 0;
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(g.window, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

bool Graphics::IsOpen() { return g.open; }
bool Graphics::IsHeadless() { return g.headless; }
SDL_Renderer* Graphics::Device() { return g.renderer; }
SDL_Window* Graphics::Window() { return g.window; }
uint32_t Graphics::DeviceGeneration() { return g.generation; }
PixelRect Graphics::GameArea() { return g.area; }
int Graphics::Width() { return g.open ? g.w : Screen::width(); }
int Graphics::Height() { return g.open ? g.h : Screen::height(); }

// Measures the output in the renderer's pixels, which on a high-DPI display differ from window
// units. It has to run after each change of output size or aspect, or drawing and camera mapping
// keep the old size.
void Graphics::SyncOutputSize() {
  if (!g.renderer) return;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(g.renderer, &ow, &oh);
  g.area = FitAspect(ow, oh, g.aspect);
  g.w = g.area.w;
  g.h = g.area.h;
  Screen::SetSize(g.w, g.h);
}

void Graphics::SetAspect(float aspect) {
  g.aspect = aspect;
  SyncOutputSize();
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test holds for
// both kinds of fullscreen.
bool Graphics::IsFullscreen() { return g.window && (SDL_GetWindowFlags(g.window) & SDL_WINDOW_FULLSCREEN) != 0; }

void Graphics::SetFullscreen(bool on) {
  if (!g.window || on == IsFullscreen()) return;
  if (SDL_SetWindowFullscreen(g.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("[Graphics]: cannot change to ") + (on ? "fullscreen" : "a window") + ": " + SDL_GetError());
  SyncOutputSize();
}

void Graphics::Register(Renderer* r) {
  // Numbers only grow, so a renderer registered again draws after the others of the same
  // sortingOrder.
  r->registrationSeq_ = g.nextSeq++;
  g.renderers.push_back(r);
}

void Graphics::Unregister(Renderer* r) { std::erase(g.renderers, r); }

Graphics::PassId Graphics::AddOverlayPass(int order, std::function<void()> draw) {
  PassId id = g.nextPass++;
  g.passes.push_back({id, order, std::move(draw)});
  // The stable sort keeps passes of equal order in the sequence they were added; a lower order
  // draws first and so lies underneath.
  std::stable_sort(g.passes.begin(), g.passes.end(), [](auto& a, auto& b) { return a.order < b.order; });
  return id;
}

void Graphics::RemoveOverlayPass(PassId id) {
  std::erase_if(g.passes, [&](const Pass& p) { return p.id == id; });
}

void Graphics::Render() {
  if (!g.renderer) return;
  g.stats = {};
  Camera* cam = Camera::main();
  Color bg = cam ? cam->backgroundColor : clearColor;
  SDL_SetRenderDrawColor(g.renderer, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
  SDL_RenderClear(g.renderer);  // the whole output: the backdrop round the game area
  SDL_Rect area{g.area.x, g.area.y, g.area.w, g.area.h};
  // From here on drawing coordinates start at the game area's top left corner and are clipped to
  // it, so renderers and passes need not know about the backdrop.
  SDL_RenderSetViewport(g.renderer, &area);
  if (cam) {
    // Sorting a copy leaves the registration list as it is, and assigning into the same vector
    // reuses its room from frame to frame.
    g.sorted = g.renderers;
    // Registration numbers make the order total: no stable sort, whose buffer comes from the heap.
    std::sort(g.sorted.begin(), g.sorted.end(), [](const Renderer* a, const Renderer* b) {
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      return a->registrationSeq_ < b->registrationSeq_;
    });
    for (Renderer* r : g.sorted) r->Draw(*cam);
  }
  // Because the copy is what runs, a pass added during the frame first draws in the next one, and
  // one removed during it may still draw now.
  g.running = g.passes;  // a pass may add or remove passes
  for (auto& p : g.running)
    if (p.draw) p.draw();
  g.running.clear();
  g.last = g.stats;
}

void Graphics::Present() {
  if (g.renderer && g.window) SDL_RenderPresent(g.renderer);
}

bool Graphics::SaveScreenshot(const std::string& path, std::string* error) {
  if (!g.renderer) {
    if (error) *error = "no drawing device";
    return false;
  }
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, g.w, g.h, 32, SDL_PIXELFORMAT_RGBA8888);
  if (!shot) {
    if (error) *error = SDL_GetError();
    return false;
  }
  bool ok = false;
  // With no rectangle SDL reads the current viewport, which Render left on the game area, so the
  // picture matches the surface's size. Take the shot after Render and before Present, as a
  // window's back buffer is not dependable once shown.
  if (SDL_RenderReadPixels(g.renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, shot->pixels, shot->pitch) != 0) {
    if (error) *error = std::string("cannot read the picture back: ") + SDL_GetError();
  } else {
    ok = SavePngFile(shot, path, error);
  }
  SDL_FreeSurface(shot);
  return ok;
}

void Graphics::DrawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                            int indexCount) {
  if (!g.renderer || count <= 0) return;
  SDL_RenderGeometry(g.renderer, texture, vertices, count, indices, indexCount);
  ++g.stats.drawCalls;
  // Three corners make a triangle: 4 vertices with 6 indices count as 2, and without indices the
  // vertices themselves are counted.
  g.stats.triangles += (indices ? indexCount : count) / 3;
}

// Coordinates are relative to the viewport, as for DrawGeometry. The fill counts as a draw call
// but adds no triangles.
void Graphics::FillRect(Rect r, Color c) {
  if (!g.renderer) return;
  SDL_SetRenderDrawColor(g.renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_FRect fr{r.x, r.y, r.w, r.h};
  SDL_RenderFillRectF(g.renderer, &fr);
  ++g.stats.drawCalls;
}

DrawStats Graphics::LastFrameStats() { return g.last; }

// Camera

namespace {
std::vector<Camera*> g_cameras;
}

// The camera enabled earliest is the main one; when it is disabled, the next in the list takes
// over.
Camera* Camera::main() { return g_cameras.empty() ? nullptr : g_cameras.front(); }
void Camera::OnEnable() { g_cameras.push_back(this); }
void Camera::OnDisable() { std::erase(g_cameras, this); }

// The screen's size, which the device keeps current: headless runs without a device still map points.
float Camera::pixelWidth() const { return static_cast<float>(Screen::width()); }
float Camera::pixelHeight() const { return static_cast<float>(Screen::height()); }
// A screen without height gives 1 instead of a division by zero.
float Camera::aspect() const { return pixelHeight() > 0 ? pixelWidth() / pixelHeight() : 1.f; }

// The camera's position lands in the middle of the screen. At 540 x 960 with orthographicSize 5,
// one unit is 960 / 10 = 96 pixels, so with the camera at the origin world (1, 2) becomes (96 +
// 270, 192 + 480) = (366, 672).
Vec3 Camera::WorldToScreen(Vec3 w) const {
  Vec3 c = transform().position();
  float k = UnitsToPixels();
  return {(w.x - c.x) * k + pixelWidth() * 0.5f, (w.y - c.y) * k + pixelHeight() * 0.5f, w.z - c.z};
}

// Undoes WorldToScreen step by step: x 366 gives (366 - 270) / 96 = 1. The z passed in must be a
// depth from the camera, not a world z.
Vec3 Camera::ScreenToWorld(Vec3 s) const {
  Vec3 c = transform().position();
  float k = UnitsToPixels();
  return {(s.x - pixelWidth() * 0.5f) / k + c.x, (s.y - pixelHeight() * 0.5f) / k + c.y, c.z + s.z};
}

Vec2 Camera::WorldToDevice(Vec3 w) const {
  Vec3 s = WorldToScreen(w);
  // Flips y for top-left drawing: 672 on a 960 pixel high screen becomes 288.
  return {s.x, pixelHeight() - s.y};
}

}  // namespace engine
