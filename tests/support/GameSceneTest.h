#pragma once
// The game scene on the shipped content, built as the game builds it, for the suites that play it.
#include <memory>
#include <string>
#include <vector>

#include "app/GameScene.h"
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

}  // namespace testkit
