// Reduced motion holds back the particles' bursts and the bubbles' large wobbles, and the game
// plays the same: the bot's levels end alike, turn for turn, on the same seed.
#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "drivers/Autoplay.h"
#include "engine/platform/Motion.h"
#include "engine/platform/Random.h"
#include "engine/render/Particles.h"
#include "engine/scene/Time.h"
#include "tests/support/TestKit.h"

namespace {

class ReducedMotion : public testkit::EngineTest {
 protected:
  void TearDown() override {
    engine::Motion::SetReduced(false);
    EngineTest::TearDown();
  }
  struct Run {
    drivers::AutoplayReport report;
    uint64_t burstParticles = 0;
    double time = 0;
  };
  // Three levels by the bot from a fresh start, in a fresh engine.
  Run Play(bool reduced) {
    TearDown();
    SetUp();
    OpenGraphics(540, 960);
    engine::Random::Seed(7);
    engine::Motion::SetReduced(reduced);
    Run run;
    std::vector<std::string> faults;
    auto content = app::GameContent::Load(faults);
    EXPECT_TRUE(content);
    if (!content) return run;
    app::GameSceneOptions o;
    o.startLevel = 0;
    o.autoplay = true;
    app::GameSceneHandles scene;
    std::string err;
    EXPECT_TRUE(app::BuildGameScene(o, *content, scene, &err)) << err;
    const uint64_t before = engine::ParticleSystem::BurstParticles();
    drivers::AutoplayOptions ao;
    ao.levels = 3;
    run.report = drivers::RunAutoplay(*runtime, ao);
    run.burstParticles = engine::ParticleSystem::BurstParticles() - before;
    run.time = engine::Time::time();
    return run;
  }
};

TEST_F(ReducedMotion, HoldsBackBurstsAndPlaysTheSame) {
  Run full = Play(false), reduced = Play(true);
  ASSERT_EQ(full.report.results.size(), 3u);
  ASSERT_EQ(reduced.report.results.size(), full.report.results.size());
  EXPECT_GT(full.burstParticles, 0u) << "merges and deliveries burst in full motion";
  EXPECT_EQ(reduced.burstParticles, 0u);
  for (size_t i = 0; i < full.report.results.size(); ++i) {
    EXPECT_EQ(reduced.report.results[i].won, full.report.results[i].won) << "level " << i + 1;
    EXPECT_EQ(reduced.report.results[i].turns, full.report.results[i].turns) << "level " << i + 1;
  }
  EXPECT_DOUBLE_EQ(reduced.time, full.time) << "to the frame";
}

}  // namespace
