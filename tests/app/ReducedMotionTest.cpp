// Reduced motion holds back the particles' bursts and the bubbles' large wobbles and shortens the
// flights to the recipe, and the game plays the same: the bot's levels end alike, turn for turn,
// on the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drivers/Autoplay.h"
#include "engine/platform/Motion.h"
#include "engine/platform/Random.h"
#include "engine/render/Particles.h"
#include "engine/scene/Time.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"
#include "game/playfield/RequirementBehavior.h"
#include "ui/game/FlyingObjects.h"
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
  struct Flight {
    int landedFrame = -1;     // frames from the start to the slot's count
    float gapMidway = -1;  // the icon's distance from the slot, about half way through the flight
  };
  // One icon flown from the field's middle to the first recipe slot of level 1.
  Flight Fly(bool reduced) {
    TearDown();
    SetUp();
    OpenGraphics(540, 960);
    engine::Motion::SetReduced(reduced);
    Flight flight;
    Build();
    if (HasFatalFailure()) return flight;
    Step(60);
    game::GameController::OnLevelStart(0);
    Step(120);
    auto slots = game::LevelController::LevelBehavior()->GetRequirements();
    EXPECT_FALSE(slots.empty());
    if (slots.empty() || !ui::FlyingObjects::Instance()) return flight;
    engine::Vec3 target;
    EXPECT_TRUE(ui::SlotWorldPosition(slots[0], target));
    int frame = 0;
    ui::FlyingObjects::Instance()->Activate({0, 0, 0}, nullptr, slots[0], [&] { flight.landedFrame = frame; });
    std::vector<ui::DefaultFlyingObjectBehavior*> icons;
    for (auto& root : runtime->scenes().ActiveScene().roots()) root->GetAllInTree(icons);
    EXPECT_EQ(icons.size(), 1u);
    for (; frame < 180 && flight.landedFrame < 0; ++frame) {
      Step(1);
      if (frame == 30 && !icons.empty()) {  // 0.05 s of delay, then 0.45 s of the 1 s flight
        engine::Vec3 p = icons[0]->transform().position();
        flight.gapMidway = std::hypot(p.x - target.x, p.y - target.y);
      }
    }
    return flight;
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

// The icon of a delivery is at its slot half way through the flight, and the slot
// counts it on the frame a full flight lands.
TEST_F(ReducedMotion, AFlightToTheRecipeIsThereSoonerAndLandsOnTheSameFrame) {
  Flight full = Fly(false), reduced = Fly(true);
  ASSERT_GT(full.landedFrame, 30);
  EXPECT_EQ(reduced.landedFrame, full.landedFrame);
  EXPECT_GT(full.gapMidway, 1.f) << "on its way";
  EXPECT_GE(reduced.gapMidway, 0.f);
  EXPECT_LT(reduced.gapMidway, 0.05f) << "already there";
}

}  // namespace
