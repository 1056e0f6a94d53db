// The first-level tutorial and the idle pair hint on a real field, pressed through the pointer.
#include "core/particles/ParticlesController.h"
#include "core/save/SaveController.h"
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Text.h"
#include "game/art/TutorialArt.h"
#include "game/controls/TrajectoryController.h"
#include "tests/game/FieldFixture.h"
#include "ui/tutorial/FirstLevelTutorial.h"
#include "ui/tutorial/PointerBehavior.h"
#include "ui/tutorial/TutorialCanvasController.h"
#include "ui/tutorial/TutorialController.h"

using namespace game;
using engine::Vec3;

namespace {

// Every case runs a real level: Begin builds it, Step moves time, Press works the pointer. The
// outcome is read from the tutorial canvas, the save and the count of live particles.
class HelpsTest : public fieldkit::FieldTest {
 protected:
  // The highlight is the one effect registered here, so the hint cases can read ActiveCount as a
  // number of marks: 2 while a pair is shown, 0 once it goes.
  void Configure(LevelController& lc) override {
    auto* particles = lc.gameObject().Add<core::ParticlesController>();
    particles->particles.push_back(TutorialArt::TutorialHighlight());
    trajectory = TrajectoryController::Build(&lc.gameObject(), 4);
    lc.gameObject().Add<ui::TutorialController>()->tutorialCanvasController =
        ui::TutorialCanvasController::Build(nullptr);
  }
  // A level of our own whose initial spawn has run: the tutorial is up when it is level 0.
  void Begin() {
    MakeLevel(4, {{Branch::Bat, 1, 2}});
    // Stopped before Start, so that no step of the spawn runs with the attraction on. The 80 steps
    // let the spawn finish before a case reads the field.
    StopAttraction();
    Start();
    Step(80);
  }
  // The cast gives null both for a null lookup and for a tutorial of another type.
  ui::FirstLevelTutorial* Tutorial() {
    return dynamic_cast<ui::FirstLevelTutorial*>(ui::TutorialController::GetTutorial(ui::TutorialID::FirstLevel));
  }
  // A missing save counts as unfinished. The stored flag is read and not the active state, because
  // the two part after a press: the tutorial is finished but stays active until the level closes.
  bool Finished() {
    auto* save = core::SaveController::GetSaveObject<ui::TutorialBaseSave>("TUTORIAL:FirstLevel");
    return save && save->isFinished;
  }
  bool PointerShown() {
    auto* c = ui::TutorialCanvasController::Instance();
    return ui::TutorialCanvasController::IsLayerOn() && c->pointerAnimator->gameObject().activeInHierarchy();
  }
  // Down and up get a step each, so the game meets them in two separate frames. The point is a
  // copy: the release goes to the same place even if the bubble has moved meanwhile, so there is
  // no pull.
  void Press(Vec3 at) {
    engine::Input::Push({engine::PointerEvent::Type::Down, ScreenOf(at), 0});
    Step(1);
    engine::Input::Push({engine::PointerEvent::Type::Up, ScreenOf(at), 0});
    Step(1);
  }
  // Null on an empty field; on equal heights the first in the field's order stays, as the
  // comparison is strict.
  BubbleBehavior* Highest() {
    BubbleBehavior* top = nullptr;
    for (auto* b : field->GetBubbles())
      if (!top || b->transform().position().y > top->transform().position().y) top = b;
    return top;
  }
  TrajectoryController* trajectory = nullptr;
};

// The phases lean on each other: the press on nothing must leave the save unfinished, and the
// replay at the end needs the finished save that the bubble press wrote.
TEST_F(HelpsTest, ThePointerShowsTheLowestBubbleUntilAPressOnAnyBubble) {
  Begin();
  ui::FirstLevelTutorial* t = Tutorial();
  ASSERT_TRUE(t && t->IsActive());
  ASSERT_TRUE(PointerShown());
  float lowest = 1e9f;
  for (auto* b : field->GetBubbles()) lowest = std::min(lowest, b->transform().position().y);
  EXPECT_EQ(t->SelectedBubble()->transform().position().y, lowest);

  // The demonstration: the aiming display shows while the hand pulls back, and goes after.
  bool shown = false;
  // The display is on for only part of the demonstration, so the loop remembers a sighting; a look
  // at the end alone could miss it.
  for (int i = 0; i < 130; ++i) {
    Step(1);
    shown = shown || trajectory->trajectoryObject->activeSelf();
  }
  EXPECT_TRUE(shown);
  EXPECT_FALSE(TrajectoryController::IsDragging()) << "a demonstration is not a drag";

  Press({2.9f, -3.6f, 0});  // the field's corner: no bubble there
  EXPECT_TRUE(PointerShown()) << "a press on nothing changes nothing";
  EXPECT_FALSE(Finished());

  BubbleBehavior* other = Highest();
  // Otherwise the press would land on the bubble being shown and would not prove that another one
  // will do.
  ASSERT_NE(other, t->SelectedBubble());
  Press(other->transform().position());
  EXPECT_FALSE(PointerShown());
  EXPECT_TRUE(Finished()) << "any bubble finishes it";
  EXPECT_TRUE(t->IsActive()) << "the level's clean-up ends it";
  LevelController::CloseLevel();
  EXPECT_FALSE(t->IsActive());

  Start();  // a replay after completion
  Step(80);
  EXPECT_FALSE(PointerShown());
  EXPECT_FALSE(Tutorial()->IsActive());
}

// The shown shot aims at the nearest bubble the shown one merges with (it once pointed straight
// up whatever lay there), the hand pulls back the other way, and the line says what to do; the
// line goes with the pointer.
TEST_F(HelpsTest, TheDemonstrationAimsAtThePartnerAndItsLineSaysWhatToDo) {
  Begin();
  ui::FirstLevelTutorial* t = Tutorial();
  ASSERT_TRUE(t && t->SelectedBubble());
  BubbleBehavior* shown = t->SelectedBubble();
  auto away = [&](BubbleBehavior* b) { return (b->transform().position() - shown->transform().position()).Length(); };
  BubbleBehavior* partner = nullptr;
  for (auto* b : field->GetBubbles())
    if (b != shown && (!partner || away(b) < away(partner))) partner = b;
  ASSERT_TRUE(partner);
  Vec3 to = partner->transform().position() - shown->transform().position();
  ASSERT_GT(std::abs(to.x), 0.3f) << "the seed's partner is off the vertical, so up would miss it";

  engine::TextRenderer* line = ui::TutorialCanvasController::Line();
  ASSERT_TRUE(line && line->gameObject().activeInHierarchy());
  EXPECT_EQ(line->text, "Pull back and let go to flick");
  EXPECT_GT(line->transform().position().y, 4.f) << "above the field";

  float angle = 0;
  Vec3 hand{};
  bool pulled = false;
  auto* motion = ui::TutorialCanvasController::Instance()->pointerAnimator->gameObject().Get<ui::PointerBehavior>()->hand;
  // Stops at the first step where the display is on and the hand is over 1 unit out, far enough
  // for its direction to mean something.
  for (int i = 0; i < 130 && !pulled; ++i) {
    Step(1);
    if (trajectory->trajectoryObject->activeSelf() && motion->transform().localPosition().Length() > 1) {
      angle = trajectory->trajectoryObject->transform().localEulerAngles().z;
      hand = motion->transform().localPosition();
      pulled = true;
    }
  }
  ASSERT_TRUE(pulled);
  // The steps above may have moved the bubbles, so the direction is taken again.
  to = partner->transform().position() - shown->transform().position();
  // The angle counts from straight down: a partner below gives atan2(0, 1), 0 degrees, one to the
  // right 90, one straight up 180.
  float want = std::atan2(to.x, -to.y) * 180.f / 3.14159265f;
  // The remainder folds full turns away: 359 against -1 differs by 360, which becomes 0.
  EXPECT_NEAR(std::remainder(angle - want, 360.f), 0, 1) << "the chevrons point at the partner";
  EXPECT_LT(hand.x * to.x + hand.y * to.y, 0) << "the hand pulls away from it";

  Press(shown->transform().position());
  EXPECT_FALSE(line->gameObject().activeInHierarchy()) << "the line leaves with the tutorial";
}

TEST_F(HelpsTest, LeavingBeforeAPressUnloadsItUnfinishedAndItShowsAgain) {
  Begin();
  ASSERT_TRUE(PointerShown());
  Step(40);  // mid-demonstration
  LevelController::CloseLevel();
  EXPECT_FALSE(PointerShown());
  EXPECT_FALSE(trajectory->trajectoryObject->activeSelf()) << "the demonstration ends with it";
  EXPECT_FALSE(Finished());
  Start();
  Step(80);
  EXPECT_TRUE(PointerShown());
}

// Both pairs start 1 apart, so the bats, put down first, win. With d moved to 1.9 the clovers are
// 0.9 apart and replace them.
TEST_F(HelpsTest, TheClosestIdenticalPairIsMarkedTheFirstOnATie) {
  Begin();
  field->Clear();
  auto* a = Put(Branch::Bat, 0, {-2, 0, 0});
  auto* b = Put(Branch::Bat, 0, {-1, 0, 0});
  auto* c = Put(Branch::Clover, 0, {1, 0, 0});
  auto* d = Put(Branch::Clover, 0, {2, 0, 0});
  Put(Branch::Clover, 1, {1, 1.2f, 0});  // nearer, but no twin
  // With the bodies out of the simulation nothing drifts or merges, so the distances stay as
  // placed.
  for (auto* x : field->GetBubbles()) x->RB()->SetSimulated(false);
  HighlightedPair& hint = field->IdleHint();
  hint.ActivateIfPairExists();
  ASSERT_TRUE(hint.IsActive());
  EXPECT_EQ(hint.Bubble1(), a);
  EXPECT_EQ(hint.Bubble2(), b);
  d->transform().SetPosition({1.9f, 0, 0});
  // Called while a pair is still shown: the old marks must be released, or the count below would
  // be 4.
  hint.ActivateIfPairExists();
  EXPECT_EQ(hint.Bubble1(), c) << "strictly closer replaces";
  EXPECT_EQ(hint.Bubble2(), d);
  EXPECT_EQ(core::ParticlesController::ActiveCount(), 2u) << "the old mark went with the new";

  // The marks ride with their bubbles.
  d->transform().SetPosition({2.5f, 1, 0});
  Step(2);
  auto* mark = hint.SecondParticleCase()->ParticleEffect.Get();
  ASSERT_TRUE(mark);
  EXPECT_LT((mark->transform().position() - d->transform().position()).Length(), 1e-3f);
}

// A hinted bat knocked into a third one merged with it; its mark stayed on the empty spot where the
// merge ended, pulsing, until the next flick.
TEST_F(HelpsTest, AMarkedBubbleThatMergesWithAnotherTakesTheMarksAway) {
  Begin();
  field->Clear();
  auto* a = Put(Branch::Bat, 0, {-2, 0, 0});
  auto* b = Put(Branch::Bat, 0, {-1, 0, 0});
  Put(Branch::Bat, 0, {2, 3, 0});
  HighlightedPair& hint = field->IdleHint();
  hint.ActivateIfPairExists();
  ASSERT_TRUE(hint.IsActive());
  ASSERT_EQ(hint.Bubble2(), b);
  // This leaves b 1.5 short of the third bat, moving at 3 towards it. The bodies stay simulated
  // here, since movement has to bring about the merge.
  b->transform().SetPosition({0.5f, 3, 0});  // knocked away, towards the third bat
  b->RB()->SetVelocity({3, 0});
  Step(2);
  auto* mark = hint.SecondParticleCase()->ParticleEffect.Get();
  ASSERT_TRUE(mark);
  EXPECT_LT((mark->transform().position() - b->transform().position()).Length(), 1e-3f) << "it follows its bubble";
  for (int i = 0; i < 150 && b->gameObject().activeInHierarchy(); ++i) Step(1);
  ASSERT_FALSE(b->gameObject().activeInHierarchy()) << "merged";
  EXPECT_FALSE(hint.IsActive()) << "or it goes";
  EXPECT_EQ(core::ParticlesController::ActiveCount(), 0u);
  EXPECT_TRUE(hint.IsPending()) << "and the hint looks again later";
  // The bubble left behind took no part in the merge, yet its mark went too: the two marks live
  // and go together.
  EXPECT_TRUE(a->gameObject().activeInHierarchy());
}

// Pending and active are separate states: pending means the hint is waiting to look for a pair,
// active that marks are shown. After a delivery both hold at once.
TEST_F(HelpsTest, TheHintArmsTenSecondsAfterTheSpawnAPressAndADelivery) {
  // Has to come before Begin, which runs the start of the level.
  ui::TutorialController::UnloadStatic();  // the tutorial stays out of it
  Begin();
  HighlightedPair& hint = field->IdleHint();
  ASSERT_TRUE(hint.IsPending());
  auto* bat = Put(Branch::Bat, 0, {-2, 3, 0});
  Put(Branch::Bat, 0, {-1, 3, 0});
  Step(500);
  EXPECT_TRUE(hint.IsActive()) << "ten seconds after the spawn";
  Press({2.9f, -3.6f, 0});
  EXPECT_TRUE(hint.IsActive()) << "a press on nothing keeps the mark";

  // A delivery re-arms and keeps the mark.
  BubbleData wanted;
  // Stage 1 of Bat is what the level's recipe asks for, so CheckRequirements can take this bubble
  // as a delivery.
  LevelController::CreateBubbleData(Requirement(Branch::Bat, 1, 0), wanted);
  auto* delivered = field->SpawnBubble(wanted, {2, 3, 0}, true, {0, 0});
  field->CheckRequirements(delivered);
  EXPECT_TRUE(hint.IsActive());
  EXPECT_TRUE(hint.IsPending());

  Press(bat->transform().position());
  EXPECT_FALSE(hint.IsActive()) << "a press on a bubble takes the mark away";
  EXPECT_TRUE(hint.IsPending());
  field->Clear();
  EXPECT_FALSE(hint.IsPending());
  EXPECT_EQ(core::ParticlesController::ActiveCount(), 0u);
}

}  // namespace

namespace {

// A caged, frozen or boxed bubble cannot be flicked into its twin: the hint never marks it, and a
// mark whose bubble is taken goes.
TEST_F(HelpsTest, TheHintNeverMarksABubbleThatCarriesAnEffect) {
  Begin();
  field->Clear();
  // The bats are 0.8 apart and the clovers 4, so by distance alone the pair with the frozen bubble
  // would win.
  auto* frozen = Put(Branch::Bat, 0, {-2, 0, 0});
  auto* near = Put(Branch::Bat, 0, {-1.2f, 0, 0});
  auto* c = Put(Branch::Clover, 0, {1, 2, 0});
  auto* d = Put(Branch::Clover, 0, {1, -2, 0});
  for (auto* x : field->GetBubbles()) x->RB()->SetSimulated(false);
  frozen->ApplyEffect(engine::GameObject::Create("ice", &frozen->gameObject())->Add<fieldkit::TestIce>());
  HighlightedPair& hint = field->IdleHint();
  hint.ActivateIfPairExists();
  ASSERT_TRUE(hint.IsActive()) << "the free pair is shown";
  EXPECT_EQ(hint.Bubble1(), c) << "not the nearer pair with a frozen bubble";
  EXPECT_EQ(hint.Bubble2(), d);
  EXPECT_NE(hint.Bubble1(), near);

  // No step runs between this and the checks: applying the effect must itself take the marks away.
  d->ApplyEffect(engine::GameObject::Create("ice", &d->gameObject())->Add<fieldkit::TestIce>());
  EXPECT_FALSE(hint.IsActive()) << "the marked bubble was frozen: the mark went";
  EXPECT_EQ(core::ParticlesController::ActiveCount(), 0u);
  EXPECT_TRUE(hint.IsPending()) << "and the hint looks again later";
  // Asked directly instead of waiting. Each family now has one free bubble, so no twins remain.
  hint.ActivateIfPairExists();
  EXPECT_FALSE(hint.IsActive()) << "no free pair is left";
}

}  // namespace
