// Reduced motion holds back the particles' bursts and the bubbles' large wobbles, and the game
// plays the same: the bot's levels end alike, turn for turn, on the same seed.
#include <gtest/gtest.h>

#include "drivers/Autoplay.h"
#include "engine/platform/Motion.h"
#include "engine/platform/Random.h"
#include "engine/render/Particles.h"
#include "engine/scene/Time.h"
#include "tests/support/GameSceneTest.h"

namespace {

class ReducedMotion : public testkit::GameSceneTest {
 protected:
  void TearDown() override {
    engine::Motion::SetReduced(false);
    GameSceneTest::TearDown();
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
    app::GameSceneOptions o;
    o.startLevel = 0;
    o.autoplay = true;
    Build(o);
    if (HasFatalFailure()) return run;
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
