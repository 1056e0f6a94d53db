// With the test banner shown, the level's page keeps the recipe bar above the banner and the
// field above the recipe bar, under the top bar, at every window size.
#include <algorithm>

#include "engine/host/Host.h"
#include "engine/input/Keys.h"
#include "engine/render/Camera.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"
#include "startup/AdsManager.h"
#include "tests/support/GameSceneTest.h"
#include "ui/UIController.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/UILevelPopUp.h"

namespace {

struct Window {
  int w, h;
  friend void PrintTo(const Window& s, std::ostream* os) { *os << s.w << "x" << s.h; }
};

class BannerLayout : public testkit::GameSceneTest, public ::testing::WithParamInterface<Window> {
 protected:
  // The first level open on the field, in a game area of the window's shape as the host fits it.
  void OpenLevel(app::GameSceneOptions o) {
    area = engine::FitAspect(GetParam().w, GetParam().h, engine::HostConfig{}.aspect);
    OpenGraphics(area.w, area.h);
    o.startLevel = 0;
    ASSERT_NO_FATAL_FAILURE(Build(o));
    for (int i = 0; i < 90 && !ui::UIController::IsDisplayed<ui::UILevelPopUp>(); ++i) Step(1);
    engine::Keys::Push(engine::Command::Confirm);
    for (int i = 0; i < 90 && !game::LevelController::IsLevelRunning(); ++i) Step(1);
    ASSERT_TRUE(game::LevelController::IsLevelRunning());
  }
  engine::PixelRect area;
};

constexpr float kSceneView = 6.2f;  // the scene's own camera

TEST_P(BannerLayout, TheRecipeBarClearsTheBannerAndTheFieldClearsBoth) {
  ASSERT_NO_FATAL_FAILURE(OpenLevel({}));  // the ads' code defaults: the test screens, the banner among them
  for (int i = 0; i < 300 && startup::AdsManager::BannerHeight() <= 0; ++i) Step(1);
  Step(2);
  engine::UISystem::Get().ApplyLayouts();
  const float banner = startup::AdsManager::BannerHeight();
  ASSERT_GT(banner, 0.f) << "the banner is shown";
  auto* hud = ui::UIController::GetPage<ui::UIGame>();
  ASSERT_TRUE(hud && hud->recipeBar);
  engine::Rect recipe = hud->recipeBar->ScreenBounds();
  engine::Rect top = engine::UIRect::Of(hud->levelText->gameObject().parent())->ScreenBounds();
  engine::Rect field = testkit::FieldFrameOnScreen();
  ASSERT_GT(field.h, 0.f) << "the field's frame is drawn";
  EXPECT_GE(recipe.y, banner) << "the recipe bar clears the banner";
  EXPECT_GE(field.y, recipe.y + recipe.h) << "the field clears the recipe bar";
  EXPECT_LE(field.y + field.h, top.y) << "the field stays under the top bar";
  EXPECT_GE(field.x, 0.f);
  EXPECT_LE(field.x + field.w, static_cast<float>(area.w)) << "the field is whole across";
  // The map has the scene's own view again.
  game::GameController::CloseLevel();
  Step(2);
  EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize, kSceneView);
}

// Without a banner every window keeps the scene's own view: a play recorded without one replays
// through the same camera.
TEST_P(BannerLayout, WithoutTheBannerTheFieldHasTheScenesOwnView) {
  app::GameSceneOptions o;
  o.ads.DisableBanner();
  ASSERT_NO_FATAL_FAILURE(OpenLevel(o));
  Step(30);
  EXPECT_EQ(startup::AdsManager::BannerHeight(), 0.f);
  EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize, kSceneView);
}

INSTANTIATE_TEST_SUITE_P(Windows, BannerLayout,
                         ::testing::Values(Window{540, 960}, Window{828, 552}, Window{900, 600}, Window{1280, 720},
                                           Window{1920, 1080}, Window{360, 640}, Window{1000, 400}, Window{480, 1000},
                                           Window{2560, 1440}, Window{320, 480}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
