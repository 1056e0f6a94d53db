// A level on the shipped content left alone after it opens: the field waits for the first flick.
#include "engine/input/Keys.h"
#include "engine/platform/Random.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"
#include "tests/support/GameSceneTest.h"
#include "ui/UIController.h"
#include "ui/pages/UILevelPopUp.h"

namespace {

struct Opening {
  int level;  // 1-based
  uint64_t seed;
  friend void PrintTo(const Opening& o, std::ostream* os) { *os << "level " << o.level << ", seed " << o.seed; }
};

class FieldAtRest : public testkit::GameSceneTest, public ::testing::WithParamInterface<Opening> {};

// Twins placed within reach of each other used to drift together and merge, and the result went
// to the recipe with the turns untouched.
TEST_P(FieldAtRest, NothingMergesOrIsDeliveredBeforeTheFirstLaunch) {
  engine::Random::Seed(GetParam().seed);
  app::GameSceneOptions o;
  o.startLevel = GetParam().level - 1;
  ASSERT_NO_FATAL_FAILURE(Build(o));
  // Opened as the map opens it: the level's pop-up, then its Play.
  for (int i = 0; i < 60 && !ui::UIController::IsDisplayed<ui::UILevelPopUp>(); ++i) Step(1);
  engine::Keys::Push(engine::Command::Confirm);
  for (int i = 0; i < 60 && !game::LevelController::IsLevelRunning(); ++i) Step(1);
  game::LevelBehavior* field = game::LevelController::LevelBehavior();
  ASSERT_TRUE(field && game::LevelController::IsLevelRunning());
  int merges = 0;
  field->OnMergedBubble.Subscribe([&](game::BubbleBehavior*) { ++merges; });
  auto pieces = [&] {
    int n = static_cast<int>(game::LevelController::Level()->SpawnQueue().size());
    for (game::BubbleBehavior* b : field->GetBubbles()) n += 1 << b->Data().stageId;
    return n;
  };
  const int material = pieces();
  Step(500);  // ten seconds untouched
  EXPECT_EQ(merges, 0);
  EXPECT_EQ(field->DeliveriesInFlight(), 0);
  EXPECT_FALSE(field->IsMergeInProgress());
  EXPECT_EQ(game::LevelController::GeneralLevelTargets()->TotalDoneRequirements(), 0);
  EXPECT_EQ(game::LevelController::Turn(), 0);
  // Every stage-0 piece the level began with is still there, on the field or in the queue.
  EXPECT_EQ(pieces(), material);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, FieldAtRest,
                         ::testing::Values(Opening{1, 1}, Opening{1, 2}, Opening{1, 3}, Opening{1, 4}, Opening{5, 1},
                                           Opening{6, 2}, Opening{9, 3}, Opening{11, 4}, Opening{12, 5}, Opening{32, 6},
                                           Opening{56, 7},
                                           // A bubble grows in past its size for a moment; touching a pad
                                           // (15, 45, 56), a portal (28, 48) or a wind (37) then, it was
                                           // thrown into its twin.
                                           Opening{15, 35}, Opening{28, 11}, Opening{37, 15}, Opening{45, 3},
                                           Opening{48, 34}, Opening{56, 11}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "Seed" + std::to_string(info.param.seed);
                         });

}  // namespace
