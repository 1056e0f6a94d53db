/*
 * Checks how a level's recipe becomes a queue of bubbles to spawn, how stars and coins are worked
 * out, and how deliveries are counted. The first tests build a Level by hand and call Init, which
 * fills the spawn queue, so they seed the random generator beforehand. The later ones load a fresh
 * database for each test and ask for levels, bubble records and rewards, partly through static
 * calls on LevelController. Those calls need a live controller holding the database, and the
 * static state has to be unloaded again before the next test.
 */
#include <algorithm>
#include <map>

#include "core/save/SaveController.h"
#include "engine/platform/Random.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/levels/LevelContent.h"
#include "tests/support/TestKit.h"

using namespace game;

namespace {

// Fills in only what the queue is built from; other Level fields keep their defaults. A health
// value matters only together with a count above 0, and Init is left to the caller.
Level RecipeLevel(std::vector<Requirement> lines, int ice = 0, int iceHp = 0, int boxes = 0, int boxHp = 0) {
  Level l;
  l.requirements.recipe.Ingridients = std::move(lines);
  l.requirements.iceBubblesPerLevel = ice;
  l.requirements.iceBubblesHealth = iceHp;
  l.requirements.boxesPerLevel = boxes;
  l.requirements.boxesHealth = boxHp;
  return l;
}

TEST(LevelData, TheQueueHoldsTheStageZeroBubblesOfTheRecipe) {
  engine::Random::Seed(7);
  // A line asks for amount x 2^stage stage-0 bubbles, since each stage takes two of the one below:
  // Bat 2 x 1 = 2, Clover 1 x 4 = 4, Eyeball 0 x 2 = 0, six in all.
  Level l = RecipeLevel({{Branch::Bat, 0, 2}, {Branch::Clover, 2, 1}, {Branch::Eyeball, 1, 0}});
  l.Init();
  std::map<Branch, int> count;
  for (auto& e : l.SpawnQueue()) {
    EXPECT_EQ(e.stageId, 0);
    EXPECT_FALSE(e.HasEffect());
    ++count[e.branch];
  }
  EXPECT_EQ(l.SpawnQueue().size(), 6u);
  EXPECT_EQ(count[Branch::Bat], 2);
  EXPECT_EQ(count[Branch::Clover], 4);
  // Looked up with count() because operator[] would itself insert the missing key.
  EXPECT_EQ(count.count(Branch::Eyeball), 0u) << "a line of amount 0 adds nothing";
}

TEST(LevelData, IceComesBeforeCratesAndNoEntryCarriesBoth) {
  struct Case {
    int ice, boxes, iced, crated, plain;
  };
  // The recipe gives six entries. Ice takes its share first and crates get what is left: 10 ice is
  // cut to 6 and leaves no room for the 3 crates, 2 and 2 leave two plain, 9 crates are cut to 6.
  for (Case c : {Case{10, 3, 6, 0, 0}, Case{2, 2, 2, 2, 2}, Case{0, 9, 0, 6, 0}, Case{1, 0, 1, 0, 5}}) {
    engine::Random::Seed(static_cast<uint64_t>(c.ice * 31 + c.boxes));
    Level l = RecipeLevel({{Branch::Bat, 0, 2}, {Branch::Clover, 2, 1}}, c.ice, 3, c.boxes, 2);
    l.Init();
    int iced = 0, crated = 0, plain = 0;
    for (auto& e : l.SpawnQueue()) {
      // Ice and crate are told apart by which health is above 0, so an entry with both would be
      // counted as iced only; this check catches it.
      EXPECT_FALSE(e.iceHP > 0 && e.boxHP > 0);
      if (e.iceHP > 0) {
        EXPECT_EQ(e.iceHP, 3);
        ++iced;
      } else if (e.boxHP > 0) {
        EXPECT_EQ(e.boxHP, 2);
        ++crated;
      } else {
        ++plain;
      }
    }
    EXPECT_EQ(iced, c.iced) << c.ice << "/" << c.boxes;
    EXPECT_EQ(crated, c.crated) << c.ice << "/" << c.boxes;
    EXPECT_EQ(plain, c.plain) << c.ice << "/" << c.boxes;
  }
}

// A threshold counts as reached when the turns left equal it: with 4 and 9, three turns left give
// one star, 4 to 8 give two, 9 gives three. For the limit of 10 without thresholds a quarter is
// 2.5, so 2 left earn one star and 3 earn two, while 5 is exactly half and earns three.
TEST(LevelData, StarsComeFromTheTurnsLeftAtTheWin) {
  struct Case {
    int limit, two, three, turnsLeft, stars;
  };
  // -1: the content names no thresholds, a quarter and a half of the limit stand in.
  for (Case c : {Case{20, 4, 9, 0, 1}, Case{20, 4, 9, 3, 1}, Case{20, 4, 9, 4, 2}, Case{20, 4, 9, 8, 2},
                 Case{20, 4, 9, 9, 3}, Case{20, 4, 9, 19, 3}, Case{10, -1, -1, 2, 1}, Case{10, -1, -1, 3, 2},
                 Case{10, -1, -1, 5, 3}}) {
    Level l;
    l.turnsLimit = c.limit;
    l.twoStarsTurnsLeft = c.two;
    l.threeStarsTurnsLeft = c.three;
    EXPECT_EQ(l.StarsFor(c.turnsLeft), c.stars) << c.limit << " " << c.two << " " << c.three << " " << c.turnsLeft;
  }
}

TEST(LevelData, TheShuffleIsTheSwapFromTheBack) {
  // n from the length down to 2: swap n - 1 with a draw in [0, n); replayed by hand on the same seed.
  std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7}, expected = list;
  engine::Random::Seed(99);
  // Eight elements take seven draws. The replay matches only if Shuffle makes the same draws with
  // the same bounds in the same order, so any extra draw in it fails the test.
  for (int n = 8; n >= 2; --n) std::swap(expected[n - 1], expected[engine::Random::Range(0, n)]);
  // Seeding again rewinds the generator to the first draw of the replay.
  engine::Random::Seed(99);
  Shuffle(list);
  EXPECT_EQ(list, expected);
  // A single element has nothing to swap with, as the count down to 2 never starts.
  std::vector<int> one{5};
  Shuffle(one);
  EXPECT_EQ(one, (std::vector<int>{5}));
}

TEST(LevelData, TakingAndReturningSpawnData) {
  engine::Random::Seed(3);
  // Ice for four covers all four entries, so the Bat is iced wherever the shuffle puts it.
  Level l = RecipeLevel({{Branch::Bat, 0, 1}, {Branch::Clover, 0, 3}}, 4, 1);
  l.Init();
  BubbleSpawnData d;
  BubbleData bat;
  bat.branch = Branch::Bat;
  EXPECT_TRUE(l.TryGetSimilarSpawnData(bat, d));
  EXPECT_EQ(d.branch, Branch::Bat);
  EXPECT_TRUE(d.iceHP > 0) << "an iced entry is taken as readily as a plain one";
  // The first call removed the only Bat from the queue; three Clovers remain and none is similar.
  EXPECT_FALSE(l.TryGetSimilarSpawnData(bat, d));
  // A stage-2 bubble goes back as the material it was made of, 2^2 = 4 stage-0 entries, which with
  // the three Clovers makes 7.
  bat.stageId = 2;
  l.AddBubbleToQueue(bat);
  EXPECT_EQ(std::count_if(l.SpawnQueue().begin(), l.SpawnQueue().end(), [](auto& e) { return e.branch == Branch::Bat && e.stageId == 0; }), 4);
  EXPECT_EQ(l.SpawnQueue().size(), 7u);
  int taken = 0;
  while (l.GetNextSpawnData(d)) ++taken;
  EXPECT_EQ(taken, 7);
  EXPECT_FALSE(l.GetNextSpawnData(d));
  // The record is still at stage 2, so four entries come back here too.
  l.AddBubbleToQueue(bat);  // into an empty queue at index 0
  EXPECT_EQ(l.SpawnQueue().size(), 4u);
}

TEST(LevelData, TheTargetCountsDeliveriesAndMarksCompletedLines) {
  GeneralLevelTarget t;
  // Slots are addressed by their index in this list: 0 is the Clover line, 1 the Bat line.
  t.recipe.Ingridients = {{Branch::Clover, 2, 3}, {Branch::Bat, 0, 0}};
  t.PrepareVariables();
  EXPECT_EQ(t.TotalRequirementsAmount(), 3);
  EXPECT_EQ(t.GetActiveRequirements()[1], (Requirement{Branch::Bat, -1, 0})) << "amount 0 is complete from the start";
  t.OnRequirementDone(0);
  EXPECT_EQ(t.GetRequirementsLeftAmount(0), 2);
  t.OnRequirementDone(0);
  t.OnRequirementDone(0);
  EXPECT_EQ(t.TotalDoneRequirements(), 3);
  // A completed line keeps its place and family but reads stage -1 and amount 0, so the indexes of
  // the other lines don't shift.
  EXPECT_EQ(t.GetActiveRequirements()[0], (Requirement{Branch::Clover, -1, 0}));
  t.PrepareVariables();
  EXPECT_EQ(t.TotalDoneRequirements(), 0) << "a replay starts from zero";
}

// Each test gets its own freshly loaded database, so one may alter levels without affecting the
// next.
class DatabaseTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::vector<std::string> faults;
    db = LevelContent::Load(testkit::DataPath("levels"), faults);
    // A fatal failure here keeps the test body from running with a null db. The fault list may be
    // empty, hence the check before front().
    ASSERT_TRUE(db) << (faults.empty() ? "" : faults.front());
  }
  std::shared_ptr<LevelDatabase> db;
};

TEST_F(DatabaseTest, PastTheLastLevelOnlyDrawableLevelsAreDrawn) {
  int n = db->AmountOfLevels();
  ASSERT_EQ(n, 3);
  EXPECT_EQ(db->GetLevel(n - 1), db->levels.back().get());
  // Indexes from the level count upward are drawn at random, so fifty of them are tried to make a
  // level that must not be drawn likely to show up.
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(db->GetLevel(n + i)->CanBeUsedInRandomizer());
  for (auto& l : db->levels) l->canBeUsedInRandomizer = false;
  EXPECT_NE(db->GetLevel(n), nullptr) << "a database without drawable levels still answers";
}

TEST_F(DatabaseTest, BubbleDataFollowsTheFamiliesAndStages) {
  auto* obj = engine::GameObject::Create("controllers");
  // The database is assigned while the object is inactive, so whatever the controller does on
  // waking already finds it.
  obj->SetActive(false);
  auto* lc = obj->Add<LevelController>();
  lc->database = db;
  obj->SetActive(true);
  BubbleData d;
  EXPECT_TRUE(LevelController::CreateBubbleData(Requirement{Branch::Clover, 3, 0}, d));
  EXPECT_TRUE(LevelController::IsLastStage(d));
  EXPECT_EQ(LevelController::IncrementData(d).stageId, 3) << "the last stage comes back unchanged";
  // The record still holds the stage-3 Clover from above, so stage 0 and a clear colour afterwards
  // show that the failed call reset it.
  EXPECT_FALSE(LevelController::CreateBubbleData(Requirement{Branch::Clover, 4, 0}, d));
  EXPECT_EQ(d.stageId, 0);
  EXPECT_EQ(d.color, engine::Color::Clear()) << "a failed build leaves the record empty";
  // Refused even at stage 0, so it is the family that is lacking here and not the stage.
  EXPECT_FALSE(LevelController::CreateBubbleData(Requirement{Branch::Eyeball, 0, 0}, d));
  EXPECT_TRUE(LevelController::CreateBubbleData(BubbleSpawnData{Branch::Bat, 1, 0, 0}, d));
  BubbleData up = LevelController::IncrementData(d);
  EXPECT_EQ(up.stageId, 2);
  EXPECT_EQ(up.color, d.color);
  // IncrementData returns the raised record and leaves the one passed in at stage 1.
  EXPECT_FALSE(LevelController::IsLastStage(d));
  LevelController::UnloadStatic();
}

TEST_F(DatabaseTest, TheCoinRewardIsCutOnAReplay) {
  // Drops whatever save state is still loaded, so that Init starts afresh.
  core::SaveController::UnloadStatic();
  core::SaveController::Init(0, false, 0);
  auto* obj = engine::GameObject::Create("controllers");
  obj->SetActive(false);
  auto* lc = obj->Add<LevelController>();
  lc->database = db;
  auto* gc = obj->Add<GameController>();
  (void)gc;
  obj->SetActive(true);
  lc->Init();
  Level* level = db->GetLevel(0);  // coinsReward 25
  LevelController::SetMaxLevelReached(3);
  // 30 % of 25 is 7.5, and the fraction is dropped.
  EXPECT_EQ(level->CoinsReward(), 7) << "a replay pays 30 %";
  EXPECT_FALSE(LevelController::IsLevelCompletedForTheFirstTime());
  LevelController::SetMaxLevelReached(0);
  EXPECT_EQ(level->CoinsReward(), 25);
  EXPECT_TRUE(LevelController::IsLevelCompletedForTheFirstTime());
  // Torn down in reverse order of creation: the controllers' object, their static state, then the
  // save they were set up on.
  engine::DestroyNow(obj);
  GameController::UnloadStatic();
  LevelController::UnloadStatic();
  core::SaveController::UnloadStatic();
}

}  // namespace
