/*
 * Plays the game's flow from map to pop-up, level, result page and back, and checks what each step
 * does to lives, level numbers, coins, stars, ads and the save. The base fixture builds one scene
 * with the pages under a page controller and the game controllers on a single object; derived
 * fixtures add a working reward page, leave a controller out or plant a damaged save. Tests drive
 * the game through its static entry points and events, then advance it with Step, where one step
 * is 0.02 s. Many effects show after some frames, so the step counts are part of what is tested.
 */
#include <array>
#include <utility>

#include "core/particles/ParticlesController.h"
#include "core/save/SaveController.h"
#include "core/tween/Tween.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Motion.h"
#include "engine/scene/Time.h"
#include "game/controls/TrajectoryController.h"
#include "game/flow/FloatingTextController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelStars.h"
#include "game/levels/LevelContent.h"
#include "game/playfield/LevelBehavior.h"
#include "game/playfield/RequirementBehavior.h"
#include "game/powerups/PowerUpController.h"
#include "game/flow/LevelHelp.h"
#include "meta/lives/LivesSystem.h"
#include "meta/lives/UIAddLivesPanel.h"
#include "startup/AdDummy.h"
#include "startup/AdDummyScreens.h"
#include "startup/AdsManager.h"
#include "startup/SystemMessage.h"
#include "startup/GameLoading.h"
#include "tests/support/TestKit.h"
#include "ui/GameScreens.h"
#include "ui/map/MapBehavior.h"
#include "ui/map/MapLevelBehavior.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/UILevelPopUp.h"
#include "ui/pages/UILevelQuitPopUp.h"
#include "ui/tutorial/TutorialController.h"
#include "engine/ui/WidgetKit.h"
#include "ui/FloatingCloud.h"
#include "meta/currency/CurrencyController.h"

using namespace game;
using ui::UIController;

namespace {

// A bubble that reports itself inactive. Two of them look like a pair that could still merge, yet
// neither is in play.
class FrozenBubble : public BubbleBehavior {
 public:
  bool IsActive() const override { return false; }
};

// The game scene with every controller on one object, pages under the page controller.
class FlowTest : public testkit::EngineTest {
 protected:
  // Order matters here: static save state from an earlier test is dropped, BeforeLoad may plant a
  // save, and only then are the save and the lives that rest on it loaded. The pages come before
  // the controllers because GameScreens is handed the page controller.
  void SetUp() override {
    EngineTest::SetUp();
    core::Tween::Create(100, 10, 10);
    core::SaveController::UnloadStatic();
    BeforeLoad();
    core::SaveController::Init(0, false, 0);
    meta::LivesSystem::Init(&livesData);
    std::vector<std::string> faults;
    db = LevelContent::Load(testkit::DataPath("levels"), faults);
    ASSERT_TRUE(db);

    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->Add<engine::Canvas>();
    canvas->Add<engine::CanvasFit>();
    auto* uiObj = engine::GameObject::Create("UI Controller", canvas);
    AddPage<ui::UIMainMenu>(uiObj);
    AddPage<ui::UIGame>(uiObj);
    AddPage<ui::UIComplete>(uiObj);
    AddPage<ui::UIGameOver>(uiObj);
    AddPage<meta::UIAddLivesPanel>(uiObj);
    AddPage<ui::UILevelQuitPopUp>(uiObj);
    auto* popup = AddPage<ui::UILevelPopUp>(uiObj);
    popup->levelText = engine::GameObject::Create("Level", &popup->gameObject())->Add<engine::Text>();
    ui::UIController* uic = uiObj->Add<ui::UIController>();

    controllers = engine::GameObject::Create("Game Controller");
    // Kept inactive while the components are added and their fields filled, then switched on as a
    // whole, so the controllers wake with the database, the settings and the pages in place.
    controllers->SetActive(false);
    controllers->Add<core::ParticlesController>();
    controllers->Add<FloatingTextController>();
    auto* lc = controllers->Add<LevelController>();
    lc->database = db;
    lc->bubblesPhysicsData = &physics;
    lc->controlsData = &controls;
    if (withTrajectory) controllers->Add<TrajectoryController>();
    controllers->Add<ui::TutorialController>();
    controllers->Add<ui::MapBehavior>();
    controllers->Add<PowerUpController>();
    controllers->Add<ui::GameScreens>()->pages = uic;
    controllers->Add<GameController>();
    controllers->SetActive(true);
    Step(1);  // the first frame
    // Counts page openings by the page's type. The counters therefore change when a result page
    // opens, which can be some frames after the level itself was decided.
    UIController::OnPageOpenedEvent([this](ui::UIPage*, ui::PageKind k) {
      if (k == ui::PageKind(typeid(ui::UIComplete))) ++completes;
      if (k == ui::PageKind(typeid(ui::UIGameOver))) ++fails;
    });
  }
  void TearDown() override {
    // The controllers go at once, while the engine and the fixture's data they point to still
    // exist.
    engine::DestroyNow(controllers);
    EngineTest::TearDown();
  }
  // Hook for a fixture that needs something on disk before the save is loaded; does nothing by
  // default.
  virtual void BeforeLoad() {}
  // Puts a page on its own object under the parent, stretched to fill it, and names the object
  // after the type.
  template <class T>
  static T* AddPage(engine::GameObject* parent) {
    auto* o = engine::GameObject::Create(typeid(T).name(), parent);
    engine::UIRect::Of(o)->Stretch();
    return o->Add<T>();
  }
  // Spends turns without moving a bubble: it raises the launch event the controllers listen to,
  // with null in place of the bubble.
  static void Launch(int times) {
    for (int i = 0; i < times; ++i) LevelController::LevelBehavior()->OnBubbleLaunched.Invoke(nullptr);
  }
  static void Deliver(int line) {
    LevelController::OnRequirementDone(line);
    LevelController::UpdateRequirements();
  }
  // These are passed by address to the lives system and the level controller, so they live in the
  // fixture, which outlasts both.
  meta::LivesData livesData;
  BubblesPhysicsData physics;
  ControlsData controls;
  std::shared_ptr<LevelDatabase> db;
  engine::GameObject* controllers = nullptr;
  // Read once, in SetUp, so a derived fixture has to clear it before calling the base SetUp.
  bool withTrajectory = true;
  int completes = 0, fails = 0;
};

TEST_F(FlowTest, TheFirstFrameShowsTheMapAndALevelStartsFromItsPopup) {
  EXPECT_TRUE(UIController::IsDisplayed<ui::UIMainMenu>());
  EXPECT_TRUE(ui::GameScreens::Map()->IsShown());
  EXPECT_TRUE(startup::GameLoading::IsReadyToHide());
  EXPECT_NE(LevelController::LevelBehavior(), nullptr);
  EXPECT_EQ(LevelController::Level(), nullptr) << "no level starts by itself";

  // The event carries an index counted from 0, so index 1 is the level shown as "LEVEL 2".
  ui::MapLevelAbstractBehavior::OnLevelClicked().Invoke(1);
  EXPECT_EQ(UIController::GetPage<ui::UIMainMenu>()->LastPopupLevel(), 1);
  auto* popup = UIController::GetPage<ui::UILevelPopUp>();
  EXPECT_TRUE(popup->IsOpened());
  EXPECT_EQ(popup->LevelId(), 1);
  EXPECT_EQ(popup->levelText->text, "LEVEL 2") << "shown numbers count from 1";
  EXPECT_FALSE(meta::LivesSystem::IsLocked()) << "the pop-up only offers the level";
  EXPECT_EQ(LevelController::Level(), nullptr);

  // A marker that is neither null nor a real level, and is never dereferenced. If the handler did
  // not run, the marker would remain and the null expected below would fail.
  Level* loadedWhenAnnounced = reinterpret_cast<Level*>(1);
  GameController::OnLevelChanged().Subscribe([&] { loadedWhenAnnounced = LevelController::Level(); });
  popup->PlayButton();
  EXPECT_FALSE(popup->IsOpened());
  EXPECT_EQ(loadedWhenAnnounced, nullptr) << "announced before the level is loaded";
  EXPECT_EQ(GameController::LevelID(), 1);
  EXPECT_TRUE(meta::LivesSystem::IsLocked());
  EXPECT_EQ(LevelController::Level(), db->levels[1].get());
  // Level 1 allows 12 turns; the pause test further down spends exactly these to arm its game-over
  // timer.
  EXPECT_EQ(LevelController::TurnsLimit(), 12);
  EXPECT_TRUE(LevelController::IsGameplayActive());
  EXPECT_EQ(LevelController::LevelBehavior()->PendingBombs().size(), 1u);
  EXPECT_EQ(LevelController::LevelBehavior()->ItemObjects().size(), 0u) << "item templates are not bound in this scene";
  Step(30);
  EXPECT_TRUE(UIController::IsDisplayed<ui::UIGame>());
  EXPECT_FALSE(UIController::IsDisplayed<ui::UIMainMenu>());
  EXPECT_FALSE(ui::GameScreens::Map()->IsShown());
  EXPECT_EQ(UIController::GetPage<ui::UIGame>()->StartedLevel(), 1);
  EXPECT_EQ(startup::AdsManager::InterstitialRequests(), 0) << "starting a level asks for no interstitial";
}

// The hand due after three losses is said on the pop-up, and only then.
TEST_F(FlowTest, TheLevelPopUpSaysTheHandDueAfterThreeLosses) {
  auto* popup = UIController::GetPage<ui::UILevelPopUp>();
  popup->helpText = engine::GameObject::Create("Help", &popup->gameObject())->Add<engine::Text>();
  // Two losses lie just below the limit and three on it, so both sides of the change are tested on
  // the same pop-up, which also shows that its text is set anew on each opening.
  for (int losses : {2, 3}) {
    LevelHelp::SetLossesInARow(1, losses);
    ui::UILevelPopUp::Show(1);
    EXPECT_EQ(popup->helpText->gameObject().activeSelf(), losses == 3) << losses;
    EXPECT_EQ(popup->helpText->text, losses == 3 ? "A little help: three more moves this time." : "") << losses;
    popup->CloseButton();
  }
  // Level 1 still has its three losses, so a hidden text here shows that the count is kept per
  // level.
  ui::UILevelPopUp::Show(0);
  EXPECT_FALSE(popup->helpText->gameObject().activeSelf()) << "another level";
}

TEST_F(FlowTest, TheLevelPopUpClosesEveryWayWithoutStartingTheLevel) {
  auto* menu = UIController::GetPage<ui::UIMainMenu>();
  auto* popup = UIController::GetPage<ui::UILevelPopUp>();
  using Close = void (*)(ui::UILevelPopUp&);
  // The lambdas capture nothing and so convert to plain function pointers; naming Close for each
  // gives the list one element type, which the loop needs.
  for (Close close : {Close{[](ui::UILevelPopUp& p) { p.CloseButton(); }}, Close{[](ui::UILevelPopUp& p) { p.OnBackgroundClicked(); }},
                      Close{[](ui::UILevelPopUp& p) { p.Dismiss(); }}}) {
    menu->TapToPlayButtonTemp();
    ASSERT_TRUE(popup->IsOpened());
    EXPECT_EQ(popup->LevelId(), GameController::LevelID()) << "tap to play offers the current level";
    EXPECT_TRUE(ui::GameScreens::Map()->IsPopupOpened()) << "the map takes no input under it";
    // Whichever way it closes, the map must take input again, no life may be locked and no level
    // may be loaded.
    close(*popup);
    Step(2);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_FALSE(ui::GameScreens::Map()->IsPopupOpened());
    EXPECT_EQ(LevelController::Level(), nullptr);
    EXPECT_FALSE(meta::LivesSystem::IsLocked());
    EXPECT_TRUE(ui::GameScreens::Map()->IsShown());
  }
}

TEST_F(FlowTest, TapToPlayOffersTheCurrentLevelButNeverOneTheMapShowsClosed) {
  auto* menu = UIController::GetPage<ui::UIMainMenu>();
  auto* popup = UIController::GetPage<ui::UILevelPopUp>();
  // The highest level reached, the level just played, and the level the menu should then offer.
  struct Case {
    int maxReached, played, offered;
  };
  // A replay leaves the current level below the highest; a jump straight into a closed level
  // leaves it above, where the menu would offer a level the map keeps closed.
  for (Case c : {Case{1, 0, 0}, Case{0, 1, 0}}) {
    // The offer is the smaller of the two numbers: highest 1 and played 0 gives 0, and highest 0
    // and played 1 gives 0 as well.
    LevelController::SetMaxLevelReached(c.maxReached);
    GameController::OnLevelStart(c.played);
    Step(30);
    GameController::CloseLevel();
    Step(2);
    ASSERT_TRUE(UIController::IsDisplayed<ui::UIMainMenu>());
    EXPECT_EQ(ui::UIMainMenu::LevelToPlay(), c.offered) << "highest " << c.maxReached << ", played " << c.played;
    menu->TapToPlayButtonTemp();
    ASSERT_TRUE(popup->IsOpened());
    EXPECT_EQ(popup->LevelId(), c.offered);
    popup->CloseButton();
    Step(2);
  }
}

TEST_F(FlowTest, AControllerComponentDestroyedReadsAsGoneNotDangling) {
  ASSERT_NE(ui::GameScreens::Map(), nullptr);
  ASSERT_NE(GameController::Trajectory(), nullptr);
  // The component is removed by the step below, while the object and its other components stay.
  // The static getters must then answer null instead of an old address.
  engine::Destroy(controllers->Get<ui::MapBehavior>());
  engine::Destroy(controllers->Get<TrajectoryController>());
  Step(1);
  EXPECT_EQ(ui::GameScreens::Map(), nullptr);
  EXPECT_EQ(GameController::Trajectory(), nullptr);
  EXPECT_NE(GameController::Level(), nullptr) << "the others stay";
  GameController::OnLevelStart(1);  // hides the map, which is gone
  Step(30);
  GameController::CloseLevel();  // shows it
  Step(1);
  EXPECT_TRUE(UIController::IsDisplayed<ui::UIMainMenu>());
}

TEST_F(FlowTest, CompletingMovesTheIndexOnAndRaisesTheHighestReached) {
  // The level and the highest reached before the win, then both after it.
  struct Case {
    int level, maxBefore, levelAfter, maxAfter;
  };
  // Winning level 4 with 4 as the highest moves both to 5. Winning level 2 with 7 as the highest
  // moves the level to 3 and leaves 7, since a replay must not lower it.
  for (Case c : {Case{4, 4, 5, 5}, Case{2, 7, 3, 7}}) {
    GameController::OnLevelStart(c.level);
    // Set after the start and before the win, so the win compares against exactly this number.
    LevelController::SetMaxLevelReached(c.maxBefore);
    GameController::OnLevelCompleted();
    EXPECT_EQ(GameController::LevelID(), c.levelAfter);
    EXPECT_EQ(LevelController::MaxLevelReached(), c.maxAfter);
    Step(30);
  }
}

TEST_F(FlowTest, EachWayOnAsksForExactlyOneInterstitial) {
  GameController::OnLevelStart(0);
  GameController::OnLevelCompleted();
  int changed = 0;
  Level* announced = nullptr;
  // Subscribed after the first start, so the count covers NextLevel alone. The handler notes which
  // level is loaded at that moment, because here the order is the reverse of a start from the
  // pop-up.
  GameController::OnLevelChanged().Subscribe([&] {
    ++changed;
    announced = LevelController::Level();
  });
  GameController::NextLevel();
  EXPECT_EQ(startup::AdsManager::InterstitialRequests(), 1);
  EXPECT_EQ(startup::AdsManager::LastEvent(), "Default");
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(announced, db->levels[1].get()) << "NextLevel announces after loading";
  GameController::OnLevelFailed();
  Step(30);
  // The count is a running total: next level, replay and close add one each, giving 1, 2 and 3,
  // while winning or losing by itself adds none.
  GameController::ReplayLevel();
  EXPECT_EQ(startup::AdsManager::InterstitialRequests(), 2);
  Step(30);
  EXPECT_TRUE(UIController::IsDisplayed<ui::UIGame>());
  GameController::CloseLevel();
  EXPECT_EQ(startup::AdsManager::InterstitialRequests(), 3);
  EXPECT_FALSE(LevelController::IsGameplayActive());
  EXPECT_TRUE(ui::GameScreens::Map()->IsShown());
  Step(30);
  EXPECT_TRUE(UIController::IsDisplayed<ui::UIMainMenu>());
}

TEST_F(FlowTest, WithoutLivesTheAddLivesPanelComesFirst) {
  // Takes all five lives, so the click on the map has to lead to the panel instead of the level's
  // pop-up.
  meta::LivesSystem::TakeLife(5);
  ui::MapLevelAbstractBehavior::OnLevelClicked().Invoke(2);
  Step(30);
  EXPECT_TRUE(UIController::IsDisplayed<meta::UIAddLivesPanel>());
  // -1 means that no level pop-up has been asked for yet.
  EXPECT_EQ(UIController::GetPage<ui::UIMainMenu>()->LastPopupLevel(), -1);
  meta::UIAddLivesPanel::Close(false);
  Step(30);
  EXPECT_EQ(UIController::GetPage<ui::UIMainMenu>()->LastPopupLevel(), -1) << "no life: nothing more";

  // The refused request is dropped, not kept, so the level has to be clicked again.
  ui::MapLevelAbstractBehavior::OnLevelClicked().Invoke(2);
  Step(30);
  meta::LivesSystem::AddLife(1);
  // Closing with true lets the waiting request go on, and level 2, the one clicked, gets its
  // pop-up.
  meta::UIAddLivesPanel::Close(true);
  Step(30);
  EXPECT_EQ(UIController::GetPage<ui::UIMainMenu>()->LastPopupLevel(), 2);
}

TEST_F(FlowTest, TheLastTurnArmsAGameOverTwoSecondsLater) {
  GameController::OnLevelStart(0);  // 10 turns
  Launch(9);
  // Four seconds with one turn left: twice the timer's length, so a timer armed a turn too early
  // would show.
  Step(200);
  EXPECT_EQ(fails, 0);
  Launch(1);
  EXPECT_EQ(LevelController::TurnsLeft(), 0);
  Step(95);  // 1.9 s
  EXPECT_EQ(fails, 0);
  // 95 and 10 steps make 2.1 s, just past the limit; the 30 after them give the game-over page
  // time to open and be counted.
  Step(10);
  Step(30);
  EXPECT_EQ(fails, 1) << "lost 2 s after the last launch";

  // Fulfilled within the two seconds: won, and the timer then does nothing.
  GameController::ReplayLevel();
  // The tenth launch arms the timer. The recipe is met 1 s later, and the 2 s of steps after that
  // carry the test past the moment the loss would have come.
  Launch(10);
  Step(50);
  Deliver(0);
  Deliver(0);
  Deliver(1);
  Step(100);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(fails, 1);
}

TEST_F(FlowTest, ATouchAfterTheLastTurnLosesAtOnce) {
  GameController::OnLevelStart(0);
  Launch(10);
  // No step lies between the last launch and this tap, so a loss counted after 0.6 s cannot come
  // from the two-second timer.
  LevelController::LevelBehavior()->OnTapHappened.Invoke();
  Step(30);
  EXPECT_EQ(fails, 1);
  LevelController::LevelBehavior()->OnTapHappened.Invoke();
  Step(200);
  EXPECT_EQ(fails, 1) << "reported once";
  // Ten turns plus five are fifteen, ten of them launched, so five are left: the limit moves and
  // the launches stay counted.
  LevelController::AdjustTurnsLimit(5);
  EXPECT_EQ(LevelController::TurnsLeft(), 5);
}

// No turn is spent, nothing is tapped and no line is delivered here, so neither the turn timer nor
// a tap can be what ends the level.
TEST_F(FlowTest, EffectsInQuickSuccessionLeadToOneCheck) {
  GameController::OnLevelStart(0);
  auto* field = LevelController::LevelBehavior();
  // Two frozen twins: a pair is there, so only the effect check can end the level.
  for (int i = 0; i < 2; ++i) field->AddBubble(engine::GameObject::Create("b")->Add<FrozenBubble>());
  for (int i = 0; i < 3; ++i) {
    LevelController::OnSpecialEffectAdded();
    Step(25);  // 0.5 s apart
  }
  // The third came at 1.0 s; its check is due at 2.5 s.
  Step(60);  // 2.2 s
  Step(1);
  EXPECT_EQ(fails, 0);
  Step(30);
  EXPECT_EQ(fails, 1) << "all frozen: lost";
}

TEST_F(FlowTest, AWinAndALossInTheSameMomentAreReportedOnce) {
  GameController::OnLevelStart(0);
  Deliver(0);
  Deliver(0);
  Deliver(1);
  // No frame passes between the last delivery and this call, so both ends are due together. The
  // win came first and must be the one reported.
  LevelController::LevelFail();
  Step(60);  // the last tick, then the page's opening
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(fails, 0);
}

TEST_F(FlowTest, OnlyLevelZeroStartsTheTutorialAndOnlyUntilItIsFinished) {
  // Asks again on each use, because the tutorial is registered some frames into the level and the
  // answer changes from null to an object.
  auto first = [] { return ui::TutorialController::GetTutorial(ui::TutorialID::FirstLevel); };
  GameController::OnLevelStart(0);
  EXPECT_EQ(first(), nullptr) << "it waits for the initial spawn";
  Step(40);
  ASSERT_NE(first(), nullptr);
  EXPECT_TRUE(first()->IsActive());
  // Kept to compare identity later: starting the level again must find this object, not make a
  // second one.
  ui::ITutorial* made = first();
  GameController::CloseLevel();
  EXPECT_FALSE(first()->IsActive()) << "unloaded with the level";
  first()->FinishTutorial();
  GameController::OnLevelStart(0);
  Step(40);
  EXPECT_EQ(first(), made) << "one tutorial object for every start";
  EXPECT_FALSE(first()->IsActive()) << "a finished tutorial is not started again";
  EXPECT_EQ(ui::TutorialController::RegisteredTutorials().size(), 1u);
  GameController::OnLevelStart(1);
  Step(40);
  EXPECT_FALSE(first()->IsActive());
}

TEST_F(FlowTest, AttractionSettingsReachEveryBubble) {
  EXPECT_FLOAT_EQ(LevelController::ActiveAttractionSettings().MaxAtrDistance, physics.attractionSettings.MaxAtrDistance);
  auto* b = engine::GameObject::Create("b")->Add<BubbleBehavior>();
  LevelController::LevelBehavior()->AddBubble(b);
  // The 4 is the reach compared below. The bubble is already on the field, so the change has to be
  // passed on to existing bubbles and not just given to new ones.
  AttractionSettings magnet{true, 4, {1, 3}};
  LevelController::SetAttractionSettings(magnet);
  EXPECT_FLOAT_EQ(b->appliedAttraction().MaxAtrDistance, 4);
  LevelController::ResetAttractionSettings();
  EXPECT_FLOAT_EQ(b->appliedAttraction().MaxAtrDistance, physics.attractionSettings.MaxAtrDistance);
}

TEST_F(FlowTest, LeavingALevelAsksFirstWhenALifeIsAtStake) {
  GameController::OnLevelStart(0);
  Step(30);
  auto* hud = UIController::GetPage<ui::UIGame>();
  hud->ShowExitPopUp();
  EXPECT_FALSE(LevelController::IsGameplayActive()) << "paused while it asks";
  Step(30);
  EXPECT_TRUE(UIController::IsDisplayed<ui::UILevelQuitPopUp>());
  ui::UILevelQuitPopUp::Answer(false);
  Step(30);
  EXPECT_TRUE(LevelController::IsGameplayActive()) << "staying resumes the level";
  // Opening the pop-up and staying costs nothing; the life is merely locked until the level ends.
  EXPECT_EQ(meta::LivesSystem::Lives(), 5);
  hud->ShowExitPopUp();
  Step(30);
  ui::UILevelQuitPopUp::Answer(true);
  Step(30);
  EXPECT_EQ(meta::LivesSystem::Lives(), 4) << "leaving takes the locked life";
  EXPECT_FALSE(meta::LivesSystem::IsLocked());
  EXPECT_TRUE(UIController::IsDisplayed<ui::UIMainMenu>());

  // With infinite lives nothing is at stake. The test looks for the pop-up without a step in
  // between, and the count stays at the 4 left by the first part.
  meta::LivesSystem::EnableInfiniteMode(600);
  GameController::OnLevelStart(0);
  Step(30);
  hud->ShowExitPopUp();
  EXPECT_FALSE(UIController::IsDisplayed<ui::UILevelQuitPopUp>()) << "with infinite lives it leaves at once";
  EXPECT_EQ(meta::LivesSystem::Lives(), 4);
  Step(30);
  EXPECT_TRUE(UIController::IsDisplayed<ui::UIMainMenu>());
}

TEST_F(FlowTest, ALifeGoesOnceForEachLevelLostOrAbandonedAndNeverForAWin) {
  auto win = [this] {
    Deliver(0);
    Deliver(0);
    Deliver(1);
    Step(30);
  };
  auto lose = [this] {
    LevelController::LevelFail();
    Step(30);
  };
  // The game is closed there and started again.
  auto reopen = [this] {
    // Saves, forgets the lives in memory and loads them again, as a restart would. A lock still in
    // the save at that point costs its life, which is how closing the game in the middle of a
    // level is charged.
    core::SaveController::Save(true, false);
    meta::LivesSystem::UnloadStatic();
    meta::LivesSystem::Init(&livesData);
    Step(1);
  };
  auto* complete = [] { return UIController::GetPage<ui::UIComplete>(); }();
  auto* over = [] { return UIController::GetPage<ui::UIGameOver>(); }();
  // The message for a failure, the actions after level 0 has started, and the lives expected after
  // a restart.
  struct Case {
    const char* what;
    std::function<void()> play;
    int lives;
  };
  // Starting locks a life, a win gives it back, a loss takes it. So lost, tried again and lost is
  // 5 - 1 - 1 = 3, while won and closed during the next level is 4, because the second start
  // locked a life that nothing gave back.
  std::vector<Case> cases = {
      {"won, closed on the Brewed! page", [&] { win(); }, 5},
      {"won, menu", [&] { win(), complete->OnMenu(), Step(30); }, 5},
      {"won, next level, closed mid-play", [&] { win(), complete->OnContinue(), Step(30); }, 4},
      {"won, next level won, closed", [&] { win(), complete->OnContinue(), Step(30), win(); }, 5},
      {"lost, closed on the game-over page", [&] { lose(); }, 4},
      {"lost, menu, closed", [&] { lose(), over->OnMenu(), Step(30); }, 4},
      {"lost, tried again, lost, menu", [&] { lose(), over->OnTryAgain(), Step(30), lose(), over->OnMenu(); }, 3},
      {"lost, tried again, won", [&] { lose(), over->OnTryAgain(), Step(30), win(); }, 4},
      {"left through the pop-up", [&] {
         UIController::GetPage<ui::UIGame>()->ShowExitPopUp();
         Step(30);
         ui::UILevelQuitPopUp::Answer(true);
         Step(30);
       }, 4},
      {"closed mid-play", [] {}, 4},
  };
  for (auto& c : cases) {
    // Refilled for each case, so the expected numbers count from five.
    meta::LivesSystem::RefillLifes();
    GameController::OnLevelStart(0);
    Step(30);
    c.play();
    reopen();
    EXPECT_EQ(meta::LivesSystem::Lives(), c.lives) << c.what;
    EXPECT_FALSE(meta::LivesSystem::IsLocked()) << c.what;
    // Some cases end in a level and others on a result page; closing both keeps one case from
    // leaking into the next.
    GameController::CloseLevel();
    UIController::HidePage<ui::UIComplete>();
    UIController::HidePage<ui::UIGameOver>();
    Step(30);
  }
}

TEST_F(FlowTest, TheComboLabelCountsAndFadesInAFifthOfASecond) {
  auto* hud = UIController::GetPage<ui::UIGame>();
  hud->comboText = engine::Label(&hud->gameObject(), "", 40);
  // Starts invisible, so the first fade covers the full way from 0 to 1.
  hud->comboText->color.a = 0;
  hud->SetCombo(7);
  EXPECT_EQ(hud->comboText->text, "7!");
  hud->ShowCombo();
  Step(5);
  // Five steps are 0.1 s, half of the fade. The tolerance leaves room for a step more or less.
  EXPECT_NEAR(hud->comboText->color.a, 0.5f, 0.15f);
  Step(6);
  EXPECT_FLOAT_EQ(hud->comboText->color.a, 1);
  hud->HideCombo();
  // Three steps into fading out, the label is partly visible. The new fade must replace the
  // running one; two at work together would pull the alpha both ways.
  Step(3);
  hud->ShowCombo();  // the newer fade takes over from where the label is
  Step(11);
  EXPECT_FLOAT_EQ(hud->comboText->color.a, 1);
  hud->HideCombo();
  Step(11);
  EXPECT_FLOAT_EQ(hud->comboText->color.a, 0);
}

// The complete page with a reward line, a balance and a coin kind of its own.
class CompletePageTest : public FlowTest {
 protected:
  // The base scene leaves the page's fields empty. They are filled here first, and Init runs after
  // that so that it finds them.
  void SetUp() override {
    FlowTest::SetUp();
    currencies.currencies = {meta::Currency{}};
    meta::CurrencyController::Init(&currencies);
    page = UIController::GetPage<ui::UIComplete>();
    page->rewardText = engine::Label(&page->gameObject(), "", 40);
    balance = engine::Label(&page->gameObject(), "", 40);
    balance->transform().SetLocalScale({1, 1, 1});
    page->currencyPanel = engine::UIRect::Of(&balance->gameObject());
    page->levelCompleteLabel = engine::GameObject::Create("Heading", &page->gameObject());
    page->resultImage = engine::GameObject::Create("Result", &page->gameObject())->Add<engine::Image>();
    page->noThanksButton = engine::GameObject::Create("No Thanks", &page->gameObject());
    page->continueButton = engine::GameObject::Create("Continue", &page->gameObject());
    // A reference to the pointer, so the new label lands in the page's own array; a copied pointer
    // would leave the array empty.
    for (auto*& star : page->stars) star = engine::Label(&page->gameObject(), "*", 40);
    page->Init();
    ui::FloatingCloud::RegisterCase(ui::FloatingCloudSettings("Coins", nullptr, {40, 40}));
  }
  // The coin kinds and the currencies are static and would reach the next test, so they are
  // cleared before the scene goes.
  void TearDown() override {
    ui::FloatingCloud::Clear();
    meta::CurrencyController::UnloadStatic();
    FlowTest::TearDown();
  }
  // Wins level 0 and steps until the page shows, 100 frames at most. It returns on the first such
  // frame, so callers can count frames from the page's opening.
  void Win() {
    GameController::OnLevelStart(0);
    Step(30);
    Deliver(0);
    Deliver(0);
    Deliver(1);
    // The last tick stands on the recipe a moment before the page comes.
    for (int i = 0; i < 100 && !UIController::IsDisplayed<ui::UIComplete>(); ++i) Step(1);
  }
  meta::CurrencyDatabase currencies;
  ui::UIComplete* page = nullptr;
  engine::Text* balance = nullptr;
};

TEST_F(CompletePageTest, TheRewardCountsUpThenTenCoinsFlyAndTheFirstPays) {
  int start = meta::CurrencyController::Get(meta::CurrencyType::Coins);
  Win();
  ASSERT_TRUE(UIController::IsDisplayed<ui::UIComplete>());
  // Read from the page, not written down here, so the test holds when the reward's size is
  // changed.
  int reward = page->LastReward();
  ASSERT_GT(reward, 0);
  // The page came in the middle of a frame, whose update began the count.
  EXPECT_LT(std::stoi(page->rewardText->text.substr(1)), std::max(1, reward / 4)) << page->rewardText->text;
  // The count must be under way after 0.16 s and finished after 0.32 s; these two looks bracket
  // its end.
  Step(8);
  std::string mid = page->rewardText->text;
  EXPECT_NE(mid, "+0 <sprite name=Coins>");
  EXPECT_NE(mid, "+" + std::to_string(reward) + " <sprite name=Coins>") << "still counting at 0.16 s";
  Step(8);
  EXPECT_EQ(page->rewardText->text, "+" + std::to_string(reward) + " <sprite name=Coins>");
  EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), start) << "paid when the first coin lands";
  Step(25);  // the bump
  // Counts flights, not coins: the ten coins are one flight.
  EXPECT_EQ(ui::FloatingCloud::RunningCount(), 1u);
  // Continuing while the coins fly still pays them when they land.
  page->OnContinue();
  float biggest = 1;
  int paidAt = -1;
  // Looks after each frame for the largest size of the balance and the first change of the coins.
  // The limit of 120 frames keeps a stuck flight from hanging the test.
  for (int i = 0; i < 120 && ui::FloatingCloud::RunningCount() > 0; ++i) {
    Step(1);
    biggest = std::max(biggest, balance->transform().localScale().x);
    if (paidAt < 0 && meta::CurrencyController::Get(meta::CurrencyType::Coins) != start) paidAt = i;
  }
  EXPECT_EQ(ui::FloatingCloud::RunningCount(), 0u) << "every coin landed";
  EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), start + reward) << "paid once";
  EXPECT_GE(paidAt, 0);
  EXPECT_GT(biggest, 1.05f) << "the balance bumps as coins land";
}

// The reward is won with the level: closing the game, or leaving it, before the coins land
// pays it at once, and the landing later pays nothing more.
TEST_F(CompletePageTest, TheWinsStarsPopInOneByOneAndEachLevelKeepsItsBest) {
  EXPECT_EQ(LevelStars::Total(), 0) << "a save without the stars' entry has none";
  Win();  // not a turn spent: every star
  ASSERT_TRUE(UIController::IsDisplayed<ui::UIComplete>());
  EXPECT_EQ(LevelStars::LastWin(), 3);
  // The frame on which each star first passed half its size; -1 while it has not.
  std::array<int, 3> poppedAt{-1, -1, -1};
  for (int f = 0; f < 150; ++f) {
    for (size_t i = 0; i < 3; ++i)
      if (poppedAt[i] < 0 && page->stars[i]->transform().localScale().x > 0.5f) poppedAt[i] = f;
    Step(1);
  }
  // The frames must rise strictly, so two stars popping on the same frame fail.
  EXPECT_GT(poppedAt[0], 5) << "the first star waits for the heading";
  EXPECT_LT(poppedAt[0], poppedAt[1]);
  EXPECT_LT(poppedAt[1], poppedAt[2]);
  EXPECT_EQ(LevelStars::Best(0), 3);
  // A poorer replay keeps the best; a better one of another level raises the total.
  LevelStars::Record(0, 1);
  LevelStars::Record(2, 1);
  LevelStars::Record(2, 2);
  // The last win is what was recorded last, even where the best stays higher. The total adds the
  // best of each level: 3 + 0 + 2 = 5.
  EXPECT_EQ(LevelStars::LastWin(), 2);
  EXPECT_EQ(LevelStars::Best(0), 3);
  EXPECT_EQ(LevelStars::Best(1), 0);
  EXPECT_EQ(LevelStars::Best(2), 2);
  EXPECT_EQ(LevelStars::Total(), 5);
}

TEST(StarsSaveTest, DamagedEntriesAreNamedAndReadAsNoStarsOrTheMost) {
  // The saved text, the stars expected from it and the number of faults reported.
  struct Case {
    const char* json;
    std::vector<int32_t> best;
    size_t faults;
  };
  // In the third entry "x" and null read as 0, 9 comes down to the most, 3, and -4 goes up to 0:
  // four faults, with 2 kept. The list keeps its length, so each number stays with its level. A
  // missing list is no fault, a list of the wrong type is one.
  for (const Case& c : {Case{R"({})", {}, 0}, Case{R"({"best":[1,3,0]})", {1, 3, 0}, 0},
                        Case{R"({"best":[2,"x",null,9,-4]})", {2, 0, 0, 3, 0}, 4}, Case{R"({"best":"three"})", {}, 1}}) {
    StarsSave save;
    std::vector<std::string> faults;
    save.Read(nlohmann::json::parse(c.json), faults);
    // Reading and range checking share one fault list, so the count covers both.
    save.CheckRanges(faults);
    EXPECT_EQ(save.best, c.best) << c.json;
    EXPECT_EQ(faults.size(), c.faults) << c.json;
  }
}

TEST_F(CompletePageTest, ClosingOrLeavingTheGameBeforeTheCoinsLandStillPaysOnce) {
  struct Case {
    const char* what;
    int steps;  // frames after the win
    bool quit;  // else the window loses its focus
  };
  for (Case c : {Case{"closed while counting", 4, true}, Case{"closed while the coins fly", 50, true},
                 Case{"left while counting", 4, false}}) {
    SCOPED_TRACE(c.what);
    // Read again for each case, since the cases before it have already paid into the same balance.
    int start = meta::CurrencyController::Get(meta::CurrencyType::Coins);
    Win();
    ASSERT_TRUE(UIController::IsDisplayed<ui::UIComplete>());
    int reward = page->LastReward();
    ASSERT_GT(reward, 0);
    Step(c.steps);
    // Proves that the case really interrupts the reward. If the coins had landed by now, the
    // checks below would pass without testing anything.
    ASSERT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), start) << "not landed yet";
    if (c.quit) {
      // The process goes on after this notice, so the steps below can let the coins land and show
      // that they pay nothing more.
      engine::Application::NotifyQuitting();
      EXPECT_FALSE(core::SaveController::IsSaveRequired()) << "written before the process ends";
    } else {
      // Losing the focus is what must pay; it is given back so that the frames after it run as
      // usual.
      engine::Application::NotifyFocus(false);
      engine::Application::NotifyFocus(true);
    }
    EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), start + reward);
    Step(150);
    EXPECT_EQ(ui::FloatingCloud::RunningCount(), 0u);
    EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), start + reward) << "paid once";
    page->OnMenu();
    Step(30);
  }
}

// An icon on its way to its slot, landed by hand.
class FlyingIcon : public IRequirementObject {
 public:
  // Fills the data from the recipe line itself, so the icon matches that line when it is offered.
  explicit FlyingIcon(const Requirement& line) { LevelController::CreateBubbleData(line, data_); }
  const BubbleData& Data() const override { return data_; }
  // Keeps the callback instead of calling it, which leaves the delivery in the air until the test
  // calls Land.
  void OnRequirementMet(RequirementBehavior*, RequirementCallback land) override { land_ = std::move(land); }
  bool Flying() const { return static_cast<bool>(land_); }
  void Land() {
    // The callback is taken out before it is called, so a second Land, even one made from inside
    // the callback, does nothing.
    if (land_) std::exchange(land_, nullptr)(false);
  }

 private:
  BubbleData data_;
  RequirementCallback land_;
};

// The recipe is met and only its last icons fly: closing the game, or leaving it, counts the
// win there and then (next level reached, the locked life back, the coins paid once).
TEST_F(CompletePageTest, ClosingOrLeavingTheGameWhileTheLastIconsFlyKeepsTheWin) {
  // Without slot templates the scene has no slots for the icons to fly to; each branch gets one in
  // its own colour.
  for (auto& fam : db->branches) fam.requirementUITemplate = RequirementBehavior::SlotTemplate(fam.backgroundColor);
  struct Case {
    const char* what;
    bool quit;    // else the window loses its focus
    bool paused;  // the quit pop-up asks meanwhile
    bool allMet;  // else a line is still open
  };
  for (Case c : {Case{"closed", true, false, true}, Case{"left", false, false, true},
                 Case{"closed while the pop-up asks", true, true, true}, Case{"closed with a line open", true, false, false}}) {
    SCOPED_TRACE(c.what);
    meta::LivesSystem::RefillLifes();
    int lives = meta::LivesSystem::Lives(), coins = meta::CurrencyController::Get(meta::CurrencyType::Coins);
    // The count runs on through the cases, so each compares with its value at the start.
    int wins = completes;
    GameController::OnLevelStart(0);
    Step(30);
    ASSERT_TRUE(meta::LivesSystem::IsLocked());
    std::vector<Requirement> lines = LevelController::CurrentTarget();
    ASSERT_EQ(lines.size(), 2u);
    Deliver(0);  // the first of line 0's two has landed
    Step(2);
    FlyingIcon second(lines[0]), last(lines[1]);
    // Offers the icon to the open lines. The one that matches takes it and hands over its landing
    // callback, which is why the icon reports that it is flying.
    LevelController::LevelBehavior()->CheckRequirements(&second);
    if (c.allMet) LevelController::LevelBehavior()->CheckRequirements(&last);
    ASSERT_TRUE(second.Flying());
    ASSERT_EQ(last.Flying(), c.allMet);
    // Icons in the air count here: with one delivered and two flying the recipe is complete,
    // though the last two have not landed.
    EXPECT_EQ(LevelController::IsRecipeComplete(), c.allMet);
    if (c.paused) {
      UIController::GetPage<ui::UIGame>()->ShowExitPopUp();
      Step(30);
    }
    if (c.quit) {
      engine::Application::NotifyQuitting();
      EXPECT_FALSE(core::SaveController::IsSaveRequired()) << "written before the process ends";
    } else {
      engine::Application::NotifyFocus(false);
      engine::Application::NotifyFocus(true);
    }
    // With a line open, closing must not win anything. The life stays locked, the level number
    // stays 0, and the flying icon is landed before the level closes and the icon goes out of
    // scope.
    if (!c.allMet) {
      EXPECT_TRUE(LevelController::IsLevelRunning()) << "nothing is won yet";
      EXPECT_TRUE(meta::LivesSystem::IsLocked()) << "the next start takes the life";
      EXPECT_EQ(GameController::LevelID(), 0);
      second.Land();
      GameController::CloseLevel();
      Step(30);
      continue;
    }
    EXPECT_FALSE(LevelController::IsLevelRunning());
    EXPECT_TRUE(UIController::IsDisplayed<ui::UIComplete>());
    EXPECT_FALSE(meta::LivesSystem::IsLocked()) << "the life is given back";
    EXPECT_EQ(meta::LivesSystem::Lives(), lives);
    EXPECT_EQ(GameController::LevelID(), 1);
    EXPECT_EQ(LevelController::MaxLevelReached(), 1);
    int reward = page->LastReward();
    EXPECT_GT(reward, 0);
    EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), coins + reward);
    // The win was counted while the pop-up was asking, so staying must neither bring the level
    // back nor report a second win.
    if (c.paused) ui::UILevelQuitPopUp::Answer(false);
    // The icons land after all: nothing counts twice.
    second.Land();
    last.Land();
    Step(150);
    EXPECT_EQ(completes, wins + 1);
    EXPECT_EQ(GameController::LevelID(), 1);
    EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), coins + reward) << "paid once";
    page->OnMenu();
    Step(30);
    LevelController::SetMaxLevelReached(0);  // the next case starts level 0 afresh
  }
}

TEST_F(CompletePageTest, AWatchedVideoCountsToThreeTimesAndPaysItOnTop) {
  startup::SystemMessage::Build()->Init();
  startup::MonetizationSettings ads;
  // No loading time for the dummy ad, so the button pressed below leads straight to a video.
  ads.adsSettings.loadingAdDuration = 0;
  startup::Monetization::Init(ads);
  startup::AdsManager::Init(ads);
  // Lets the ad service finish starting before the win; a video that is not ready is answered with
  // no, and the page would move on.
  Step(80);
  int start = meta::CurrencyController::Get(meta::CurrencyType::Coins);
  Win();
  int reward = page->LastReward();
  Step(150);  // counted, bumped, landed
  ASSERT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), start + reward);
  EXPECT_FALSE(page->NoThanksTappable()) << "before a video the page's own continue is the way on";
  page->MultiplyRewardButton();
  auto* dummy = startup::AdsManager::Dummy()->Controller();
  ASSERT_TRUE(dummy && dummy->IsRewardedVideoShown());
  dummy->GetRewardButton()->Click();
  // 0.32 s, enough for the count up to three times the reward but not for the coins to land.
  Step(16);
  EXPECT_EQ(page->rewardText->text, "+" + std::to_string(reward * 3) + " <sprite name=Coins>");
  EXPECT_FALSE(page->NoThanksTappable()) << "nothing to skip while the tripled coins fly";
  Step(150);
  EXPECT_TRUE(page->NoThanksTappable());
  EXPECT_TRUE(page->continueButton->activeSelf());
  // A reward of 10 would pay 10 for the win and 30 for the video, 40 together; the tripled sum is
  // added to the base and does not replace it.
  EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), start + 4 * reward) << "the base and three times on top";
  EXPECT_TRUE(UIController::IsDisplayed<ui::UIComplete>()) << "the player moves on when ready";
  startup::SystemMessage::UnloadStatic();
}

TEST_F(CompletePageTest, TheHeadingPopsOverTheRecipesPictureAndThePageGoesInAQuarterSecond) {
  auto potion = engine::Sprite::Whole(engine::Texture::White(), 1);
  // Set before the level is won, since the page takes the picture of the finished recipe when it
  // opens. The database is loaded anew for each test, so the change stays here.
  db->levels[0]->requirements.recipe.ResultPreview = potion;
  Win();
  EXPECT_LT(page->levelCompleteLabel->transform().localScale().x, 0.5f) << "the heading starts small";
  EXPECT_EQ(page->resultImage->sprite, potion);
  Step(10);
  // The heading swings past its full size and settles on exactly 1, so a plain growth without the
  // overshoot fails here.
  EXPECT_GT(page->levelCompleteLabel->transform().localScale().x, 1.02f) << "past its size at 0.2 s";
  Step(20);
  EXPECT_FLOAT_EQ(page->levelCompleteLabel->transform().localScale().x, 1);
  page->OnNoThanks();
  Step(1);
  EXPECT_TRUE(UIController::IsDisplayed<ui::UIComplete>()) << "no-thanks is inert without a video";
  page->OnMenu();
  // 11 steps are 0.22 s and 14 are 0.28 s, one on either side of the quarter second.
  Step(11);
  EXPECT_TRUE(page->Canvas()->enabled()) << "still fading at 0.22 s";
  Step(3);
  EXPECT_FALSE(UIController::IsDisplayed<ui::UIComplete>());
}

TEST_F(CompletePageTest, ARefusedVideoMovesOnLikeContinue) {
  Win();
  // By now the reward has been counted and the button is used as a player would use it. Ads are
  // not set up in this test, so the request is refused.
  Step(60);
  page->MultiplyRewardButton();  // no video service here: the answer is no
  Step(30);
  EXPECT_FALSE(UIController::IsDisplayed<ui::UIComplete>());
  EXPECT_TRUE(UIController::IsDisplayed<ui::UIGame>()) << "the next level is on";
  EXPECT_TRUE(LevelController::IsGameplayActive());
}

// Under reduced motion the coins go straight from the reward to the balance, unscattered, and are
// there sooner; they pay on the frame a full flight pays, the same sum.
TEST_F(CompletePageTest, ReducedMotionFliesTheCoinsStraightAndPaysOnTheSameFrame) {
  // What one flight showed, measured the same way with and without reduced motion.
  struct Flight {
    float sideways = 0;             // the farthest a coin strays from the line reward-balance
    int allHome = -1, paidAt = -1;  // frames from the flight's start
    int balance = 0;
  };
  auto fly = [&](bool reduced) {
    engine::Motion::SetReduced(reduced);
    // With the reward at x = 0 above the balance the straight way keeps x at 0, so a coin's
    // distance from 0 is how far it strays.
    engine::UIRect::Of(&page->rewardText->gameObject())->anchoredPosition = {0, 300};  // straight above
    const int start = meta::CurrencyController::Get(meta::CurrencyType::Coins);
    Win();
    Flight f;
    engine::GameObject* fake = nullptr;
    // Steps until the object holding the coins appears, 200 frames at most; if it does not, the
    // flight's frames stay at -1 and the checks below fail.
    for (int i = 0; i < 200 && !fake; ++i) Step(1), fake = page->gameObject().FindChild("Fake Target");
    for (int i = 0; fake && i < 200 && ui::FloatingCloud::RunningCount() > 0; ++i) {
      // Looked at before the step, so frame 0 is the flight's first visible state.
      if (f.paidAt < 0 && meta::CurrencyController::Get(meta::CurrencyType::Coins) != start) f.paidAt = i;
      bool home = true;
      for (size_t c = 0; c < fake->childCount(); ++c) {
        // The coins are children of the target, so their position is measured from it and a length
        // near 0 means they have arrived.
        engine::Vec2 p = engine::UIRect::Of(fake->GetChild(c))->anchoredPosition;
        f.sideways = std::max(f.sideways, std::abs(p.x));
        home = home && p.Length() < 1;
      }
      if (f.allHome < 0 && home) f.allHome = i;
      Step(1);
    }
    f.balance = meta::CurrencyController::Get(meta::CurrencyType::Coins) - start;
    // The setting is global and would slow or straighten effects in later tests if it were left
    // on.
    engine::Motion::SetReduced(false);
    return f;
  };
  const Flight full = fly(false);
  // Builds a new scene between the flights, so both start from the same level, balance and page.
  // The lambda reads page through the fixture and so picks up the new one.
  TearDown();
  SetUp();
  const Flight reduced = fly(true);
  EXPECT_GT(full.sideways, 20) << "scattered on the way";
  EXPECT_LT(reduced.sideways, 0.01f) << "straight home";
  ASSERT_GE(full.paidAt, 0);
  EXPECT_GE(reduced.allHome, 0);
  EXPECT_LT(reduced.allHome, full.paidAt) << "every coin at the balance before a full flight's first lands";
  EXPECT_EQ(reduced.paidAt, full.paidAt);
  EXPECT_GT(full.balance, 0);
  EXPECT_EQ(reduced.balance, full.balance);
}

TEST_F(CompletePageTest, AFlightStartedUnderAPauseStillLandsAndAnUnknownKindIsNamed) {
  engine::LogCapture log;
  // An unregistered kind is logged and starts no flight; the callback fails the test if it is
  // called after all.
  ui::FloatingCloud::SpawnCurrency("Gems", page->currencyPanel, page->currencyPanel, 3, "", [] { ADD_FAILURE(); });
  EXPECT_TRUE(log.Contains("isn't registered!"));
  int hits = 0;
  // With game time stopped the flight has to run on unscaled time. It is set back to 1 before the
  // checks, because the scale is global.
  engine::Time::SetTimeScale(0);
  ui::FloatingCloud::SpawnCurrency("Coins", page->currencyPanel, page->currencyPanel, 10, "", [&] { ++hits; });
  Step(120);
  engine::Time::SetTimeScale(1);
  // Ten coins, one call: the callback belongs to the flight's first landing, not to each coin.
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(ui::FloatingCloud::RunningCount(), 0u);
}

TEST_F(FlowTest, GameOverShowsEachRecipeLineMetOrOpenAndOnlyTheNewResults) {
  for (auto& fam : db->branches) fam.requirementUITemplate = RequirementBehavior::SlotTemplate(fam.backgroundColor);
  auto* over = UIController::GetPage<ui::UIGameOver>();
  over->levelResultsHolder = engine::GameObject::Create("Results", &over->gameObject());
  // Takes the results that still exist and are switched on, because those of an earlier loss may
  // remain in the list while hidden.
  auto shown = [&] {
    std::vector<RequirementBehavior*> out;
    for (auto& h : over->Requirements())
      if (RequirementBehavior* r = h.Get(); r && r->gameObject().activeSelf()) out.push_back(r);
    return out;
  };
  GameController::OnLevelStart(0);
  Step(30);
  Deliver(0);
  Deliver(0);  // the first line is met, the second left open
  LevelController::LevelFail();
  Step(30);
  ASSERT_TRUE(UIController::IsDisplayed<ui::UIGameOver>());
  auto results = shown();
  // One result for each line of the level, in the same order, which lets the checks below go by
  // index.
  ASSERT_EQ(results.size(), LevelController::LevelBehavior()->GetRequirements().size());
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0]->checkmarkObject->activeSelf());
  EXPECT_FALSE(results[0]->crossObject->activeSelf());
  EXPECT_TRUE(results[1]->crossObject->activeSelf());
  EXPECT_FALSE(results[1]->checkmarkObject->activeSelf());

  over->OnTryAgain();
  Step(30);
  LevelController::LevelFail();
  Step(30);
  // Gathered again, since the pointers from the first loss now belong to hidden results.
  results = shown();
  ASSERT_EQ(results.size(), 2u) << "the results of the first loss are hidden";
  EXPECT_TRUE(results[0]->crossObject->activeSelf()) << "nothing was met this time";
}

TEST_F(FlowTest, AnEndThatComesDueDuringThePauseIsReportedWhenItEnds) {
  auto* hud = UIController::GetPage<ui::UIGame>();
  // The last delivery lands while the quit pop-up asks.
  GameController::OnLevelStart(0);
  Step(30);
  hud->ShowExitPopUp();
  Step(30);
  Deliver(0);
  Deliver(0);
  Deliver(1);
  Step(30);
  // The deliveries are counted but the end is held back: the level still runs and no page opens
  // over the question.
  EXPECT_EQ(completes, 0) << "not while it asks";
  EXPECT_TRUE(LevelController::IsLevelRunning());
  ui::UILevelQuitPopUp::Answer(false);
  Step(60);  // the pop-up fades out, then the complete page in
  EXPECT_EQ(completes, 1) << "staying reports the win";
  EXPECT_FALSE(LevelController::IsLevelRunning());

  // The game-over timer comes due during the pop-up: the loss is kept, no free turns.
  GameController::OnLevelStart(1);
  Step(30);
  // Spends the 12 turns of level 1, which arms the two-second timer just before the pop-up opens.
  Launch(12);
  hud->ShowExitPopUp();
  // A second longer than the timer, so it has come due while the level is paused; the loss must
  // wait, not vanish.
  Step(150);  // 3 s
  EXPECT_EQ(fails, 0);
  ui::UILevelQuitPopUp::Answer(false);
  Step(60);
  EXPECT_EQ(fails, 1) << "staying reports the loss";
  EXPECT_FALSE(LevelController::IsGameplayActive());
}

TEST_F(FlowTest, AfterAWinTheMenuNamesTheLevelPlayOpens) {
  int named = -1;
  GameController::OnLevelChanged().Subscribe([&] { named = GameController::LevelID(); });
  GameController::OnLevelStart(2);
  GameController::OnLevelCompleted();
  // Read with no step after the win: the handler has to run inside OnLevelCompleted and already
  // see the raised number, 2 + 1 = 3.
  EXPECT_EQ(named, 3) << "announced at once, before Continue or Menu";
}

class MissingControllerTest : public FlowTest {
 protected:
  // Both lines have to come before the base SetUp: the flag is read there, and the message about
  // the absent component is logged there, where a later capture would miss it.
  void SetUp() override {
    withTrajectory = false;
    log = std::make_unique<engine::LogCapture>();
    FlowTest::SetUp();
  }
  std::unique_ptr<engine::LogCapture> log;
};

TEST_F(MissingControllerTest, AMissingControllerIsNamed) {
  EXPECT_TRUE(log->Contains("Scripts Holder doesn't have TrajectoryController script added to it"));
  EXPECT_EQ(GameController::Trajectory(), nullptr);
}

}  // namespace

namespace {

// A save from elsewhere with level numbers no game writes.
class ExtremeLevelsTest : public FlowTest {
 protected:
  // Writes a real save with the bad numbers and unloads it, so the base SetUp loads them the way
  // the game would. The log capture starts last and so holds the messages of that load, not of the
  // writing.
  void BeforeLoad() override {
    core::SaveController::Init(0, true, 0);
    core::SaveController::GetSaveObject<core::SimpleIntSave>("levelSave")->SetValue(saved.first);
    core::SaveController::GetSaveObject<core::SimpleIntSave>("levelNumber")->SetValue(saved.second);
    core::SaveController::Save(true, false);
    core::SaveController::UnloadStatic();
    log = std::make_unique<engine::LogCapture>();
  }
  // The largest int, to which adding one would overflow, and a negative number, which shown
  // counting from 1 would read -3.
  std::pair<int, int> saved{2147483647, -4};
  std::unique_ptr<engine::LogCapture> log;
};

TEST_F(ExtremeLevelsTest, LevelNumbersOutOfRangeAreClampedNotWrapped) {
  EXPECT_EQ(GameController::LevelID(), GameController::MAX_LEVEL_INDEX);
  EXPECT_EQ(LevelController::MaxLevelReached(), 0) << "never shown as Level -3";
  EXPECT_TRUE(log->Contains("entry \"levelSave\" cannot be used as saved"));
  EXPECT_TRUE(log->Contains("entry \"levelNumber\" cannot be used as saved"));
  // Starts from the highest index allowed and wins, so the step to the next level is taken at the
  // very top of the range.
  GameController::OnLevelStart(GameController::LevelID());
  GameController::OnLevelCompleted();
  EXPECT_GT(GameController::LevelID(), 0) << "one more, not a wrap to negative";
}

}  // namespace
