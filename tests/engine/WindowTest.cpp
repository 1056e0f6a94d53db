#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/render/Graphics.h"
#include "engine/render/Letterbox.h"
#include "gtest/gtest.h"

using namespace engine;

namespace {

// The portrait game area in windows of every shape: pillars beside a wide window, bars above and
// below a tall one, centred, never larger than the window.
TEST(LetterboxTest, TheGameAreaKeepsItsShapeCentredInAnyWindow) {
  const float portrait = 9.f / 16.f;
  struct Case {
    int w, h;
    PixelRect area;
  };
  for (Case c : {Case{540, 960, {0, 0, 540, 960}}, Case{900, 600, {281, 0, 338, 600}},
                 Case{1920, 1080, {656, 0, 608, 1080}}, Case{1080, 2400, {0, 240, 1080, 1920}},
                 Case{600, 600, {131, 0, 338, 600}}, Case{3840, 2160, {1312, 0, 1215, 2160}}, Case{1, 1, {0, 0, 1, 1}}}) {
    PixelRect a = FitAspect(c.w, c.h, portrait);
    EXPECT_EQ(a, c.area) << c.w << "x" << c.h << " gave " << a.x << "," << a.y << " " << a.w << "x" << a.h;
    EXPECT_LE(a.x + a.w, c.w);
    EXPECT_LE(a.y + a.h, c.h);
  }
  EXPECT_EQ(FitAspect(900, 600, 0), (PixelRect{0, 0, 900, 600})) << "no aspect: the whole output";
}

// Pointer positions land on the same spot of the game at a display scale of 1 and of 2.
TEST(LetterboxTest, WindowPointsMapIntoTheGameAreaAtAnyScale) {
  struct Case {
    int scale;
    Vec2 window, game;
  };
  for (Case c : {Case{1, {281, 0}, {0, 600}}, Case{1, {619, 600}, {338, 0}}, Case{1, {450, 300}, {169, 300}},
                 Case{2, {281, 0}, {0, 1200}}, Case{2, {450, 300}, {338, 600}}, Case{2, {619, 600}, {676, 0}}}) {
    PixelRect area = FitAspect(900 * c.scale, 600 * c.scale, 9.f / 16.f);
    Vec2 p = WindowToGameArea(c.window, 900, 600, 900 * c.scale, 600 * c.scale, area);
    EXPECT_NEAR(p.x, c.game.x, 1.01f * c.scale) << "scale " << c.scale;
    EXPECT_NEAR(p.y, c.game.y, 1.01f * c.scale) << "scale " << c.scale;
  }
}

// The size asked for is the window's whenever it fits the desktop with its frame (540 x 960 on a
// 1280 x 1024 desktop came out 529 x 942); a larger one shrinks to fit, keeping its shape.
TEST(LetterboxTest, AWindowKeepsTheSizeAskedForWhenItFitsTheDesktop) {
  struct Case {
    int w, h, desktopW, desktopH;
    WindowSize size;
  };
  for (Case c : {Case{540, 960, 1280, 1024, {540, 960}}, Case{360, 640, 1280, 1024, {360, 640}},
                 Case{1080, 1920, 1920, 1080, {580, 1032}}, Case{540, 960, 1280, 720, {378, 672}},
                 Case{540, 960, 0, 0, {540, 960}}}) {
    WindowSize s = FitDesktop(c.w, c.h, c.desktopW, c.desktopH);
    EXPECT_EQ(s, c.size) << c.w << "x" << c.h << " on " << c.desktopW << "x" << c.desktopH << " gave " << s.w << "x" << s.h;
  }
}

// A window on a driver that shows nothing is refused with the driver and the display named,
// instead of a game running unseen for ever.
TEST(DisplayTest, AnInvisibleVideoDriverIsRefusedNamingItAndTheDisplay) {
  EXPECT_EQ(Graphics::InvisibleDriverProblem("x11"), "");
  EXPECT_EQ(Graphics::InvisibleDriverProblem("wayland"), "");
  for (const char* driver : {"offscreen", "dummy"}) {
    std::string why = Graphics::InvisibleDriverProblem(driver);
    EXPECT_NE(why.find(std::string("'") + driver + "'"), std::string::npos) << why;
    EXPECT_NE(why.find("DISPLAY="), std::string::npos) << why;
    EXPECT_NE(why.find("--headless"), std::string::npos) << why;
  }

  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  GraphicsConfig config;
  config.headless = false;
  std::string error;
  EXPECT_FALSE(Graphics::Init(config, &error));
  EXPECT_FALSE(Graphics::IsOpen());
  EXPECT_TRUE(error.find("'offscreen'") != std::string::npos || error.find("cannot open the display") != std::string::npos)
      << error;
  Graphics::Shutdown();
  SDL_Quit();
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
