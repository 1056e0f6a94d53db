#pragma once
// A playfield with its controllers on the test database: the game controller's first frame has
// made the field; tests put bubbles on it by hand or start a level of their own.
#include <gtest/gtest.h>

#include "core/pool/Pool.h"
#include "core/save/SaveController.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/bubbles/BubbleTemplate.h"
#include "game/controls/InputController.h"
#include "game/controls/TrajectoryController.h"
#include "game/obstacles/BubbleSpecialEffect.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/levels/LevelContent.h"
#include "game/playfield/LevelBehavior.h"
#include "game/playfield/RequirementBehavior.h"
#include "tests/game/GameplayKit.h"
#include "tests/support/TestKit.h"
#include "ui/GameScreens.h"
#include "ui/game/FlyingObjects.h"
#include "ui/tutorial/TutorialController.h"
#include "core/particles/ParticlesController.h"

namespace fieldkit {

using namespace game;
using engine::Vec2;
using engine::Vec3;

// Ice as far as the field cares: holds the bubble still and forbids merging.
class TestIce : public BubbleSpecialEffect {
 public:
  void OnCreated() override {}
  // Merging ends the effect, while disabling the bubble (below) destroys the effect's own object.
  void OnMerged() override { DisableEffect(); }
  void OnBubbleCollided(BubbleBehavior*) override {}
  bool IsMergeAllowed() override { return false; }
  void OnBubbleDisabled() override { engine::Destroy(&gameObject()); }
  bool IsDragAllowed() override { return false; }
  bool IsBubbleActive() override { return false; }
};

class FieldTest : public testkit::EngineTest {
 protected:
  // Runs before the controllers wake: tests add what their field needs.
  virtual void Configure(LevelController&) {}
  void SetUp() override {
    EngineTest::SetUp();
    gameplaykit::Start(settings);
    core::SaveController::UnloadStatic();
    core::SaveController::Init(0, false, 0);
    std::vector<std::string> faults;
    db = LevelContent::Load(testkit::DataPath("levels"), faults);
    ASSERT_TRUE(db);
    GameArt::BindDatabase(*db);
    for (auto& fam : db->branches) fam.requirementUITemplate = RequirementBehavior::SlotTemplate(fam.backgroundColor);

    auto* cam = engine::GameObject::Create("Main Camera");
    cam->transform().SetLocalPosition({0, 0, -10});
    camera = cam->Add<engine::Camera>();
    camera->orthographicSize = 5.8f;
    engine::Screen::SetSize(540, 960);

    controllers = engine::GameObject::Create("Game Controller");
    controllers->SetActive(false);
    controllers->Add<InputController>();
    lc = controllers->Add<LevelController>();
    lc->database = db;
    lc->bubbleTemplate = settings.BubbleTemplate();
    lc->bombTemplate = {"Bomb", [](engine::GameObject* parent) { return engine::GameObject::Create("Bomb", parent); }};
    lc->iceSpecialEffect = {"Ice", [](engine::GameObject* parent, const SpecialEffectTemplate&) {
                              auto* o = engine::GameObject::Create("Ice", parent);
                              o->Add<TestIce>();
                              return o;
                            }};
    lc->bubblesPhysicsData = &settings.physics;
    lc->controlsData = &settings.controls;
    Configure(*lc);
    controllers->Add<ui::GameScreens>();  // the icons fly to the recipe
    controllers->Add<GameController>();
    controllers->SetActive(true);
    flying = engine::GameObject::Create("Flying Objects")->Add<ui::FlyingObjects>();
    Step(1);  // the game controller's first frame makes the playfield
    field = LevelController::LevelBehavior();
  }
  void TearDown() override {
    engine::DestroyNow(controllers);
    EngineTest::TearDown();
  }
  // A level of our own on the test database.
  Level& MakeLevel(int fieldAmount, std::vector<Requirement> recipe) {
    auto l = std::make_shared<Level>();
    l->bubblesOnTheFieldAmount = fieldAmount;
    l->turnsLimit = 20;
    l->requirements.recipe.Ingridients = std::move(recipe);
    db->levels.insert(db->levels.begin(), l);
    return *l;
  }
  void Start() { LevelController::LoadLevel(0); }
  // Twins stay where they are put: no attraction pulls them together.
  void StopAttraction() {
    AttractionSettings still = settings.physics.attractionSettings;
    still.AttractionEnabled = false;
    LevelController::SetAttractionSettings(still);
  }
  BubbleBehavior* Put(Branch b, int stage, Vec3 at) {
    BubbleData d;
    EXPECT_TRUE(LevelController::CreateBubbleData(Requirement(b, stage, 0), d));
    return field->SpawnBubble(d, at, true, {0, 0});
  }
  // A started level with an empty field but for two twins held in a merge: a pair stays on the
  // field, so the stall check keeps out of what the test does next.
  void StartWithAPairHeldInAMerge() {
    Start();
    Step(20);
    field->Clear();
    auto* p1 = Put(Branch::Bat, 2, {-2, 3, 0});
    auto* p2 = Put(Branch::Bat, 2, {2, 3, 0});
    p1->StartMergin(p2);
    p2->StartMergin(p1);
  }
  Vec2 ScreenOf(Vec3 world) {
    Vec3 s = camera->WorldToScreen(world);
    return {s.x, s.y};
  }
  BubbleSettings settings;
  std::shared_ptr<LevelDatabase> db;
  engine::Camera* camera = nullptr;
  engine::GameObject* controllers = nullptr;
  LevelController* lc = nullptr;
  LevelBehavior* field = nullptr;
  ui::FlyingObjects* flying = nullptr;
};

}  // namespace fieldkit
