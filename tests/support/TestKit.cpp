/*
 * Gives each test a clean engine and tears it down again: a temporary data directory, a fixed
 * random seed, reset input and a new runtime on a 1080 by 1920 screen. Drawing is opt-in through
 * OpenGraphics, whose flag tells TearDown whether fonts and graphics need shutting down. Taps go
 * through the input queue and step the runtime, so widgets get them as they would in play. Pixels
 * are read back from a screenshot saved in the test's directory.
 */
#include "tests/support/TestKit.h"

#include <SDL.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Workers.h"
#include "engine/render/Graphics.h"
#include "engine/render/Text.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace testkit {

std::string RefusedUrl() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // The port is still 0 here, so the system picks a free one, and getsockname then writes its
  // number back into `a`.
  bind(fd, reinterpret_cast<sockaddr*>(&a), len);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);  // the port is free again and refuses connections
  return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/";
}

TempDir::TempDir() {
  path_ = engine::MakeTempDirectory("brewpop-test");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string DataPath(const std::string& relative) {
  if (std::string near = engine::FindNearProgram("tests/data"); !near.empty()) return near + "/" + relative;
  return "tests/data/" + relative;
}

void EngineTest::SetUp() {
  dir = std::make_unique<TempDir>();
  ASSERT_TRUE(engine::DataDirectory::Set(dir->path()));
  engine::Preferences::Reload();
  engine::Random::Seed(12345);
  engine::Input::Reset();
  engine::Application::Reset();  // no close or focus of an earlier test
  engine::AudioDevice::Open(true);
  engine::Screen::SetSize(1080, 1920);
  engine::Screen::ClearSafeArea();
  runtime = std::make_unique<engine::Runtime>();
}

void EngineTest::OpenGraphics(int w, int h) {
  engine::GraphicsConfig c;
  c.headless = true;
  c.width = w;
  c.height = h;
  std::string err;
  ASSERT_TRUE(engine::Graphics::Init(c, &err)) << err;
  // Set only after Init has succeeded, because a failed assertion returns before this line and
  // TearDown then leaves graphics alone.
  graphics = true;
}

void EngineTest::Tap(engine::GameObject* widget) {
  ASSERT_TRUE(widget);
  engine::UISystem::Get().ApplyLayouts();  // where a player sees it, laid out as the frame draws it
  Tap(engine::UIRect::Of(widget)->ScreenBounds().center());
}

void EngineTest::Tap(engine::Vec2 at) {
  // Press and release each get their own frame.
  engine::Input::Push({engine::PointerEvent::Type::Down, at});
  Step(1);
  engine::Input::Push({engine::PointerEvent::Type::Up, at});
  Step(1);
}

engine::Color EngineTest::Pixel(int x, int yTop) {
  engine::Graphics::Render();
  std::string path = dir->File("frame.png");
  EXPECT_TRUE(engine::Graphics::SaveScreenshot(path));
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return {};
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA8888, 0);
  // The pitch is in bytes and may include padding, so a quarter of it is the row length in
  // four-byte pixels.
  uint32_t v = static_cast<uint32_t*>(c->pixels)[yTop * (c->pitch / 4) + x];
  SDL_FreeSurface(c);
  SDL_FreeSurface(s);
  // Red sits in the top byte: 0xFF8000FF reads as red 255, green 128, blue 0, alpha 255.
  return engine::Color::FromRGBA8(v >> 24, (v >> 16) & 255, (v >> 8) & 255, v & 255);
}

void EngineTest::TearDown() {
  // Background work ends before the runtime and the directory go away.
  engine::Workers::WaitAll();
  runtime.reset();  // its end resets every static state
  engine::AudioDevice::Close();
  if (graphics) {
    engine::Fonts::Shutdown();
    engine::Graphics::Shutdown();
  }
  dir.reset();
}

std::vector<CanvasText> CanvasTexts(engine::Runtime& runtime, bool includeInactive) {
  std::vector<CanvasText> out;
  for (auto* sc : {&runtime.scenes().ActiveScene(), &runtime.scenes().PersistentScene()})
    for (auto& root : sc->roots()) {
      std::vector<engine::Text*> texts;
      root->GetAllInTree(texts, includeInactive);
      for (engine::Text* t : texts) {
        engine::Canvas* canvas = nullptr;
        // Stops at the nearest canvas upwards, so a text under nested canvases is listed with the
        // inner one.
        for (engine::GameObject* p = &t->gameObject(); p && !canvas; p = p->parent()) canvas = p->Get<engine::Canvas>();
        if (!canvas) continue;
        std::string path;
        // Names are put in front while climbing, so the path reads from the root down and ends in
        // a slash, as in "Canvas/Panel/Label/".
        for (engine::GameObject* p = &t->gameObject(); p; p = p->parent()) path = p->name() + "/" + path;
        out.push_back({t, canvas, path});
      }
    }
  return out;
}

}  // namespace testkit
