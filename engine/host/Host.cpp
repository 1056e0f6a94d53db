#include "engine/host/Host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/platform/Application.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/input/Pads.h"
#include "engine/input/Tape.h"
#include "engine/platform/Files.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Workers.h"
#include "engine/render/Graphics.h"
#include "engine/render/Text.h"

namespace engine {

namespace {
const char* const kPrefWidth = "window.width";
const char* const kPrefHeight = "window.height";
const char* const kPrefFullscreen = "window.fullscreen";
}  // namespace

Host::~Host() { Shutdown(); }

bool Host::Start(const HostConfig& c, std::string* error) {
  config_ = c;
  started_ = std::chrono::steady_clock::now();
  std::string err;
  bool dirOk = (c.dataDir.empty() ? DataDirectory::UseDefault(&err) : DataDirectory::Set(c.dataDir, &err)) &&
               DataDirectory::Claim(&err);
  if (!dirOk) {
    if (error) *error = err;
    return false;
  }
  Preferences::Reload();
  Application::Reset();
  Random::Seed(c.seed);
  Input::Reset();
  // The close button is the game's to answer: SDL would otherwise quit with the last window.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  Uint32 flags = SDL_INIT_EVENTS | (c.headless ? 0 : SDL_INIT_GAMECONTROLLER);
  if (SDL_Init(flags) != 0) {
    if (error) *error = std::string("cannot start SDL: ") + SDL_GetError();
    return false;
  }
  sdl_ = true;
  GraphicsConfig gc;
  gc.headless = c.headless;
  gc.width = c.width;
  gc.height = c.height;
  gc.aspect = c.aspect;
  gc.icon = c.icon;
  if (!c.headless) {
    gc.minWidth = kMinWindowWidth;
    gc.minHeight = kMinWindowHeight;
    if (!c.windowSizeGiven && Preferences::HasKey(kPrefWidth) && Preferences::HasKey(kPrefHeight)) {
      gc.width = std::clamp(Preferences::GetInt(kPrefWidth), kMinWindowWidth, 8192);
      gc.height = std::clamp(Preferences::GetInt(kPrefHeight), kMinWindowHeight, 8192);
    }
    gc.fullscreen = !c.windowSizeGiven && Preferences::GetInt(kPrefFullscreen) != 0;
    windowedWidth_ = gc.width;
    windowedHeight_ = gc.height;
  }
  if (!Graphics::Init(gc, &err)) {
    if (error) *error = err;
    return false;
  }
  AudioDevice::Open(c.headless || !c.audio);
  runtime_ = std::make_unique<Runtime>();
  return true;
}

void Host::PumpEvents() {
  SDL_Event e;
  // Window coordinates to pixels of the game area (high-DPI, letterbox), origin at the bottom left.
  int ww = Graphics::Width(), wh = Graphics::Height(), dw = ww, dh = wh;
  if (Graphics::Window()) {
    SDL_GetWindowSize(Graphics::Window(), &ww, &wh);
    SDL_GetRendererOutputSize(Graphics::Device(), &dw, &dh);
  }
  const PixelRect area = Graphics::Window() ? Graphics::GameArea() : PixelRect{0, 0, dw, dh};
  auto toPixels = [&](float x, float y) { return WindowToGameArea({x, y}, ww, wh, dw, dh, area); };
  double now = runtime_->clock().unscaledTime;
  while (SDL_PollEvent(&e)) {
    if (Pads::Handle(e)) continue;
    switch (e.type) {
      case SDL_QUIT:
        // A signal or the desktop ending the session: the game goes at once. The window's own
        // close button comes as its window event.
        quit_ = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        Input::PushFocus(false);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        Input::PushFocus(true);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          // The game may ask first; a replay being watched closes at once.
          if (Tape::Playing()) quit_ = true;
          else Input::PushClose();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          Input::PushFocus(false);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          Input::PushFocus(true);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          Graphics::SyncOutputSize();
          if (!Graphics::IsFullscreen() && Graphics::Window())
            SDL_GetWindowSize(Graphics::Window(), &windowedWidth_, &windowedHeight_);
        }
        break;
      case SDL_KEYDOWN:
        if (Tape::Playing() && WatchKey(e.key.keysym.sym)) break;
        Keys::PushTyped({e.key.keysym.sym, e.key.keysym.mod});
        if (auto c = Keys::ForKey(e.key.keysym.sym, e.key.keysym.mod); c && (!e.key.repeat || Repeats(*c))) Command(c);
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID)
          Input::PushWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -static_cast<float>(e.wheel.y) : static_cast<float>(e.wheel.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        Input::Push({e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                     toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), now});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::Push({PointerEvent::Type::Move, toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), now});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        Vec2 p = toPixels(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
        auto type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                    : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                             : PointerEvent::Type::Move;
        Input::Push({type, p, now});
        break;
      }
      default:
        break;
    }
  }
}

// Fullscreen is acted on at once and never enters the key queue. An empty value means the key or
// button has no mapping.
void Host::Command(std::optional<engine::Command> c) {
  if (!c) return;
  if (*c == Command::Fullscreen) Graphics::SetFullscreen(!Graphics::IsFullscreen());
  else Keys::Push(*c);
}

bool Host::WatchKey(int keycode) {
  // Watching a replay: the keys pause it and step it a frame at a time; the game hears none.
  if (keycode == SDLK_SPACE || keycode == SDLK_p) {
    watchPaused_ = !watchPaused_;
  } else if (keycode == SDLK_RIGHT || keycode == SDLK_PERIOD) {
    watchPaused_ = true;
    watchSteps_ += 1;
  } else if (keycode == SDLK_ESCAPE) {
    quit_ = true;
  }
  return true;
}

float Host::NextFrameTime(double realSeconds) {
  const int64_t frame = runtime_->clock().frameCount;
  if (Tape::Playing()) return Tape::FrameTime(frame, config_.headlessFrameTime);
  float dt = config_.headlessFrameTime;
  if (!config_.headless) {
    // A frame keeps the last one's length while the real time owed stays near it, and is
    // otherwise whole ticks of 1/720 s; what is left is carried. The game's time follows the
    // real one, and the tape names a frame's length only when it changes, seldom.
    realAhead_ += realSeconds;
    if (lastFrameTime_ > 0 && std::abs(realAhead_ - lastFrameTime_) <= 0.25 * lastFrameTime_) {
      dt = lastFrameTime_;
    } else {
      double ticks = std::max(0.0, std::floor(realAhead_ * kTicksPerSecond + 0.5));
      dt = static_cast<float>(ticks / kTicksPerSecond);
    }
    realAhead_ -= dt;
    lastFrameTime_ = dt;
  }
  if (Tape::Recording() && dt != recordedFrameTime_) {
    TapeEvent e;
    e.frame = frame;
    e.kind = TapeEvent::Kind::FrameTime;
    e.x = dt;
    Tape::Add(e);
    recordedFrameTime_ = dt;
  }
  return dt;
}

void Host::NoteArea() {
  const PixelRect area = Graphics::Window() ? Graphics::GameArea() : PixelRect{0, 0, Graphics::Width(), Graphics::Height()};
  if (Tape::Playing()) Tape::SetShownArea(area.w, area.h);
  if (!Tape::Recording() || (area.w == recordedArea_.w && area.h == recordedArea_.h)) return;
  TapeEvent e;
  e.frame = runtime_->clock().frameCount;
  e.kind = TapeEvent::Kind::Area;
  e.x = area.w;
  e.y = area.h;
  Tape::Add(e);
  recordedArea_ = area;
}

int64_t Host::Run() {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  int64_t frames = 0;
  const bool watching = Tape::Playing() && !config_.headless;
  while (!quit_ && (config_.frames < 0 || frames < config_.frames)) {
    auto frameStart = clock::now();
    PumpEvents();
    if (quit_) break;
    auto now = clock::now();
    double real = std::chrono::duration<double>(now - last).count();
    last = now;
    if (watching && watchPaused_ && watchSteps_ == 0) {
      Graphics::Render();
      Graphics::Present();
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
      continue;
    }
    if (watchSteps_ > 0) --watchSteps_;
    NoteArea();
    float dt = NextFrameTime(real);
    runtime_->Frame(dt);
    if (Application::IsClosing()) {
      ++frames;
      break;
    }
    bool lastFrame = config_.frames >= 0 && frames + 1 >= config_.frames;
    bool shot = lastFrame && !config_.screenshot.empty();
    // Headless, only the captured frame is drawn: nothing else would ever be seen.
    if (shot) WriteScreenshot();
    else if (!config_.headless) Graphics::Render();
    Graphics::Present();
    if (frames == 0) {
      double ms = std::chrono::duration<double, std::milli>(clock::now() - started_).count();
      Log::Info("First frame " + std::string(config_.headless ? "run" : "presented") + " " + std::to_string(std::lround(ms)) +
                " ms after the host started");
    }
    // Without vsync a window would spin as fast as it can draw: keep to the display's rate.
    int fps = Screen::targetFrameRate() > 0 ? Screen::targetFrameRate() : Graphics::UnpacedFrameCap();
    if (watching) {
      // A replay in a window keeps to the recorded frames' lengths.
      auto budget = std::chrono::duration<float>(dt);
      auto spent = clock::now() - now;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    } else if (!config_.headless && fps > 0) {
      auto budget = std::chrono::duration<float>(1.f / fps);
      auto spent = clock::now() - last;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    // The hand-driven clock would race past a network answer (and its time-out) in a blink:
    // while one is out, a headless frame lasts as long as the time it stands for.
    if (config_.headless && HttpRequestsInFlight() > 0 && !Tape::Playing())
      std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(config_.headlessFrameTime));
    ++frames;
  }
  // The run is over: what is still out is abandoned, so the final save and the end wait on no network.
  HttpAbandonAll();
  Application::NotifyQuitting();
  quit_ = false;  // a later Run runs again
  return frames;
}

void Host::FreshRuntime() {
  HttpAbandonAll();
  Workers::WaitAll();
  runtime_.reset();
  Application::Reset();
  Input::Reset();
  Keys::Reset();
  runtime_ = std::make_unique<Runtime>();
}

bool Host::WriteScreenshot() {
  std::string err;
  Graphics::Render();
  if (Graphics::SaveScreenshot(config_.screenshot, &err)) {
    Log::Info("Screenshot written to " + config_.screenshot);
    return true;
  }
  Log::Error(failure_ = "Screenshot failed: " + err);
  return false;
}

void Host::Shutdown() {
  HttpAbandonAll();
  Workers::WaitAll();
  runtime_.reset();
  if (Graphics::Window()) {
    Preferences::SetInt(kPrefFullscreen, Graphics::IsFullscreen() ? 1 : 0);
    if (windowedWidth_ > 0 && windowedHeight_ > 0) {
      Preferences::SetInt(kPrefWidth, windowedWidth_);
      Preferences::SetInt(kPrefHeight, windowedHeight_);
    }
  }
  Preferences::Save();
  AudioDevice::Close();
  Fonts::Shutdown();
  HapticsDevice::Shutdown();
  Graphics::Shutdown();
  Pads::CloseAll();
  if (sdl_) SDL_Quit();
  sdl_ = false;
}

}  // namespace engine
