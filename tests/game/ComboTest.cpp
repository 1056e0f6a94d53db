/*
 * Checks the combo rules in two layers: the stage table with its JSON loading, and a manager
 * running on a live playfield. The field tests report merges to the manager, which counts them
 * into a chain and shows a text; once a second passes without another merge, the chain breaks and
 * the stage for its length fires a blast or a volley of raising projectiles. Time moves by Step,
 * 0.02 s each, so step counts below are durations in disguise. The fixture's combo table is shared
 * with the manager by pointer, and the pictures made from its templates are recorded so that tests
 * can count the visible ones.
 */
#include <fstream>

#include "core/util/Content.h"
#include "engine/physics/Physics.h"
#include "engine/render/Text.h"
#include "game/art/FieldShapes.h"
#include "game/combos/ComboManager.h"
#include "tests/game/FieldFixture.h"

using namespace game;
using engine::GameObject;
using engine::Vec3;

namespace {

// Length 3 matches two entries and must give Explosion, the earlier one, not Joker. Lengths 2 and
// 9 match none, so both fall through to the last entry, NextLevel, whether they are below or above
// its counter of 4.
TEST(ComboDatabase, TheFirstMatchingStageElseTheLast) {
  ComboDatabase d;
  d.stages = {{0, 0, ComboType::None}, {3, 0, ComboType::Explosion}, {3, 5, ComboType::Joker}, {4, 2, ComboType::NextLevel}};
  struct Case {
    int counter;
    ComboType type;
  } cases[] = {{0, ComboType::None}, {3, ComboType::Explosion}, {4, ComboType::NextLevel},
               {2, ComboType::NextLevel}, {9, ComboType::NextLevel}};
  for (auto c : cases) EXPECT_EQ(d.GetComboStage(c.counter).type, c.type) << "length " << c.counter;
  // The template holds the placeholder twice, so a formatter that replaced just the first one
  // would fail here.
  d.comboText = "{0}! COMBO x{0}";
  EXPECT_EQ(d.FormatText(12), "12! COMBO x12");
}

// A minimal valid file; each case spoils one field.
const char* kValid = R"({
  "comboBreakDuration": 1, "stages": [{"counter": 0, "type": 0}, {"counter": 3, "type": 1}],
  "comboTextTemplate": "T", "comboTextDuration": 1, "showDuration": 0.2, "hideDuration": 0.2,
  "explosionSettings": {"explosionTemplate": "B"},
  "nextLevelSettings": {"initialParticleTemplate": "L", "projectileTemplate": "P", "hitParticleTemplate": "H"}
})";

TEST(ComboDatabase, FaultsNameTheFileAndTheField) {
  testkit::TempDir dir;
  const std::string before = core::Content::Directory();
  core::Content::SetDirectory(dir.path());
  std::filesystem::create_directories(dir.File("settings"));
  // Each call overwrites the same file. The stream is a temporary, destroyed at the end of its
  // statement, so the text is flushed and closed before Load reads it.
  auto load = [&](const std::string& text) {
    std::ofstream(dir.File("settings/combos.json")) << text;
    return ComboDatabase::Load();
  };
  // The unspoiled text has to load first; otherwise a rejection below could come from something
  // other than the spoiled field.
  EXPECT_EQ(load(kValid).stages.size(), 2u);
  // The last case is a rule between fields: 0.3 s of text is refused while showing and hiding take
  // 0.2 s each, 0.4 s together. The two stage cases expect the index of the faulty entry in the
  // field's name, counted from 0.
  struct Case {
    std::string from, to, field;
  } cases[] = {
      {R"("stages": [{"counter": 0, "type": 0}, {"counter": 3, "type": 1}])", R"("stages": [])", "stages"},
      {R"("comboBreakDuration": 1)", R"("comboBreakDuration": -1)", "comboBreakDuration"},
      {R"("hideDuration": 0.2)", R"("hideDuration": -0.5)", "hideDuration"},
      {R"("counter": 3, "type": 1)", R"("counter": 3, "type": 7)", "stages[1].type"},
      {R"("counter": 3, "type": 1)", R"("counter": 3, "type": "Explosion")", "stages[1].type"},
      {R"("explosionTemplate": "B")", R"("explosionTemplate": 4)", "explosionSettings.explosionTemplate"},
      {R"("comboTextDuration": 1)", R"("comboTextDuration": 0.3)", "comboTextDuration"},
  };
  for (const auto& c : cases) {
    std::string text = kValid;
    // Guards the table against edits to kValid: with a pattern that is no longer there, replace
    // would get npos as its position and throw out_of_range.
    ASSERT_NE(text.find(c.from), std::string::npos) << c.from;
    text.replace(text.find(c.from), c.from.size(), c.to);
    try {
      load(text);
      ADD_FAILURE() << "accepted " << c.to;
    } catch (const core::ContentError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("combos.json"), std::string::npos) << what;
      // The quotes make the match exact: a message about 'stages[1].type' does not pass for one
      // about 'stages'.
      EXPECT_NE(what.find("'" + c.field + "'"), std::string::npos) << what;
    }
  }
  // The content directory is static state, so later tests in the same process would otherwise look
  // in the temporary one.
  core::Content::SetDirectory(before);
}

// The playfield with a combo table of our own; every picture the manager takes is remembered.
class ComboTest : public fieldkit::FieldTest {
 protected:
  // Runs while the controllers are still inactive, so the table is in place before they wake.
  void Configure(LevelController& lc) override {
    combos.comboBreakDuration = 1;
    // Lengths 1 and 2 need entries of their own: without them they would fall through to the last
    // stage and launch projectiles. Lengths above 4 do reach that last stage.
    combos.stages = {{0, 0, ComboType::None}, {1, 0, ComboType::None}, {2, 0, ComboType::None},
                     {3, 0, ComboType::Explosion}, {4, 3, ComboType::NextLevel}};
    combos.startCounter = 2;
    combos.showDuration = 0.2f;
    combos.hideDuration = 0.2f;
    combos.comboTextDuration = 1;
    combos.scaleCurve = core::Curve::Constant(1);
    combos.comboTextTemplate = {"Text", [](GameObject* parent) {
                                  auto* o = GameObject::Create("Text", parent);
                                  o->Add<engine::TextRenderer>();
                                  o->Add<ComboText>();
                                  return o;
                                }};
    auto& ex = combos.explosionSettings;
    ex.explosionTemplate = Picture("Blast");
    ex.explosionForce = 3;
    ex.explosionRadius = 2;
    // 0.1 s is five steps, which is why the push test waits six after the blast appears.
    ex.explosionInitialDelay = 0.1f;
    ex.explosionDuration = 0.8f;
    ex.explosionDistDelayCurve = core::Curve::Linear(0, 0, 1, 0.1f);
    auto& nl = combos.nextLevelSettings;
    nl.initialParticleTemplate = Picture("Launch");
    nl.projectileTemplate = Picture("Projectile");
    nl.hitParticleTemplate = Picture("Hit");
    nl.projectileSpeed = 5;
    // 0.2 s is ten steps: the "+ 10" that tests add after the chain breaks.
    nl.projectileStartDelay = 0.2f;
    lc.comboDatabase = &combos;
  }
  core::ObjectTemplate Picture(const std::string& name) {
    return {name, [this, name](GameObject* parent) {
              auto* o = GameObject::Create(name, parent);
              made.emplace_back(name, o);
              return o;
            }};
  }
  // A recorded object may since have been destroyed or switched off; the handle is tested before
  // use, and neither kind counts.
  int Showing(const std::string& name) const {
    int n = 0;
    for (const auto& [kind, o] : made)
      if (kind == name && o.Get() && o->activeInHierarchy()) ++n;
    return n;
  }
  // A quiet field of our own: the level's spawn is cleared away, attraction is off.
  void QuietField() {
    // MakeLevel inserts at index 0, the index Start loads, so a test may call this again and get a
    // fresh level. The recipe of one stage-3 clover is what the delivery test at the end fulfils.
    MakeLevel(2, {{Branch::Clover, 3, 1}});
    StopAttraction();
    Start();
    Step(60);
    // A copy, because RemoveBubble changes the field's own list while the loop runs.
    auto spawned = field->GetBubbles();  // the recipe's slots stay
    for (auto* b : spawned) {
      field->RemoveBubble(b);
      b->gameObject().SetActive(false);
    }
    manager = field->GetComboManager();
    ASSERT_TRUE(manager);
  }
  // Reports merges straight to the manager, all in the same instant; no bubbles are consumed and
  // the one passed in merely marks the place.
  void Merges(int n, BubbleBehavior* at) {
    for (int i = 0; i < n; ++i) manager->OnBubblesMerged(at);
  }
  // The pool also keeps texts that have finished, so its size says nothing; the active ones are
  // counted.
  int Texts() const {
    int n = 0;
    for (auto& t : static_cast<core::PoolGeneric<ComboText>*>(manager->PoolOf("ComboText"))->PooledObjects())
      if (t.Get() && t->gameObject().activeInHierarchy()) ++n;
    return n;
  }

  // The manager works on this very object, so a test can change a setting after the level has
  // started and still see its effect.
  ComboDatabase combos;
  ComboManager* manager = nullptr;
  std::vector<std::pair<std::string, engine::Handle<GameObject>>> made;
};

TEST_F(ComboTest, ARealMergeCountsAndTheFirstTextComesAtTheStartCounter) {
  QuietField();
  EXPECT_EQ(manager->Database(), &combos);
  for (const char* name : {"ComboText", "Explosion", "NextLevelInitial", "NextLevelProjectile", "NextLevelHit"})
    EXPECT_TRUE(manager->PoolOf(name)) << name;
  auto* a = Put(Branch::Bat, 0, {-0.45f, 0, 0});
  field->OnBubblesMerged(a, Put(Branch::Bat, 0, {0.45f, 0, 0}), {0, 0, 0});
  ASSERT_EQ(manager->Counter(), 1) << "the playfield's merge reaches the manager";
  EXPECT_GT(manager->LastTimeMerged(), 0);
  EXPECT_EQ(Texts(), 0) << "one merge is no combo yet";
  auto* b = field->GetBubbles().front();
  // The second merge brings the chain to startCounter, 2, where the first text is due.
  manager->OnBubblesMerged(b);
  ASSERT_EQ(Texts(), 1);
  EXPECT_EQ(manager->CurrentText()->Text()->text, "COMBO x2");
  Vec3 at = manager->CurrentText()->transform().position();
  EXPECT_NEAR(at.x, b->transform().position().x + combos.comboTextOffset.x, 1e-4);
}

// A combo by a side wall keeps its whole text inside the field, at the size it grows to.
TEST_F(ComboTest, ATextByASideWallStaysInsideTheField) {
  combos.scaleCurve = core::Curve::Constant(1.5f);
  QuietField();
  const game::LevelDatabase* db = LevelController::Database();
  const game::Level* level = LevelController::Level();
  const game::LevelShape* shape = db && level ? db->GetShape(level->levelShapeType) : nullptr;
  const game::FieldOutline walls = game::FieldShapes::Outline(shape ? shape->templ.name : "");
  for (float side : {-1.f, 1.f}) {
    SCOPED_TRACE(side);
    // Half a unit from the wall, too close for a centred wide text to fit without being shifted
    // inwards.
    float x = side < 0 ? walls.left + 0.5f : walls.right - 0.5f;
    auto* a = Put(Branch::Bat, 0, {x, 0, 0});
    manager->OnBubblesMerged(a);
    manager->OnBubblesMerged(a);
    ComboText* text = manager->CurrentText();
    ASSERT_TRUE(text);
    engine::Vec2 size = engine::TextCache::Measure(text->Text()->text, 64, text->Text()->style);
    ASSERT_GT(size.y, 0);
    // The ratio size.x / size.y turns the line height into a width, so the measuring size of 64
    // cancels out. With a measured 320 by 64 and a line height of 0.5, the width is 2.5, grown by
    // 1.5 to 3.75, and half is 1.875.
    float half = 0.5f * text->Text()->lineHeight * 1.5f * size.x / size.y;
    float at = text->transform().position().x;
    EXPECT_GE(at - half, walls.left - 1e-3f);
    EXPECT_LE(at + half, walls.right + 1e-3f);
    // Two seconds let the text end and the chain break, so the other side starts counting from 0
    // again.
    Step(100);
  }
}

TEST_F(ComboTest, HideOnNextKeepsOnlyTheNewestText) {
  for (bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "hide on next" : "each runs its life");
    combos.shouldHideOnNext = hide;
    QuietField();
    auto* b = Put(Branch::Bat, 0, {0, 0, 0});
    // The texts start at steps 0, 10 and 20 and are checked at step 35, aged 0.7, 0.5 and 0.3 s.
    // All are within their 1 s life, so without hiding three remain; with it, the second has had
    // 0.3 s for its 0.2 s shrink.
    Merges(2, b);
    Step(10);
    Merges(1, b);
    Step(10);
    Merges(1, b);
    Step(15);  // past the older texts' shrink, inside the newest one's hold
    EXPECT_EQ(Texts(), hide ? 1 : 3);
    EXPECT_EQ(manager->CurrentText()->Text()->text, "COMBO x4");
    manager->OnTurnChanged();  // no stage fires in the second round
    Step(60);
    EXPECT_EQ(Texts(), 0) << "every text ends after its full life";
    EXPECT_EQ(manager->CurrentText(), nullptr);
  }
}

TEST_F(ComboTest, ANewTurnDiscardsTheChainWithoutFiring) {
  QuietField();
  auto* b = Put(Branch::Bat, 0, {0, 0, 0});
  Merges(3, b);
  // Goes through the level's event instead of calling the manager, so the subscription is tested
  // too. Three merges would otherwise have set off a blast.
  LevelController::OnTurnChanged().Invoke();
  EXPECT_EQ(manager->Counter(), 0);
  EXPECT_EQ(manager->LastTimeMerged(), 0);
  Step(100);
  EXPECT_EQ(Showing("Blast"), 0);
  EXPECT_EQ(Showing("Launch"), 0);
}

TEST_F(ComboTest, TheBlastPushesBubblesInsideItsRadiusOutwards) {
  QuietField();
  auto* centre = Put(Branch::Bat, 0, {0, 0, 0});
  // This bubble and the held one are equally far from the centre, about 1.12, so being out of the
  // physics is the one thing that spares the latter.
  auto* near = Put(Branch::Clover, 0, {-1, 0.5f, 0});
  auto* edge = Put(Branch::Clover, 1, {0, 2, 0});  // exactly at the radius
  auto* held = Put(Branch::Clover, 2, {1, -0.5f, 0});  // out of the physics, as a cage holds it
  for (auto* b : {centre, near, edge, held}) b->RB()->SetSimulated(false);
  Merges(3, centre);
  for (auto* b : {centre, near, edge}) b->RB()->SetSimulated(true);
  Step(50);  // 1 s: the chain has not broken yet
  EXPECT_EQ(Showing("Blast"), 0);
  Step(2);
  ASSERT_EQ(Showing("Blast"), 1) << "the chain broke after a second without a merge";
  EXPECT_EQ(manager->Counter(), 0);
  Step(6);  // past the initial delay
  engine::Vec2 v = near->RB()->velocity();
  EXPECT_LT(v.x, -0.1f);
  EXPECT_GT(v.y, 0.05f);
  // The bubble lies at (-1, 0.5) from the merge, so a push straight outwards has the slope 0.5 /
  // -1 = -0.5.
  EXPECT_NEAR(v.y / v.x, -0.5f, 0.05f) << "straight away from the merge";
  EXPECT_NEAR(edge->RB()->velocity().Length(), 0, 1e-3) << "the radius itself is outside";
  EXPECT_NEAR(centre->RB()->velocity().Length(), 0, 1e-3) << "no direction at the centre";
  // A caged bubble kept the push, unmoving: the field never came to rest and, freed, it flew off.
  EXPECT_EQ(held->RB()->velocity().Length(), 0) << "a body out of the physics takes no push";
}

TEST_F(ComboTest, ABlastWithNothingInRangeShowsForItsWholeDuration) {
  QuietField();
  auto* b = Put(Branch::Bat, 0, {0, 0, 0});
  b->RB()->SetSimulated(false);
  Merges(3, b);
  b->transform().SetPosition({2.5f, 3.5f, 0});  // out of range when the blast looks
  Step(51);
  ASSERT_EQ(Showing("Blast"), 1);
  // 38 steps are 0.76 s, just short of the 0.8 s duration; the three after them make 0.82 s, just
  // past it.
  Step(38);
  EXPECT_EQ(Showing("Blast"), 1);
  Step(3);
  EXPECT_EQ(Showing("Blast"), 0) << "0.8 s in all";
}

TEST_F(ComboTest, RaisesSkipALastStageBubbleAndTakeTheNextInTheList) {
  QuietField();
  std::vector<BubbleBehavior*> row = {
      Put(Branch::Bat, 2, {-2, -2, 0}),  // Bat's last stage
      Put(Branch::Bat, 0, {-1, 2, 0}), Put(Branch::Clover, 1, {0, 2, 0}), Put(Branch::Clover, 0, {1, 2, 0}),
      Put(Branch::Bat, 1, {2, -2, 0})};
  for (auto* b : row) b->RB()->SetSimulated(false);
  Merges(4, row[0]);
  // 52 steps see the chain break and ten more cover the start delay, so the projectiles are in
  // flight.
  Step(52 + 10);
  EXPECT_EQ(Showing("Launch"), 1);
  EXPECT_EQ(Showing("Projectile"), 3);
  // The longest flight, from (-2, -2) to (1, 2), is 5 units, or 1 s at speed 5; two seconds cover
  // it and the raise that follows.
  Step(100);
  EXPECT_EQ(Showing("Projectile"), 0);
  // The stage raises three bubbles. The first is passed over, the next three go 0 to 1, 1 to 2 and
  // 0 to 1, and the fifth keeps its 1 because the amount is used up.
  int stages[] = {2, 1, 2, 1, 1};
  for (size_t i = 0; i < row.size(); ++i) EXPECT_EQ(row[i]->Data().stageId, stages[i]) << "bubble " << i;
  EXPECT_EQ(Showing("Hit"), 0) << "hit pictures go after their time";
}

TEST_F(ComboTest, AProjectileChasingAMovingBubbleArrivesOnTime) {
  QuietField();
  auto* from = Put(Branch::Bat, 2, {-2, -2, 0});
  auto* target = Put(Branch::Clover, 0, {0, 0, 0});
  from->RB()->SetSimulated(false);
  target->RB()->SetSimulated(false);
  combos.stages.back().bubblesAmount = 1;  // the partner the field may spawn stays out of it
  Merges(4, from);
  Step(52 + 10);  // break + start delay: the projectile is on its way
  ASSERT_EQ(Showing("Projectile"), 1);
  // About 2.83 units at speed 5 give 0.57 s. By then the target has slid some 0.85 units, and
  // flying to that place at the same speed would take about 0.70 s, outside the tolerance.
  float duration = (Vec3{0, 0, 0} - Vec3{-2, -2, 0}).Length() / combos.nextLevelSettings.projectileSpeed;
  // The bubble slides on while the projectile flies; its arrival time was fixed at launch.
  int frames = 0;
  // The cap of 200 frames makes a projectile that never lands a failed expectation instead of an
  // endless loop.
  while (Showing("Projectile") > 0 && frames < 200) {
    Vec3 p = target->transform().position();
    target->transform().SetPosition({p.x + 0.03f, p.y, p.z});
    Step(1);
    ++frames;
  }
  EXPECT_NEAR(frames * 0.02f, duration, 0.05f);
  Step(20);
  EXPECT_EQ(target->Data().stageId, 1);
}

// A raise takes 0.15 s; a merge begun in them was wiped by the raise's re-initialisation, leaving
// the twin merging for ever or a stage made from the wrong pair. A raise and a merge never lose
// or make material.
TEST_F(ComboTest, ABubbleBeingRaisedIsNeitherMergedNorTakenForAReadyPair) {
  QuietField();
  auto* raised = Put(Branch::Clover, 0, {0, 0, 0});
  auto* twin = Put(Branch::Clover, 0, {2.5f, 0, 0});
  auto* other = Put(Branch::Clover, 0, {-2.5f, 2, 0});
  raised->SwapData(LevelController::IncrementData(raised->Data()));  // as a projectile's arrival does
  Step(1);
  // Three clovers were put down at stage 0, so a pair is still available without the one being
  // raised.
  auto pair = field->GetPair(Branch::Clover, 0, false);
  ASSERT_TRUE(pair);
  EXPECT_NE(pair->bubbleBehavior1, raised);
  EXPECT_NE(pair->bubbleBehavior2, raised);
  // Throws the twin at the raised bubble while the raise is still running.
  twin->transform().SetPosition({0.85f, 0, 0});
  twin->RB()->SetVelocity({-4, 0});
  Step(40);
  EXPECT_FALSE(field->IsMergeInProgress());
  EXPECT_EQ(raised->Data().stageId, 1);
  int pieces = 0;
  // Counts material in stage-0 units: two bubbles merge into one of the next stage, so stage s is
  // worth 2 to the power s. A proper merge leaves the sum unchanged, while a lost or invented
  // bubble alters it.
  for (BubbleBehavior* b : field->GetBubbles()) pieces += 1 << b->Data().stageId;
  EXPECT_EQ(pieces, 2 + 1 + 1) << "the raised one, its twin and the third, all still there";
  EXPECT_TRUE(other->gameObject().activeSelf());
}

TEST_F(ComboTest, ARaisedBubbleThatTheRecipeWantsIsDelivered) {
  QuietField();
  auto* from = Put(Branch::Bat, 2, {-2, -2, 0});
  auto* wanted = Put(Branch::Clover, 2, {1, 1, 0});
  from->RB()->SetSimulated(false);
  Merges(4, from);
  auto* targets = LevelController::GeneralLevelTargets();
  // One second in, the chain is still unbroken, so neither the raise nor the delivery may have
  // happened.
  Step(50);
  EXPECT_EQ(targets->TotalDoneRequirements(), 0);
  EXPECT_EQ(wanted->Data().stageId, 2);
  // Waits for the delivery itself, up to 6 s, since break, flight, raise and delivery add up to no
  // fixed step count here.
  for (int i = 0; i < 300 && targets->TotalDoneRequirements() == 0; ++i) Step(1);
  EXPECT_EQ(targets->TotalDoneRequirements(), 1) << "a stage-3 clover is the recipe";
}

}  // namespace
