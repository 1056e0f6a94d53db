#pragma once
// The game scene on the shipped content, built as the game builds it, for the suites that play it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"
#include "tests/support/TestKit.h"

namespace testkit {

class GameSceneTest : public EngineTest {
 protected:
  // Loads the content and builds the scene; a fault stops the test (call it under
  // ASSERT_NO_FATAL_FAILURE outside SetUp). `content` and `scene` stay for the test to look at.
  void Build(const app::GameSceneOptions& options = {}) {
    std::vector<std::string> faults;
    content = app::GameContent::Load(faults);
    ASSERT_TRUE(content) << (faults.empty() ? std::string("no content") : faults.front());
    std::string err;
    ASSERT_TRUE(app::BuildGameScene(options, *content, scene, &err)) << err;
  }
  // The content outlives the runtime's objects, which may still read it as they go.
  void TearDown() override {
    EngineTest::TearDown();
    content.reset();
    scene = {};
  }

  std::shared_ptr<app::GameContent> content;
  app::GameSceneHandles scene;
};

// The running level's field's frame on screen, in pixels from the bottom left.
inline engine::Rect FieldFrameOnScreen() {
  std::vector<engine::SpriteRenderer*> renderers;
  game::LevelController::LevelBehavior()->gameObject().GetAllInTree(renderers);
  auto frame = std::find_if(renderers.begin(), renderers.end(), [](auto* r) { return r->gameObject().name() == "Frame"; });
  if (frame == renderers.end() || !(*frame)->sprite) return {};
  engine::Vec3 c = (*frame)->transform().position();
  engine::Vec2 half = (*frame)->sprite->SizeInUnits() * 0.5f;
  engine::Camera* cam = engine::Camera::main();
  engine::Vec3 lo = cam->WorldToScreen({c.x - half.x, c.y - half.y, 0}), hi = cam->WorldToScreen({c.x + half.x, c.y + half.y, 0});
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace testkit
