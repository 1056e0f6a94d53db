#include <algorithm>
#include <cmath>

#include "core/particles/ParticlesController.h"
#include "core/save/SaveController.h"
#include "core/tween/Tween.h"
#include "core/tween/TweenSettings.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "game/art/FieldArt.h"
#include "game/art/GameArt.h"
#include "game/bubbles/BubbleTemplate.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/controls/InputController.h"
#include "game/controls/TrajectoryController.h"
#include "game/obstacles/BubbleSpecialEffect.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/levels/LevelContent.h"
#include "game/playfield/LevelBehavior.h"
#include "game/playfield/PoissonDiscSampler.h"
#include "game/playfield/RequirementBehavior.h"
#include "tests/game/FieldFixture.h"
#include "tests/game/GameplayKit.h"
#include "tests/support/TestKit.h"
#include "core/pool/Pool.h"
#include "ui/game/FlyingObjects.h"
#include "ui/pages/GamePages.h"

using namespace game;
using engine::Vec2;
using engine::Vec3;

namespace {

using fieldkit::TestIce;

// Adds nothing to the shared fixture; it gives these tests their own suite name and a base for the
// flow tests further down.
class PlayfieldTest : public fieldkit::FieldTest {};

// The fixed seed makes the point set repeatable. A lower bound on the count is needed because a
// sampler that returned one point, or none, would meet the distance and range rules without doing
// its work.
TEST(PoissonDisc, PointsKeepTheirDistanceAndStayInTheRectangle) {
  engine::Random::Seed(11);
  PoissonDiscSampler s(6, 8, 1);
  auto pts = s.All();
  EXPECT_GT(pts.size(), 25u);
  for (size_t i = 0; i < pts.size(); ++i) {
    // The rectangle is half open: 0 belongs to it, 6 and 8 do not.
    EXPECT_TRUE(pts[i].x >= 0 && pts[i].x < 6 && pts[i].y >= 0 && pts[i].y < 8);
    // Compares each pair once. The small allowance absorbs float rounding for points that lie
    // almost exactly one unit apart.
    for (size_t j = i + 1; j < pts.size(); ++j) EXPECT_GE((pts[i] - pts[j]).Length(), 1 - 1e-4f);
  }
}

TEST_F(PlayfieldTest, AFieldOfTwelveWithEightQueuedShowsEight) {
  MakeLevel(12, {{Branch::Bat, 1, 2}, {Branch::Clover, 1, 2}});  // 4 + 4 entries, none wanted as they come
  StopAttraction();
  Start();
  Step(70);
  EXPECT_EQ(field->GetBubbles().size(), 8u);
  EXPECT_TRUE(LevelController::Level()->SpawnQueue().empty());
  for (auto* b : field->GetBubbles()) {
    Vec3 p = b->transform().position();
    EXPECT_TRUE(p.x >= -3 && p.x < 3 && p.y >= -3.75f && p.y < 4.25f) << p.x << "," << p.y;
  }
}

TEST_F(PlayfieldTest, FrozenTwinsAreNoPairUntilOneThaws) {
  MakeLevel(4, {{Branch::Bat, 0, 8}});
  Start();
  Step(60);
  field->Clear();
  auto* a = Put(Branch::Bat, 0, {-1, 0, 0});
  auto* b = Put(Branch::Bat, 0, {1, 0, 0});
  auto* ice1 = engine::GameObject::Create("ice", &a->gameObject())->Add<TestIce>();
  auto* ice2 = engine::GameObject::Create("ice", &b->gameObject())->Add<TestIce>();
  a->ApplyEffect(ice1);
  b->ApplyEffect(ice2);
  EXPECT_FALSE(field->PairAvailable());
  EXPECT_FALSE(field->IsActiveBubbleExists()) << "nothing can move";
  auto pair = field->GetPair(Branch::Bat, 0, false);
  EXPECT_FALSE(pair) << "GetPair never takes a bubble with an effect";
  a->DisableEffect();
  EXPECT_TRUE(field->PairAvailable());
  EXPECT_FALSE(field->GetPair(Branch::Bat, 0, false)) << "one free bubble is no pair";
  size_t before = field->GetBubbles().size();
  auto spawned = field->GetPair(Branch::Bat, 0, true);
  ASSERT_TRUE(spawned);
  EXPECT_EQ(spawned->bubbleBehavior1, a);
  EXPECT_NE(spawned->bubbleBehavior2, b) << "never the frozen one";
  EXPECT_EQ(field->GetBubbles().size(), before + 1) << "the second was spawned";
}

// With its first argument true, SpawnRandomBubble searches the queue for a bubble that can pair
// with one on the field, instead of taking whatever comes next. It returns null when that search
// finds nothing.
TEST_F(PlayfieldTest, WithoutAPairTheSpawnLooksForAPartner) {
  Level& l = MakeLevel(3, {{Branch::Bat, 0, 1}, {Branch::Clover, 0, 3}});
  Start();
  Step(60);
  field->Clear();
  // The first spawns used up entries, so the queue is rebuilt to make its contents known before
  // the search.
  l.Init();  // the queue again: one Bat, three Clover
  LevelController::LevelBehavior()->InitialiseRequirements(LevelController::GeneralLevelTargets()->GetActiveRequirements(),
                                                          l.requirements.recipe);
  // Place a Clover on the field; the queue still holds the Bat and two Clovers.
  BubbleData clover;
  clover.branch = Branch::Clover;
  BubbleSpawnData taken;
  // Takes one Clover out of the queue to stand for the one put on the field, which keeps the total
  // of field and queue equal to the recipe's material.
  ASSERT_TRUE(l.TryGetSimilarSpawnData(clover, taken));
  Put(Branch::Clover, 0, {0, 0, 0});
  ASSERT_FALSE(field->PairAvailable());
  BubbleBehavior* spawned = field->SpawnRandomBubble(true, false);
  ASSERT_TRUE(spawned);
  EXPECT_EQ(spawned->Data().branch, Branch::Clover) << "a partner for the field's Clover";
  // With no partner in the queue for anything on the field, nothing comes of the search.
  auto* field2 = field;
  field2->Clear();
  Put(Branch::Bat, 1, {0, 0, 0});
  // The queue still holds its Bat, so the family would match; it is the stage that rules the
  // partner out, because queued bubbles are stage 0.
  EXPECT_EQ(field2->SpawnRandomBubble(true, false), nullptr) << "a stage-1 bubble is never partnered";
}

// Reaching the scheduled turn only makes a bomb due. The next spawn brings it onto the field and
// takes it off the pending list.
TEST_F(PlayfieldTest, AScheduledBombComesWithTheFirstSpawnAfterItsTurn) {
  Level& l = MakeLevel(2, {{Branch::Bat, 0, 6}});
  // Schedules one bomb for turn 3, before Start loads the level.
  l.requirements.bombsData = {{3}};
  Start();
  Step(60);
  // Counts the field's direct children whose name begins with "Bomb". Inactive ones are left out,
  // so an object that is merely switched off does not count as a bomb in play.
  auto bombs = [&] {
    int n = 0;
    for (auto& ch : field->gameObject().children())
      if (ch->name().rfind("Bomb", 0) == 0 && ch->activeSelf()) ++n;
    return n;
  };
  EXPECT_EQ(bombs(), 0);
  // Raising the launch event by hand counts a turn without a drag; the null bubble shows that the
  // turn count does not depend on which bubble flew.
  for (int i = 0; i < 3; ++i) field->OnBubbleLaunched.Invoke(nullptr);
  EXPECT_EQ(LevelController::Turn(), 3);
  EXPECT_EQ(bombs(), 0) << "not at the third turn itself";
  field->SpawnRandomBubble(false, false);
  EXPECT_EQ(bombs(), 1);
  EXPECT_TRUE(field->PendingBombs().empty());
}

TEST_F(PlayfieldTest, SlotsCountDownTakeOneBubbleAtATimeAndTickWhenDone) {
  MakeLevel(1, {{Branch::Clover, 2, 3}, {Branch::Bat, 0, 0}});
  Start();
  Step(60);
  field->Clear();
  LevelController::LevelBehavior()->InitialiseRequirements(LevelController::GeneralLevelTargets()->GetActiveRequirements(),
                                                          LevelController::Level()->requirements.recipe);
  auto slots = field->GetRequirements();
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0]->totalAmountText->text, "x3");
  EXPECT_TRUE(slots[1]->IsSetCompleted()) << "an amount of 0 is complete from the start";
  EXPECT_TRUE(slots[1]->checkmarkObject->activeSelf());

  auto* first = Put(Branch::Clover, 2, {-1, 0, 0});
  auto* second = Put(Branch::Clover, 2, {1, 0, 0});
  field->CheckRequirements(first);
  field->CheckRequirements(second);
  EXPECT_FALSE(first->gameObject().activeSelf()) << "taken: it flies to its slot";
  EXPECT_TRUE(second->gameObject().activeSelf()) << "the slot takes one bubble at a time";
  Step(70);  // the first arrives (a flight of about a second) and is counted; the waiting one goes next
  EXPECT_EQ(slots[0]->totalAmountText->text, "x2");
  // Taken too (its pooled object may already be back as a refill).
  auto list = field->GetBubbles();
  EXPECT_TRUE(std::none_of(list.begin(), list.end(), [](BubbleBehavior* b) { return b->Data().stageId == 2; }));
  Step(70);
  EXPECT_EQ(slots[0]->totalAmountText->text, "x1");
  field->CheckRequirements(Put(Branch::Clover, 2, {0, 2, 0}));
  Step(70);
  EXPECT_TRUE(slots[0]->IsSetCompleted());
  EXPECT_TRUE(slots[0]->checkmarkObject->activeSelf());
  EXPECT_EQ(LevelController::GeneralLevelTargets()->GetActiveRequirements()[0], (Requirement{Branch::Clover, -1, 0}));
  auto* late = Put(Branch::Clover, 2, {0, -2, 0});
  field->CheckRequirements(late);
  EXPECT_TRUE(late->gameObject().activeSelf()) << "a completed line takes no more";
}

// Refills of one frame all saw the same point free (a bubble just placed is still growing in), and
// after fifteen occupied draws a spawn took an occupied point anyway: bodies came to rest inside
// each other for good.
TEST_F(PlayfieldTest, ASpawnTakesAFreePositionOrWaitsForOne) {
  MakeLevel(60, {{Branch::Bat, 3, 1}});
  StopAttraction();
  Start();
  Step(5);
  field->Clear();
  lc->TurnMade(nullptr);  // past the first launch
  const std::vector<Vec2> spots = field->PositionsList();
  ASSERT_GT(spots.size(), 3u);
  // Bubbles close together over the whole field but round the first candidate.
  std::vector<BubbleBehavior*> blockers;
  const uint32_t walls = 1u << PhysicsHelper::LAYER_WALL;
  for (float x = -4.5f; x <= 4.5f; x += 0.85f)
    for (float y = -7; y <= 7; y += 0.85f)
      if ((Vec2{x, y} - spots[0]).Length() >= 0.9f && !engine::PhysicsWorld::Get().OverlapCircleAny({x, y}, 0.4f, walls))
        blockers.push_back(Put(Branch::Clover, 1, {x, y, 0}));
  auto at = [](BubbleBehavior* b) { return Vec2{b->transform().position().x, b->transform().position().y}; };
  const std::vector<BubbleSpawnData>& queue = LevelController::Level()->SpawnQueue();
  const size_t queued = queue.size();

  BubbleBehavior* first = field->SpawnRandomBubble(false, false);
  ASSERT_TRUE(first);
  EXPECT_LT((at(first) - spots[0]).Length(), 1e-4f) << "the one free point";
  EXPECT_FALSE(field->SpawnRandomBubble(false, false)) << "taken now, though its bubble has not grown in yet";
  EXPECT_FALSE(field->SpawnRandomBubble(true, true));
  EXPECT_EQ(queue.size(), queued - 1) << "the entries that found no room wait in the queue";
  auto list = field->GetBubbles();
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j) EXPECT_GE((at(list[i]) - at(list[j])).Length(), 0.8f - 1e-4f);

  // Room opens where a blocker and its neighbours leave.
  const Vec2 opened = at(blockers[blockers.size() / 2]);
  for (BubbleBehavior* b : blockers)
    if ((at(b) - opened).Length() < 1) b->Pop();
  Step(61);  // the next refill takes the room that opened
  list = field->GetBubbles();
  EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](BubbleBehavior* b) {
    return b->Data().branch != Branch::Clover && (at(b) - opened).Length() < 1;
  }));
}

// On a narrow field (level 52's hexagon round its vortex) the sampler's one run kept eight points;
// with bubbles resting on them the queue waited for ever, the field six bubbles short of its size
// and without a pair. A fresh run finds the room between them.
TEST_F(PlayfieldTest, BubblesRestingOnEveryCandidateLeaveTheSpawnTheRoomBetweenThem) {
  MakeLevel(60, {{Branch::Bat, 3, 1}});
  StopAttraction();
  // Only a strip across the top is open as the level begins.
  auto* cover = engine::GameObject::Create("cover");
  cover->SetLayer(PhysicsHelper::LAYER_WALL);
  cover->transform().SetPosition({0, -1.5f, 0});
  cover->Add<engine::BoxCollider>()->SetSize({10, 8});
  Start();
  Step(5);
  field->Clear();
  lc->TurnMade(nullptr);
  const std::vector<Vec2> spots = field->PositionsList();
  ASSERT_FALSE(spots.empty());
  for (Vec2 p : spots) ASSERT_GT(p.y, 2.f) << "the cover kept the sampler's points to the strip";
  engine::DestroyNow(cover);
  Step(1);
  std::vector<BubbleBehavior*> resting;
  for (Vec2 p : spots) resting.push_back(Put(Branch::Clover, 1, {p.x, p.y, 0}));
  BubbleBehavior* b = field->SpawnRandomBubble(false, false);
  ASSERT_TRUE(b) << "the field has room below";
  const Vec2 p{b->transform().position().x, b->transform().position().y};
  for (BubbleBehavior* r : resting)
    EXPECT_GE((Vec2{r->transform().position().x, r->transform().position().y} - p).Length(), 0.8f);
}

// A bubble raised while its partner claimed it left the partner merging for ever, and the loss
// after the last turn waited on that merge for good.
TEST_F(PlayfieldTest, AClaimEndsWhenItsPartnerIsRaised) {
  MakeLevel(2, {{Branch::Bat, 2, 1}});
  Start();
  Step(5);
  field->Clear();
  auto* a = Put(Branch::Clover, 0, {-1, 0, 0});
  auto* b = Put(Branch::Clover, 0, {1, 0, 0});
  a->StartMergin(b);  // as the ready pair claims them
  b->StartMergin(a);
  b->DisablePhysics();
  a->SwapData(LevelController::IncrementData(a->Data()));
  Step(12);
  EXPECT_EQ(a->Data().stageId, 1);
  EXPECT_FALSE(b->IsMerging()) << "its partner is no longer its partner";
  EXPECT_TRUE(b->ColliderRef()->enabled()) << "a free bubble again";
  EXPECT_FALSE(field->IsMergeInProgress());
}

TEST_F(PlayfieldTest, ALossWaitsForTheMergesUnderWayOnlySoLong) {
  MakeLevel(2, {{Branch::Bat, 2, 1}});
  StartWithAPairHeldInAMerge();  // a claim that holds and never completes
  for (int i = LevelController::TurnsLeft(); i > 0; --i) field->OnBubbleLaunched.Invoke(nullptr);
  Step(150);  // the 2 s after the last turn
  ASSERT_TRUE(LevelController::IsLevelRunning()) << "the loss waits for the merge";
  Step(static_cast<int>(LevelController::LOSS_WAIT_MAX / 0.02f));
  EXPECT_FALSE(LevelController::IsLevelRunning()) << "but not for ever";
}

// Drags one bubble by three distances around the limit. The limit itself is excluded: a pull of
// exactly 0.25 launches nothing and costs no turn, 0.3 does both.
TEST_F(PlayfieldTest, AReleaseMustLeaveAQuarterUnitToLaunch) {
  MakeLevel(1, {{Branch::Bat, 0, 4}});
  Start();
  Step(60);
  field->Clear();
  auto* b = Put(Branch::Bat, 0, {0, 0, 0});
  Step(30);
  struct Case {
    float distance;
    bool launches;
  };
  for (Case c : {Case{0.25f, false}, Case{0.2f, false}, Case{0.3f, true}}) {
    // Puts the bubble back at rest at the origin, so that each pull is measured from the same spot
    // and a launch in one case cannot affect the next.
    b->RB()->SetVelocity({0, 0});
    b->transform().SetPosition({0, 0, 0});
    int turn = LevelController::Turn();
    // Pointer events are queued and handled in the following frame, hence one Step after each.
    // Pushing all three at once would leave no frame in which to look at the selected bubble.
    engine::Input::Push({engine::PointerEvent::Type::Down, ScreenOf({0, 0, 0}), 0});
    Step(1);
    EXPECT_EQ(field->SelectedBubble(), b);
    // The finger moves towards -x, so the launch has to go towards +x, as in a slingshot.
    engine::Input::Push({engine::PointerEvent::Type::Move, ScreenOf({-c.distance, 0, 0}), 0});
    Step(1);
    engine::Input::Push({engine::PointerEvent::Type::Up, ScreenOf({-c.distance, 0, 0}), 0});
    Step(1);
    EXPECT_EQ(LevelController::Turn() > turn, c.launches) << c.distance;
    // The selection ends with the release whether or not the bubble was launched.
    EXPECT_EQ(field->SelectedBubble(), nullptr);
    if (c.launches) {
      EXPECT_GT(b->RB()->velocity().x, 0) << "it flies away from the finger";
    }
  }
}

// Merging two bubbles of the last stage cannot give stage 3, which the family does not have. The
// merge draws a bubble from the queue instead.
TEST_F(PlayfieldTest, LastStageTwinsBringAQueueBubbleNotAHigherStage) {
  // The large amount leaves entries in the queue after the first spawns; with an empty queue the
  // final comparison could not hold.
  MakeLevel(6, {{Branch::Bat, 0, 20}});
  Start();
  Step(60);
  field->Clear();
  size_t queued = LevelController::Level()->SpawnQueue().size();
  auto* a = Put(Branch::Bat, 2, {-1, 0, 0});  // Bat has three stages: 2 is the last
  auto* b = Put(Branch::Bat, 2, {1, 0, 0});
  // Called directly, so the result does not depend on the two bubbles meeting through physics.
  field->OnBubblesMerged(a, b, {0, 0, 0});
  for (auto* x : field->GetBubbles()) EXPECT_LE(x->Data().stageId, 2);
  EXPECT_LT(LevelController::Level()->SpawnQueue().size(), queued) << "a bubble came from the queue";
}

TEST_F(PlayfieldTest, TheMovesCounterFollowsTheTurns) {
  auto* hudObj = engine::GameObject::Create("HUD");
  auto* hud = hudObj->Add<ui::UIGame>();
  hud->movesLeft = engine::GameObject::Create("moves", hudObj)->Add<engine::Text>();
  hud->Init();
  MakeLevel(2, {{Branch::Bat, 0, 4}});
  Start();
  for (int i = 0; i < 7; ++i) field->OnBubbleLaunched.Invoke(nullptr);
  EXPECT_EQ(hud->movesLeft->text, "13");
  LevelController::AdjustTurnsLimit(5);
  EXPECT_EQ(hud->movesLeft->text, "18");
  LevelController::AdjustTurnsLimit(-30);
  EXPECT_EQ(hud->movesLeft->text, "0") << "never below 0";
  hud->OnLevelStarted(0);
}

TEST_F(PlayfieldTest, IconsFlyToTheirSlotAndEachArrivalBouncesIt) {
  flying->defaultCase.flyingObjectTemplate = ui::FlyingObjects::DefaultTemplate();
  ui::ObjectData custom;
  custom.branch = Branch::Clover;
  custom.flyingObjectTemplate = ui::FlyingObjects::DefaultTemplate();
  custom.flyingObjectTemplate.name = "CloverIcon";
  flying->customCases.push_back(custom);
  flying->Init();
  EXPECT_TRUE(core::PoolManager::HasPool("Object_FlyingIcon"));
  EXPECT_TRUE(core::PoolManager::HasPool("Object_CloverIcon"));

  MakeLevel(1, {{Branch::Bat, 1, 4}});  // a stage the spawn never serves, and no merging: only our two icons fly
  StopAttraction();
  Start();
  Step(60);
  auto* slot = field->GetRequirements().front();
  int arrived = 0;
  BubbleData bat;
  LevelController::CreateBubbleData(Requirement(Branch::Bat, 0, 0), bat);
  flying->Activate({-2, 3, 0}, bat.icon, slot, [&] { ++arrived; });
  Step(3);
  flying->Activate({2, 3, 0}, bat.icon, slot, [&] { ++arrived; });
  Step(50);
  EXPECT_EQ(arrived, 0) << "still on the way";
  for (int i = 0; i < 30 && arrived < 2; ++i) Step(1);
  EXPECT_EQ(arrived, 2);
  EXPECT_GT(slot->juicyBounce.bounceDepth, 1) << "the second arrival bounced the slot again while it was bouncing";
}

TEST_F(PlayfieldTest, TheStallCheckRunsEverySixtyFramesAndLosesAFrozenField) {
  // Stage-1 lines: the spawned stage-0 bubbles are material, never deliveries.
  MakeLevel(1, {{Branch::Bat, 1, 1}, {Branch::Clover, 1, 1}});
  Start();
  Step(30);
  field->Clear();
  LevelController::LevelBehavior()->InitialiseRequirements(LevelController::GeneralLevelTargets()->GetActiveRequirements(),
                                                          LevelController::Level()->requirements.recipe);
  LevelController::Level()->Init();  // a full queue: two Bats, two Clovers
  BubbleData clover;
  clover.branch = Branch::Clover;
  BubbleSpawnData taken;
  ASSERT_TRUE(LevelController::Level()->TryGetSimilarSpawnData(clover, taken));
  Put(Branch::Clover, 0, {0, 0, 0});
  size_t before = field->GetBubbles().size();
  for (int i = 0; i < 61 && field->GetBubbles().size() == before; ++i) Step(1);
  ASSERT_EQ(field->GetBubbles().size(), before + 1) << "within sixty frames the check brings a partner";
  EXPECT_EQ(field->GetBubbles().back()->Data().branch, Branch::Clover);

  // Everything frozen, no pair and nothing left to spawn: the next check loses the level.
  BubbleSpawnData rest;
  while (LevelController::Level()->GetNextSpawnData(rest)) {
  }
  Put(Branch::Bat, 0, {-2, 0, 0});  // the material is all there, only frozen
  Put(Branch::Bat, 0, {2, 0, 0});
  for (BubbleBehavior* b : field->GetBubbles())
    b->ApplyEffect(engine::GameObject::Create("ice", &b->gameObject())->Add<TestIce>());
  for (int i = 0; i < 61 && LevelController::IsGameplayActive(); ++i) Step(1);
  EXPECT_FALSE(LevelController::IsGameplayActive()) << "lost: nothing can move";
}

// Level fixtures below keep bubbles where they are put: no attraction, so no merge of their own.
class PlayfieldFlowTest : public PlayfieldTest {
 protected:
  void SetUp() override {
    PlayfieldTest::SetUp();
    StopAttraction();
  }
  static bool Won() { return GameController::LevelID() == 1; }  // a win moves the index on
  // The field and queue emptied, the recipe's counters and slots back at the start.
  void EmptyField() {
    field->Clear();
    LevelController::GeneralLevelTargets()->PrepareVariables();
    field->InitialiseRequirements(LevelController::GeneralLevelTargets()->GetActiveRequirements(),
                                  LevelController::Level()->requirements.recipe);
    LevelController::Level()->SpawnQueue().clear();
  }
};

// A flight takes about a second. An icon that leaves at 1.8 s lands near 2.8 s, well after the 2 s
// limit, so the level has to stay open for it although play has already stopped.
TEST_F(PlayfieldFlowTest, TheGameOverWaitsForAnIconOnItsWay) {
  Level& l = MakeLevel(1, {{Branch::Bat, 2, 1}});
  l.turnsLimit = 1;
  Start();
  Step(60);
  field->OnBubbleLaunched.Invoke(nullptr);  // the last turn: lost in 2 s unless the recipe is met
  Step(90);                                 // 1.8 s
  field->CheckRequirements(Put(Branch::Bat, 2, {0, 0, 0}));
  EXPECT_EQ(field->DeliveriesInFlight(), 1);
  Step(20);  // 2.2 s: the timer is due
  EXPECT_TRUE(LevelController::IsLevelRunning()) << "the loss waits for the icon";
  EXPECT_FALSE(LevelController::IsGameplayActive()) << "and takes no more input";
  // The cap of 100 frames, 2 s, covers the rest of the flight and keeps a level that never ends
  // from hanging the test.
  for (int i = 0; i < 100 && LevelController::IsLevelRunning(); ++i) Step(1);
  EXPECT_TRUE(Won()) << "the icon completed the recipe";
}

// Leaves an attempt at three awkward moments: with an icon in flight, by closing during the first
// spawns, and by restarting during them.
TEST_F(PlayfieldFlowTest, NothingOfALeftAttemptReachesTheNext) {
  MakeLevel(4, {{Branch::Bat, 2, 2}});
  Start();
  Step(60);
  field->CheckRequirements(Put(Branch::Bat, 2, {0, 0, 0}));
  ASSERT_EQ(field->DeliveriesInFlight(), 1);
  Start();  // a replay while the icon flies
  // 100 frames are 2 s, longer than the flight, so the old icon would have landed by now if it
  // still counted.
  Step(100);
  EXPECT_EQ(LevelController::GeneralLevelTargets()->TotalDoneRequirements(), 0) << "the old icon counts for nothing";

  Start();
  Step(2);  // the initial spawn is under way
  LevelController::CloseLevel();
  Step(60);
  EXPECT_TRUE(field->GetBubbles().empty()) << "no bubbles appear behind the menu";

  Start();
  Step(2);
  Start();
  Step(60);
  // Two sequences running side by side would put more than the four bubbles asked for on the
  // field.
  EXPECT_EQ(field->GetBubbles().size(), 4u) << "a restart runs one spawn sequence";
}

// The recipe wants two stage-0 Bats and the field starts with two, so the level is won without a
// single launch.
TEST_F(PlayfieldFlowTest, TheInitialSpawnServesAStageZeroLine) {
  MakeLevel(2, {{Branch::Bat, 0, 2}});
  Start();
  for (int i = 0; i < 200 && LevelController::IsLevelRunning(); ++i) Step(1);
  EXPECT_TRUE(Won()) << "both spawned bubbles were taken by the recipe";
}

// Loads the same level once after itself and once after a level with other walls, and compares the
// number of candidate positions. The equal seed before each load leaves the previous walls as the
// only difference.
TEST_F(PlayfieldFlowTest, SpawnPositionsIgnoreTheWallsOfTheLevelLeft) {
  FieldArt::BindDatabase(*db);  // walls with colliders
  Level& tutorial = MakeLevel(4, {{Branch::Bat, 2, 1}});
  tutorial.levelShapeType = LevelShapeType::Tutorial;
  // The level made last takes index 0 and moves the earlier one up to 1.
  MakeLevel(4, {{Branch::Bat, 2, 1}});  // index 0 on the base walls, index 1 on the tutorial's
  auto positionsAfter = [&](int previous) {
    LevelController::LoadLevel(previous);
    // A few frames let the previous level's walls settle into the scene before the switch.
    Step(5);
    engine::Random::Seed(3);
    LevelController::LoadLevel(0);  // in the frame in which the previous walls go
    return field->PositionsList().size();
  };
  size_t alone = positionsAfter(0);
  // Guards the comparison below, which two empty lists would also satisfy.
  ASSERT_GT(alone, 10u);
  EXPECT_EQ(positionsAfter(1), alone) << "the tutorial's walls take no candidates from the next level";
}

TEST_F(PlayfieldFlowTest, AHeldBubbleThatLeavesTheFieldLaunchesNothing) {
  MakeLevel(1, {{Branch::Bat, 1, 1}});
  Start();
  Step(60);
  enum class How { Merged, Delivered, Frozen };
  struct Case {
    const char* how;
    How what;
  };
  for (Case c : {Case{"merged into its twin", How::Merged}, Case{"taken by the recipe", How::Delivered},
                 Case{"frozen in the hand", How::Frozen}}) {
    EmptyField();
    auto* held = Put(Branch::Bat, 1, {0, 0, 0});
    Step(20);
    int turn = LevelController::Turn();
    engine::Input::Push({engine::PointerEvent::Type::Down, ScreenOf({0, 0, 0}), 0});
    Step(1);
    ASSERT_EQ(field->SelectedBubble(), held) << c.how;
    engine::Input::Push({engine::PointerEvent::Type::Move, ScreenOf({0, -1.5f, 0}), 0});
    Step(1);
    if (c.what == How::Delivered) {
      field->CheckRequirements(held);
    } else if (c.what == How::Merged) {
      Put(Branch::Bat, 1, {0.4f, 0, 0});  // touching: the two merge
      Step(15);
    } else {
      LevelController::IceSpecialEffect()->ApplyEffect(held);  // as an ice zone would
      Step(1);
    }
    EXPECT_EQ(field->SelectedBubble(), nullptr) << c.how;
    auto* stranger = Put(Branch::Clover, 0, {0, 2, 0});  // the pool may hand it the same object
    stranger->RB()->SetVelocity({0, 0});
    engine::Input::Push({engine::PointerEvent::Type::Up, ScreenOf({0, -1.5f, 0}), 0});
    Step(1);
    EXPECT_EQ(LevelController::Turn(), turn) << c.how << ": the release costs no turn";
    EXPECT_LT(stranger->RB()->velocity().Length(), 0.01f) << c.how << ": and flings nothing";
  }
}

// The lit arrows show where the launch force lies between its limits. A pull of 0.3 gives 0.9,
// raised to 1.2, which lights none; 1.7 gives 5.1, and (5.1 - 1.2) / 7.8 is one half, so 2 of 4;
// 3.5 gives 10.5, cut to 9, which lights all 4.
TEST_F(PlayfieldFlowTest, TheArrowsLightWithTheLaunchForceOfThePull) {
  auto* aim = TrajectoryController::Build(engine::GameObject::Create("Aim"));
  aim->Init();
  MakeLevel(1, {{Branch::Bat, 2, 1}});
  Start();
  Step(60);
  field->Clear();
  auto* b = Put(Branch::Bat, 0, {0, 2, 0});
  Step(20);
  struct Case {
    float pull;
    int lit;
  };
  // Force = pull x 3 within [1.2, 9]: 0.3 is the weakest launch, 1.7 lies halfway, 3.5 is full.
  for (Case c : {Case{0.3f, 0}, Case{1.7f, 2}, Case{3.5f, 4}}) {
    b->RB()->SetVelocity({0, 0});
    b->transform().SetPosition({0, 2, 0});
    engine::Input::Push({engine::PointerEvent::Type::Down, ScreenOf({0, 2, 0}), 0});
    Step(1);
    ASSERT_EQ(field->SelectedBubble(), b);
    engine::Input::Push({engine::PointerEvent::Type::Move, ScreenOf({0, 2 - c.pull, 0}), 0});
    Step(1);
    int lit = 0;
    // An arrow counts as lit at 99% or more of its default alpha, which allows for rounding and
    // leaves out arrows that are only partly faded in.
    for (const ArrowData& a : aim->arrows) lit += a.arrowSprite->color.a >= a.defaultColor.a * 0.99f;
    EXPECT_EQ(lit, c.lit) << "pull " << c.pull;
    // Releasing at the starting point makes the pull 0, so nothing is launched and the bubble
    // stays for the next case.
    engine::Input::Push({engine::PointerEvent::Type::Up, ScreenOf({0, 2, 0}), 0});
    Step(1);
  }
  // Drops the controller's static state, so that the aim built here does not carry over into
  // another test.
  TrajectoryController::UnloadStatic();
}

// A bubble that goes back to the pool squashed has to come out with its resting outline.
TEST_F(PlayfieldFlowTest, APooledBubbleComesBackRound) {
  MakeLevel(1, {{Branch::Bat, 2, 1}});
  Start();
  Step(60);
  field->Clear();
  auto* b = Put(Branch::Bat, 0, {0, 0, 0});
  auto round = b->graphics->CurrentVertices();
  b->graphics->SetTargetSquish({1, 0}, 1);
  // Makes sure the squish really changed the outline; otherwise the final comparison would prove
  // nothing.
  ASSERT_NE(b->graphics->CurrentVertices(), round);
  field->Clear();
  auto* again = Put(Branch::Bat, 0, {0, 0, 0});
  ASSERT_EQ(again, b) << "the pool hands the same object back";
  EXPECT_EQ(again->graphics->CurrentVertices(), round);
}

// The shortfall of a field that can no longer make the recipe goes back to the queue.
TEST_F(PlayfieldFlowTest, AFieldThatCanNoLongerMakeTheRecipeGetsItsMaterialBack) {
  struct Case {
    std::vector<Requirement> recipe;
    std::vector<std::pair<Branch, int>> field;  // family and stage of what is left
    // The shortfall in stage-0 bubbles, the only kind the queue supplies.
    int missingBat;
  };
  // A bubble of stage n is worth 2^n stage-0 ones. In the sixth case stage 2 needs 4 and the field
  // has 2 + 1 + 1, so nothing is missing. In the fifth the stage-1 bubble covers its own line and
  // only the single stage-0 remains. A bubble past the wanted stage is worth nothing, since
  // bubbles never split.
  const Case cases[] = {
      {{{Branch::Bat, 1, 1}}, {}, 2},                                        // an empty field
      {{{Branch::Bat, 1, 1}}, {{Branch::Bat, 2}}, 2},                        // merged past the stage
      {{{Branch::Bat, 1, 1}}, {{Branch::Bat, 0}}, 2},                        // one alone never climbs
      {{{Branch::Bat, 1, 1}}, {{Branch::Bat, 0}, {Branch::Bat, 0}}, 0},      // enough
      {{{Branch::Bat, 0, 1}, {Branch::Bat, 1, 1}}, {{Branch::Bat, 1}}, 1},  // the stage-1 serves its line
      {{{Branch::Bat, 2, 1}}, {{Branch::Bat, 1}, {Branch::Bat, 0}, {Branch::Bat, 0}}, 0},
      {{{Branch::Bat, 1, 1}}, {{Branch::Clover, 0}, {Branch::Clover, 0}}, 2},  // another family's
  };
  for (const Case& c : cases) {
    MakeLevel(1, c.recipe);
    Start();
    Step(60);
    EmptyField();
    // They all lie on one spot, which does no harm because MissingMaterial is read before another
    // frame can merge them.
    for (auto [branch, stage] : c.field) Put(branch, stage, {0, 0, 0});
    EXPECT_EQ(field->MissingMaterial(Branch::Bat), c.missingBat) << c.recipe.size() << " lines, " << c.field.size();
  }
  // Played out: the empty field with the recipe unmet is refilled and the level is won.
  MakeLevel(2, {{Branch::Bat, 1, 1}});
  Start();
  Step(60);
  EmptyField();
  // 70 frames are enough to reach the next stall check, which comes every sixty.
  for (int i = 0; i < 70 && field->GetBubbles().size() < 2; ++i) Step(1);
  ASSERT_EQ(field->GetBubbles().size(), 2u) << "the stall check brought the two stage-0 bubbles back";
  auto twins = field->GetBubbles();
  // With attraction off the twins would stay apart. At half a unit they touch and merge into the
  // stage-1 Bat the recipe wants.
  twins[1]->transform().SetPosition(twins[0]->transform().position() + engine::Vec3{0.5f, 0, 0});  // the player's flick
  for (int i = 0; i < 200 && LevelController::IsLevelRunning(); ++i) Step(1);
  EXPECT_TRUE(Won()) << "the material came back, met and merged";
}

}  // namespace

namespace {

// Whatever destroys a slot or the whole field, nothing keeps pointing at it a frame later.
TEST_F(PlayfieldTest, ADestroyedSlotOrFieldLeavesNoStalePointerBehind) {
  // Two lines give two slots, so one can be destroyed while the other shows that the list still
  // works.
  MakeLevel(1, {{Branch::Clover, 2, 3}, {Branch::Bat, 0, 1}});
  Start();
  Step(60);
  auto slots = field->GetRequirements();
  ASSERT_EQ(slots.size(), 2u);
  // Destruction takes effect with the frame, so the list is read only after a Step.
  engine::Destroy(&slots[0]->gameObject());
  Step(1);
  ASSERT_EQ(field->GetRequirements().size(), 1u) << "the freed slot left the list";
  EXPECT_EQ(field->GetRequirements()[0], slots[1]);
  // The bubble matches the slot that is left, so the search has to get past the place of the
  // destroyed one.
  field->CheckRequirements(Put(Branch::Bat, 0, {0, 0, 0}));  // walks the slots
  Step(1);

  engine::Destroy(&field->gameObject());
  Step(1);
  EXPECT_EQ(LevelController::LevelBehavior(), nullptr) << "the controller lets go of a field that is gone";
  // One more frame without a field, to show that the per-frame code copes with its absence.
  Step(1);
}

TEST_F(PlayfieldTest, ABubbleDestroyedWithoutPoppingLeavesTheFieldsList) {
  MakeLevel(1, {{Branch::Bat, 1, 1}});
  Start();
  Step(60);
  field->Clear();
  BubbleBehavior* kept = Put(Branch::Bat, 0, {-1, 0, 0});
  BubbleBehavior* gone = Put(Branch::Bat, 0, {1, 0, 0});
  ASSERT_TRUE(field->PairAvailable());
  engine::Destroy(&gone->gameObject());  // no Pop: the field is not told
  Step(1);
  EXPECT_EQ(field->GetBubbles(), std::vector<BubbleBehavior*>{kept}) << "the destroyed bubble reads as gone";
  EXPECT_EQ(field->BubbleCount(), 1);
  EXPECT_FALSE(field->PairAvailable()) << "the walk over the list skips it";
  EXPECT_FALSE(field->GetPair(Branch::Bat, 0, false));
}

}  // namespace

namespace {

// The last delivery ticks its slot, and the tick stands a moment before the win page comes over it.
TEST_F(PlayfieldFlowTest, TheRecipesLastTickShowsBeforeTheWin) {
  MakeLevel(1, {{Branch::Bat, 2, 1}});
  Start();
  Step(60);
  RequirementBehavior* slot = field->GetRequirements().front();
  field->CheckRequirements(Put(Branch::Bat, 2, {0, 0, 0}));
  float ticked = -1, won = -1;
  for (int i = 0; i < 200 && won < 0; ++i) {
    Step(1);
    if (ticked < 0 && slot->checkmarkObject->activeSelf()) {
      ticked = engine::Time::time();
      EXPECT_FALSE(LevelController::IsGameplayActive()) << "no move after the recipe is met";
    }
    if (Won()) won = engine::Time::time();
  }
  ASSERT_GE(ticked, 0) << "the slot was ticked";
  ASSERT_GE(won, 0);
  EXPECT_GE(won - ticked, LevelController::LAST_TICK_SHOWN - 0.05f) << "the tick was seen before the win";
}

}  // namespace

namespace {

// A recipe line the field and queue can no longer make gets its material back on the field at
// once, though pairs of another family are left and the field is full with them.
TEST_F(PlayfieldFlowTest, MissingMaterialComesBackWhilePairsOfAnotherFamilyRemain) {
  MakeLevel(2, {{Branch::Bat, 1, 1}});
  Start();
  Step(60);
  EmptyField();
  Put(Branch::Clover, 0, {-2, 3, 0});
  Put(Branch::Clover, 0, {2, -3, 0});
  ASSERT_TRUE(field->PairAvailable());
  ASSERT_EQ(field->MissingMaterial(Branch::Bat), 2);
  Step(61);
  EXPECT_EQ(field->MissingMaterial(Branch::Bat), 0) << "the shortfall was restored";
  int bats = 0;
  for (BubbleBehavior* b : field->GetBubbles()) bats += b->Data().branch == Branch::Bat;
  EXPECT_EQ(bats, 2) << "and brought onto the full field, not left in the queue";
}

}  // namespace

