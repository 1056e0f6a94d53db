// Power-ups on a real playfield: the first stock and what the remote record may change, spending
// and buying, and what each of the four does to the field and for how long.
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/save/SaveController.h"
#include "core/util/Content.h"
#include "engine/platform/Log.h"
#include "game/obstacles/BombBehavior.h"
#include "game/obstacles/ObstacleTemplates.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelHelp.h"
#include "game/powerups/PUBehaviors.h"
#include "game/powerups/PUReward.h"
#include "game/powerups/PowerUpController.h"
#include "meta/currency/CurrencyController.h"
#include "startup/RemoteConfig.h"
#include "tests/game/FieldFixture.h"

using namespace game;
using engine::Vec3;
using Remote = startup::PowerUpsRemoteConfigData::PowerUp;

namespace {

// Builds the key from the type's name, for instance "powerUp_Bombs", and reaches the same save
// object the settings and the controller use. A test can therefore plant a stock here before a
// start and read back what the code under test left.
PUSave* SaveOf(PUType type) { return core::SaveController::GetSaveObject<PUSave>(std::string("powerUp_") + PUTypeName(type)); }

// Needs neither a field nor a level. The save is unloaded and set up again before each test, so a
// stock left by an earlier test can't pass for a saved one.
class PowerUpSettingsTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    core::SaveController::UnloadStatic();
    core::SaveController::Init(0, false, 0);
  }
};

// The first stock comes once: from the remote entry when there is one, else the authored default.
TEST_F(PowerUpSettingsTest, TheFirstStockIsTheRemoteOrTheAuthoredOneAndIsNeverReplaced) {
  struct Case {
    const char* name;
    // Zero can't mark a new player, because a stock spent down to zero is a real saved stock and
    // must not be filled up again.
    int saved;  // -1: a new player
    std::optional<Remote> entry;
    int expected;
  };
  const Case cases[] = {
      {"authored default for a new player", -1, std::nullopt, 4},
      {"remote count for a new player", -1, Remote{"MoreMoves", 9, "Coins", 50, 2}, 9},
      {"a remote zero is a stock too", -1, Remote{"MoreMoves", 0, "Coins", 50, 2}, 0},
      {"a saved stock outlives a remote count", 1, Remote{"MoreMoves", 9, "Coins", 50, 2}, 1},
      {"a saved empty stock stays empty", 0, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    // The cases share one save object, so the -1 has to be written out too: without it the second
    // case would start with the 4 the first one left.
    SaveOf(PUType::MoreMoves)->Amount = c.saved;
    PUMovesSettings s;
    s.defaultAmount = 4;
    // A null pointer stands for no remote entry, which is when the authored 4 is used.
    s.InitialiseSave(c.entry ? &*c.entry : nullptr);
    EXPECT_EQ(s.Amount(), c.expected) << c.name;
    // Another start with another remote value leaves the stock alone.
    Remote later{"MoreMoves", 30, "Coins", 50, 2};
    // A second settings object finds the same stock through the save. The remote 30 would show up
    // here if the first stock were handed out again.
    PUMovesSettings again;
    again.InitialiseSave(&later);
    EXPECT_EQ(again.Amount(), c.expected) << c.name << ", second start";
  }
}

TEST_F(PowerUpSettingsTest, ARemoteEntrySellsForCurrencyAndKeepsTheAuthoredCurrencyWhenItsNameIsUnknown) {
  for (const char* currency : {"Coins", "coins", "Gems"}) {
    PUMagnetSettings s;
    // The authored values start out different from the expected ones, so each check below proves
    // that the entry really replaced the option, the price and the pack size.
    s.purchaseOption = PUSettings::PurchaseType::RewardedVideo;
    s.price = 0;
    s.purchaseAmount = 1;
    Remote entry{"Magnet", 1, currency, 250, 4};
    s.InitialiseSave(&entry);
    EXPECT_EQ(s.PurchaseOption(), PUSettings::PurchaseType::Currency) << currency;
    EXPECT_EQ(s.Price(), 250) << currency;
    EXPECT_EQ(s.PurchaseAmount(), 4) << currency;
    // Coins is the answer in all three passes: the entry names it in the first, and "Gems" leaves
    // the currency the settings already had. Price and pack are taken over even then.
    EXPECT_EQ(s.CurrencyType(), meta::CurrencyType::Coins) << currency;
  }
}

// Puts a power-up controller on the field fixture, with small round numbers for duration, pack and
// price that the tests below count on. The first stocks stay at the default of 2, so a test can
// use each power-up twice.
class PowerUpTest : public fieldkit::FieldTest {
 protected:
  void Configure(LevelController& c) override {
    ObstacleTemplates::Install(c, obstacles);
    database = PUDatabase::Defaults();
    for (auto& s : database.powerUps) {
      // One second is 50 frames of 0.02 s, which the magnet test steps through: 20 frames leave it
      // running and 51 end it.
      if (auto* m = dynamic_cast<PUMagnetSettings*>(s.get())) m->magnetDuration = 1;
      s->purchaseAmount = 3;
      s->price = 100;
    }
    // The remote record has to be in place before the controller gives out the first stocks. A
    // save that already holds a stock ignores the record.
    if (!remoteText.empty()) startup::RemoteConfigController::Init(remoteText);
    // The controller gets a pointer to the fixture's database, not a copy of its own, so a test
    // can still change a setting such as requiredLevel later and see it take effect.
    c.gameObject().Add<PowerUpController>()->database = &database;
  }
  void SetUp() override {
    FieldTest::SetUp();
    currencies.currencies.push_back(meta::Currency{});
    meta::CurrencyController::Init(&currencies);
  }
  // A level of our own, its recipe's slots up and its field emptied once the first spawn is done.
  Level& Begin(std::vector<Requirement> recipe, int turns = 20) {
    Level& l = MakeLevel(0, std::move(recipe));
    l.turnsLimit = turns;
    Start();
    Step(30);
    for (BubbleBehavior* b : field->GetBubbles()) {
      field->RemoveBubble(b);
      b->gameObject().SetActive(false);
    }
    return l;
  }
  static int Stock(PUType type) { return PowerUpController::Amount(type); }
  template <class T>
  static T* Behaviour(PUType type) {
    // Gives null when the type has no behaviour or when T is not its class. The tests use the
    // result without a check, so T must match the type asked for.
    return dynamic_cast<T*>(PowerUpController::GetPowerUpBehavior(type));
  }
  // Looks through the field's direct children and skips the inactive ones, so a bomb that has been
  // switched off doesn't count as placed.
  std::vector<BombBehavior*> PlacedBombs() {
    std::vector<BombBehavior*> out;
    for (auto& ch : field->gameObject().children())
      if (auto* b = ch->Get<BombBehavior>(); b && ch->activeSelf()) out.push_back(b);
    return out;
  }
  ObstacleSettings obstacles;
  // Must stay alive as long as the controller, which points to it.
  PUDatabase database;
  meta::CurrencyDatabase currencies;
  // Read during SetUp, so a derived fixture has to fill it before calling PowerUpTest::SetUp. Left
  // empty, no remote config is set up at all.
  std::string remoteText;
};

TEST_F(PowerUpTest, TheControllerBuildsOneBehaviourPerPowerUpWithItsSavedStock) {
  auto list = PowerUpController::ActivePowerUps();
  ASSERT_EQ(list.size(), 4u);
  // The order of the default database, which other tests rely on: index 0 is the extra moves, and
  // the last entry is the bombs.
  const PUType order[] = {PUType::MoreMoves, PUType::OnePair, PUType::Magnet, PUType::Bombs};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(list[i]->Settings()->Type(), order[i]);
    EXPECT_TRUE(list[i]->gameObject().activeSelf());
    EXPECT_EQ(Stock(order[i]), 2);
    EXPECT_EQ(SaveOf(order[i])->Amount, 2) << "the first stock is in the save";
  }
  ASSERT_TRUE(PowerUpController::Instance()->BehaviorsContainer());
  EXPECT_EQ(PowerUpController::Instance()->BehaviorsContainer()->name(), "[POWER UPS]");
}

class PowerUpRemoteTest : public PowerUpTest {
 protected:
  void SetUp() override {
    // The price is the Magnet entry's only fault. Its count of 3 differs from the default 2, so a
    // stock of 2 shows that the good fields of a refused entry are dropped as well.
    remoteText = R"({"powerUps": {"array": [
      {"name": "Bombs", "defaultCount": 7, "currency": "Coins", "price": 40, "purchaseCount": 5},
      {"name": "Magnet", "defaultCount": 3, "currency": "Coins", "price": -5, "purchaseCount": 1}]}})";
    PowerUpTest::SetUp();
  }
  // As a member it exists before SetUp runs, so it also catches what is logged while the
  // controller is being built.
  engine::LogCapture log;
};

TEST_F(PowerUpRemoteTest, TheRemoteRecordGivesFirstStocksAndAnUnusableEntryIsRefusedWhole) {
  EXPECT_EQ(Stock(PUType::Bombs), 7);
  EXPECT_EQ(Behaviour<PUBombsBehavior>(PUType::Bombs)->Settings()->Price(), 40);
  EXPECT_EQ(Stock(PUType::MoreMoves), 2) << "no entry: the authored default";
  EXPECT_EQ(Stock(PUType::Magnet), 2) << "a negative price refuses the entry";
  // 100 is the price from Configure, neither the remote -5 nor a mixture of the two.
  EXPECT_EQ(Behaviour<PUMagnetBehavior>(PUType::Magnet)->Settings()->Price(), 100);
  EXPECT_TRUE(log.Contains("[Power Ups]: remote config 'powerUps' entry Magnet: field 'price': -5 is below 0"));
}

TEST_F(PowerUpTest, ExtraMovesAddTheirTurnsEachTimeAndSpendOneEach) {
  Begin({{Branch::Bat, 1, 2}});
  int limit = LevelController::TurnsLimit();
  EXPECT_TRUE(PowerUpController::UsePowerUp(PUType::MoreMoves));
  EXPECT_TRUE(PowerUpController::UsePowerUp(PUType::MoreMoves));
  // Two uses of three turns each. The limit itself grows, so the turns already played stay
  // counted.
  EXPECT_EQ(LevelController::TurnsLimit(), limit + 6);
  EXPECT_EQ(Stock(PUType::MoreMoves), 0);
  EXPECT_EQ(SaveOf(PUType::MoreMoves)->Amount, 0);
  EXPECT_FALSE(Behaviour<PUMovesBehavior>(PUType::MoreMoves)->IsBusy()) << "never busy";
  EXPECT_EQ(Behaviour<PUMovesBehavior>(PUType::MoreMoves)->GetFloatingMessage(), "");
  // The placeholder is filled with the number of moves the power-up adds, here 3.
  Behaviour<PUMovesBehavior>(PUType::MoreMoves)->Settings()->floatingMessage = "+{0} MOVES!";
  EXPECT_EQ(Behaviour<PUMovesBehavior>(PUType::MoreMoves)->GetFloatingMessage(), "+3 MOVES!");
}

TEST_F(PowerUpTest, NothingIsSpentOutsideALevel) {
  EXPECT_FALSE(PowerUpController::UsePowerUp(PUType::MoreMoves)) << "no level yet";
  EXPECT_EQ(Stock(PUType::MoreMoves), 2);
}

// The mend: moves paid for while the last turn's loss is pending are played, not lost with the level.
TEST_F(PowerUpTest, ExtraMovesDuringTheGameOverTimerSaveTheLevel) {
  // The pass without moves is the control: it shows that the level really is lost once the timer
  // runs out, so the other pass owes its survival to the moves.
  for (bool buy : {false, true}) {
    SCOPED_TRACE(buy ? "moves used" : "no moves");
    Begin({{Branch::Bat, 1, 2}}, 1);
    // Stands in for a launch: the event alone counts a turn, and the only turn of this level is
    // gone.
    field->OnBubbleLaunched.Invoke(nullptr);
    ASSERT_TRUE(LevelController::IsGameOverPending());
    Step(50);  // 1 s of the 2 s
    if (buy) {
      ASSERT_TRUE(PowerUpController::UsePowerUp(PUType::MoreMoves));
      EXPECT_FALSE(LevelController::IsGameOverPending());
      // The limit went from 1 to 4 and one turn is spent, which leaves 3.
      EXPECT_EQ(LevelController::TurnsLeft(), 3);
    }
    // Brings the total to 150 frames, 3 s, well past the end of the 2 s timer, so a loss that was
    // only delayed would show.
    Step(100);
    EXPECT_EQ(LevelController::IsLevelRunning(), buy);
    if (buy) {
      field->OnBubbleLaunched.Invoke(nullptr);
      EXPECT_FALSE(LevelController::IsGameOverPending()) << "two moves still left";
    }
    LevelController::CloseLevel();
  }
}

TEST_F(PowerUpTest, ABusyPowerUpCostsNothingAndTheBombsAreUsableAgainAfterTwoSeconds) {
  Begin({{Branch::Bat, 1, 2}});
  auto* bombs = Behaviour<PUBombsBehavior>(PUType::Bombs);
  ASSERT_TRUE(PowerUpController::UsePowerUp(PUType::Bombs));
  EXPECT_TRUE(bombs->IsBusy());
  EXPECT_EQ(Stock(PUType::Bombs), 1);
  // A frame is 0.02 s. The two steps look just before and just after the 2 s mark, at frames 98
  // and 101, which leaves room for rounding in the summed frame times.
  Step(98);  // 1.96 s
  EXPECT_FALSE(PowerUpController::UsePowerUp(PUType::Bombs)) << "busy";
  EXPECT_EQ(Stock(PUType::Bombs), 1) << "a refused use costs nothing";
  Step(3);  // 2.02 s
  EXPECT_FALSE(bombs->IsBusy());
  EXPECT_TRUE(PowerUpController::UsePowerUp(PUType::Bombs));
  EXPECT_EQ(Stock(PUType::Bombs), 0);
}

TEST_F(PowerUpTest, TheVolleyLandsEveryFifthOfASecondAndEachBombIsLitAfterItLands) {
  Begin({{Branch::Bat, 1, 2}});
  ASSERT_TRUE(PowerUpController::UsePowerUp(PUType::Bombs));
  // (frames since the use, bombs placed, bombs lit)
  // Landings at 0, 0.2 and 0.4 s; each is lit 0.15 s after it lands, give or take the frame it lands in.
  const std::tuple<int, size_t, size_t> timeline[] = {{0, 1, 0}, {7, 1, 0}, {8, 1, 1}, {9, 1, 1}, {11, 2, 1},
                                                      {16, 2, 1}, {18, 2, 2}, {19, 2, 2}, {21, 3, 2}, {26, 3, 2}, {28, 3, 3}};
  int at = 0;
  for (auto [frame, placed, lit] : timeline) {
    // The table holds frames since the use, so only the difference is stepped. The first row steps
    // nothing: the first bomb has to land within the call to UsePowerUp itself.
    Step(frame - at);
    at = frame;
    auto bombs = PlacedBombs();
    EXPECT_EQ(bombs.size(), placed) << "at " << frame * 0.02f << " s";
    size_t n = 0;
    for (auto* b : bombs) n += b->IsExploded();
    EXPECT_EQ(n, lit) << "at " << frame * 0.02f << " s";
  }
  for (auto* b : PlacedBombs()) EXPECT_FLOAT_EQ(b->TimeMultiplier(), 0.8f);
  std::vector<Vec3> spots;
  for (auto* b : PlacedBombs()) {
    // Compares each bomb with the ones before it, which covers every pair once.
    for (const Vec3& s : spots) EXPECT_GT((s - b->transform().position()).Length(), 0.01f) << "each at a place of its own";
    spots.push_back(b->transform().position());
  }
}

TEST_F(PowerUpTest, AResetBetweenLandingsCancelsTheBombsAndIgnitionsStillToCome) {
  Begin({{Branch::Bat, 1, 2}});
  ASSERT_TRUE(PowerUpController::UsePowerUp(PUType::Bombs));
  Step(5);  // 0.1 s: one landed, not yet lit
  PowerUpController::ResetBehaviors();
  EXPECT_FALSE(Behaviour<PUBombsBehavior>(PUType::Bombs)->IsBusy());
  // 1.2 s more is far beyond the last landing at 0.4 s and its ignition at 0.55 s, so anything
  // still scheduled would have happened by now.
  Step(60);
  auto bombs = PlacedBombs();
  ASSERT_EQ(bombs.size(), 1u) << "the second and third never land";
  EXPECT_FALSE(bombs[0]->IsExploded()) << "its ignition was cancelled";
}

TEST_F(PowerUpTest, TheMagnetPullsHarderForItsTimeAndALevelsEndRestoresTheDefaultAtOnce) {
  const AttractionSettings defaults = settings.physics.DefaultAttractionSettings();
  auto* magnet = Behaviour<PUMagnetBehavior>(PUType::Magnet);
  const float strong = dynamic_cast<PUMagnetSettings*>(magnet->Settings())->GetAttractionSettings().MaxAtrDistance;
  // With equal distances the checks below would pass without the magnet doing anything.
  ASSERT_NE(strong, defaults.MaxAtrDistance);
  for (bool endLevel : {false, true}) {
    SCOPED_TRACE(endLevel ? "the level ends" : "the timer ends");
    Begin({{Branch::Bat, 1, 2}});
    // Placed before the use on purpose: the stronger pull must reach bubbles already on the field,
    // not just those spawned later.
    auto* bubble = Put(Branch::Bat, 0, {0, 0, 0});
    ASSERT_TRUE(PowerUpController::UsePowerUp(PUType::Magnet));
    EXPECT_TRUE(magnet->IsBusy());
    EXPECT_FLOAT_EQ(bubble->appliedAttraction().MaxAtrDistance, strong) << "the field's bubbles at once";
    // Holding a share of the timer keeps it readable after the magnet lets go of its own, the way
    // a button showing the countdown would.
    std::shared_ptr<PUTimer> timer = magnet->GetTimer();
    ASSERT_TRUE(timer && timer->IsActive());
    Step(20);
    // 20 frames are 0.4 of the one second. The tolerance of 0.03 allows one frame of 0.02 either
    // way.
    EXPECT_NEAR(timer->State(), 0.4f, 0.03f);
    EXPECT_EQ(timer->Seconds(), "1") << "0.6 s left, rounded";
    if (endLevel) LevelController::CloseLevel();
    else Step(31);
    EXPECT_FALSE(magnet->IsBusy());
    EXPECT_FALSE(magnet->GetTimer());
    EXPECT_FALSE(timer->IsActive()) << "the button's countdown sees it end";
    EXPECT_FLOAT_EQ(LevelController::ActiveAttractionSettings().MaxAtrDistance, defaults.MaxAtrDistance);
    // Closing the level takes the bubbles off the field, so the bubble is asked only when the
    // timer ended and the level still runs.
    if (!endLevel) {
      EXPECT_FLOAT_EQ(bubble->appliedAttraction().MaxAtrDistance, defaults.MaxAtrDistance);
    }
    LevelController::CloseLevel();
  }
}

// The pair serves an open line: the stage just below it first, then lower ones; never a bubble held by an effect.
TEST_F(PowerUpTest, ThePairTakesTheHighestFreeStageBelowAnOpenLine) {
  struct Case {
    const char* name;
    // The open line wants Bat of stage 2, so stage 1 is the highest that can serve it. With one of
    // two stage 1 bubbles caged, the free one has no partner and the search goes on to stage 0.
    std::vector<std::pair<int, char>> bubbles;  // Bat stage, effect: 'i'ce, 'c'rate, 'g' cage, or none
    int expectedStage;                          // -1: no pair
  };
  const Case cases[] = {
      {"the stage just below", {{1, 0}, {0, 0}, {1, 0}, {0, 0}}, 1},
      {"falls back to a lower stage", {{1, 0}, {0, 0}, {0, 0}}, 0},
      {"iced bubbles are passed over", {{1, 'i'}, {1, 'i'}, {0, 0}, {0, 0}}, 0},
      {"crated bubbles are passed over", {{1, 'c'}, {1, 'c'}, {0, 0}, {0, 0}}, 0},
      {"a caged bubble is passed over", {{1, 'g'}, {1, 0}, {0, 0}, {0, 0}}, 0},
      {"only held bubbles: no pair", {{1, 'i'}, {1, 'c'}, {0, 'g'}, {0, 'i'}}, -1},
      {"the line's own stage is no pair for it", {{2, 0}, {2, 0}, {1, 0}}, -1},
  };
  // One spot for each bubble of the longest case; a case with more than four bubbles needs more
  // spots.
  const Vec3 spots[] = {{-2.4f, 3.4f, 0}, {2.4f, -3, 0}, {2.4f, 3.4f, 0}, {-2.4f, -3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Begin({{Branch::Bat, 2, 2}, {Branch::Clover, 1, 1}});
    std::vector<BubbleBehavior*> put;
    for (size_t i = 0; i < c.bubbles.size(); ++i) {
      put.push_back(Put(Branch::Bat, c.bubbles[i].first, spots[i]));
      SpecialEffectTemplate* effect = nullptr;
      switch (c.bubbles[i].second) {
        case 'i': effect = LevelController::IceSpecialEffect(); break;
        case 'c': effect = LevelController::CrateSpecialEffect(); break;
        case 'g': effect = LevelController::CageSpecialEffect(); break;
      }
      if (effect) {
        // A refused effect would leave the bubble free, and the case would no longer test what its
        // name says.
        ASSERT_TRUE(effect->ApplyEffect(put.back()));
      }
    }
    // Asks for the choice alone: no stock is spent and no animation starts. No frame is stepped
    // after the bubbles are placed, so they are still as the case lists them.
    auto pair = PUPairBehavior::GetRandomPair();
    ASSERT_EQ(pair.has_value(), c.expectedStage >= 0);
    if (pair) {
      EXPECT_EQ(pair->bubbleBehavior1->Data().stageId, c.expectedStage);
      EXPECT_EQ(pair->bubbleBehavior2->Data().stageId, c.expectedStage);
      EXPECT_FALSE(pair->bubbleBehavior1->SpecialEffect() || pair->bubbleBehavior2->SpecialEffect());
    }
    LevelController::CloseLevel();
  }
}

TEST_F(PowerUpTest, AFailedPairCostsNothingAndSaysWhy) {
  Begin({{Branch::Bat, 2, 1}});
  // A single stage 0 bubble has no partner, so the use fails before the stock is touched.
  Put(Branch::Bat, 0, {0, 0, 0});
  EXPECT_FALSE(PowerUpController::UsePowerUp(PUType::OnePair));
  EXPECT_EQ(Stock(PUType::OnePair), 2);
  EXPECT_EQ(PowerUpController::LastFloatingText(), "ONE OF THE ELEMENTS ISN'T AVAILABLE!");
  EXPECT_FALSE(Behaviour<PUPairBehavior>(PUType::OnePair)->IsBusy());
}

TEST_F(PowerUpTest, ThePairMergesAfterItsAnimationAndTheMergeCountsForTheRecipe) {
  Begin({{Branch::Bat, 1, 2}});
  auto* a = Put(Branch::Bat, 0, {-2.4f, 3.4f, 0});
  auto* b = Put(Branch::Bat, 0, {2.4f, -3, 0});
  auto* pair = Behaviour<PUPairBehavior>(PUType::OnePair);
  ASSERT_TRUE(PowerUpController::UsePowerUp(PUType::OnePair));
  EXPECT_EQ(Stock(PUType::OnePair), 1);
  EXPECT_TRUE(pair->IsBusy());
  // Both bubbles are marked as merging from the first moment, although they leave the field only
  // when the animation ends, between 0.28 and 0.32 s.
  EXPECT_TRUE(a->IsMerging() && b->IsMerging());
  Step(14);  // 0.28 s
  EXPECT_TRUE(pair->IsBusy());
  Step(2);  // 0.32 s
  EXPECT_FALSE(pair->IsBusy());
  EXPECT_FALSE(a->gameObject().activeInHierarchy());
  EXPECT_FALSE(b->gameObject().activeInHierarchy());
  Step(150);  // the new bubble is wanted: its icon flies to the slot
  // Two stage 0 bubbles make one of stage 1, the first of the two the recipe asks for.
  EXPECT_EQ(LevelController::GeneralLevelTargets()->TotalDoneRequirements(), 1);
}

TEST_F(PowerUpTest, AResetDuringThePairsAnimationMergesNothing) {
  Begin({{Branch::Bat, 1, 2}});
  Put(Branch::Bat, 0, {-2.4f, 3.4f, 0});
  Put(Branch::Bat, 0, {2.4f, -3, 0});
  ASSERT_TRUE(PowerUpController::UsePowerUp(PUType::OnePair));
  Step(5);
  // At 0.1 s the animation is still running, so closing the level has to cancel the merge. The 30
  // frames that follow run past its usual end, and a merge that survived would leave a new bubble
  // in the list.
  LevelController::CloseLevel();
  EXPECT_FALSE(Behaviour<PUPairBehavior>(PUType::OnePair)->IsBusy());
  Step(30);
  EXPECT_TRUE(field->GetBubbles().empty());
}

TEST_F(PowerUpTest, BuyingTakesThePriceAndAddsThePack) {
  meta::CurrencyController::Set(meta::CurrencyType::Coins, 250);
  EXPECT_TRUE(PowerUpController::PurchasePowerUp(PUType::Magnet));
  EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), 150);
  // The default 2 plus a pack of 3. The 250 coins pay for two packs at 100, and the third is
  // refused with 50 left and the stock at 8.
  EXPECT_EQ(Stock(PUType::Magnet), 5) << "the pack of three, not one";
  EXPECT_TRUE(PowerUpController::PurchasePowerUp(PUType::Magnet));
  EXPECT_FALSE(PowerUpController::PurchasePowerUp(PUType::Magnet)) << "50 coins are not enough";
  EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), 50) << "nothing taken";
  EXPECT_EQ(Stock(PUType::Magnet), 8);
  PowerUpController::AddPowerUp(PUType::Magnet, 2);
  EXPECT_EQ(Stock(PUType::Magnet), 10);
  EXPECT_EQ(SaveOf(PUType::Magnet)->Amount, 10);
}

// A remote count near the int range would wrap a stock negative on the next pack: refused, with its field.
TEST(PowerUpRemoteEntry, ACountOutsideTheAuthoredBoundsIsRefusedWithItsField) {
  const int huge = std::numeric_limits<int>::max();
  // A null fault means the entry is usable. The second and third rows sit exactly on the lower and
  // upper bounds, which are both allowed; each refused row breaks a single field, so the message
  // can name only that one. A pack must hold at least 1, while a first stock and a price may be 0.
  const std::pair<Remote, const char*> cases[] = {
      {Remote{"Bombs", 2, "Coins", 40, 5}, nullptr},
      {Remote{"Bombs", 0, "Coins", 0, 1}, nullptr},
      {Remote{"Bombs", MAX_REMOTE_COUNT, "Coins", MAX_REMOTE_COUNT, MAX_REMOTE_COUNT}, nullptr},
      {Remote{"Bombs", -1, "Coins", 40, 5}, "field 'defaultCount': -1 is below 0"},
      {Remote{"Bombs", huge, "Coins", 40, 5}, "field 'defaultCount': 2147483647 is above 1000000"},
      {Remote{"Bombs", 2, "Coins", huge, 5}, "field 'price': 2147483647 is above 1000000"},
      {Remote{"Bombs", 2, "Coins", 40, 0}, "field 'purchaseCount': 0 is below 1"},
      {Remote{"Bombs", 2, "Coins", 40, huge}, "field 'purchaseCount': 2147483647 is above 1000000"},
  };
  for (const auto& [entry, fault] : cases) {
    std::optional<std::string> got = CheckRemoteEntry(entry);
    EXPECT_EQ(got.value_or("usable"), fault ? fault : "usable");
  }
}

TEST_F(PowerUpTest, APackOnAStockAtTheTopOfTheRangeKeepsItThere) {
  const int top = std::numeric_limits<int>::max();
  // One below the top, a pack of 3 would pass the int range by 2, so the sum has to stop at the
  // top. The 5 added afterwards start from the top itself and must change nothing.
  SaveOf(PUType::Bombs)->Amount = top - 1;
  meta::CurrencyController::Set(meta::CurrencyType::Coins, 250);
  EXPECT_TRUE(PowerUpController::PurchasePowerUp(PUType::Bombs));
  EXPECT_EQ(Stock(PUType::Bombs), top) << "not wrapped into a debt";
  PowerUpController::AddPowerUp(PUType::Bombs, 5);
  EXPECT_EQ(SaveOf(PUType::Bombs)->Amount, top);
}

TEST_F(PowerUpSettingsTest, ATypeWithoutABehaviourIsReportedAndChangesNothing) {
  PUDatabase db = PUDatabase::Defaults();
  db.powerUps.pop_back();  // no bombs
  auto* o = engine::GameObject::Create("controllers");
  auto* pu = o->Add<PowerUpController>();
  pu->database = &db;
  // Init comes before InitBehaviors, and both before the log capture, so the count below holds
  // only the reports of the four calls that follow.
  pu->Init();
  pu->InitBehaviors();
  engine::LogCapture log;
  EXPECT_FALSE(PowerUpController::UsePowerUp(PUType::Bombs));
  EXPECT_FALSE(PowerUpController::PurchasePowerUp(PUType::Bombs));
  PowerUpController::AddPowerUp(PUType::Bombs, 3);
  EXPECT_FALSE(PowerUpController::GetPowerUpBehavior(PUType::Bombs));
  EXPECT_EQ(log.Count("[Power Ups]: Power up with type Bombs isn't registered."), 4u);
  // Still the mark of a new player: without its settings in the database nothing gave the type a
  // first stock, and the refused calls did not write one either.
  EXPECT_EQ(SaveOf(PUType::Bombs)->Amount, -1) << "never given a stock";
}

}  // namespace

namespace {

TEST_F(PowerUpTest, APowerUpRewardAddsItsEntriesAndShowsEachWithItsIcon) {
  PUReward reward;
  // MoreMoves appears twice on purpose. The stock takes both entries, 2 + 2 + 3 = 7, while the
  // previews keep one for each entry and don't merge them.
  reward.powerUps = {{PUType::MoreMoves, 2}, {PUType::Bombs, 1}, {PUType::MoreMoves, 3}};
  reward.ApplyReward();
  EXPECT_EQ(Stock(PUType::MoreMoves), 7);
  EXPECT_EQ(Stock(PUType::Bombs), 3);
  EXPECT_EQ(SaveOf(PUType::MoreMoves)->Amount, 7);

  meta::RewardPreviews previews = reward.GetRewardPreviews();
  ASSERT_EQ(previews.size(), 3u);
  EXPECT_EQ(previews[0]->Text(), "+2");
  EXPECT_EQ(previews[1]->Text(), "+1");
  EXPECT_EQ(previews[1]->Icon(), Behaviour<PUBombsBehavior>(PUType::Bombs)->Settings()->Icon());
  EXPECT_TRUE(previews[1]->Icon());
  EXPECT_EQ(reward.ViewType(), std::type_index(typeid(PURewardView)));

  engine::GameObject* o = engine::GameObject::Create("view");
  auto* plain = engine::GameObject::Create("plain", o)->Add<engine::Text>();
  auto* formatted = engine::GameObject::Create("formatted", o)->Add<engine::Text>();
  auto* icon = engine::GameObject::Create("icon", o)->Add<engine::Image>();
  PURewardView view;
  // The rows leave out different parts: one has no icon, and the Magnet row has neither icon nor
  // text and no entry in the reward. Init has to cope with all of them.
  view.powerUps = {{PUType::Bombs, icon, plain, ""}, {PUType::MoreMoves, nullptr, formatted, "x{0}"}, {PUType::Magnet, nullptr, nullptr}};
  meta::SingleReward holder;
  view.Init(&reward, &holder);
  EXPECT_EQ(plain->text, "1");
  EXPECT_EQ(formatted->text, "x3") << "the last entry of a type is what the view shows";
  EXPECT_EQ(icon->sprite, Behaviour<PUBombsBehavior>(PUType::Bombs)->Settings()->Icon());
}

}  // namespace

namespace {

// The shipped power-up settings changed one field at a time: each fault names the file and the field.
TEST(PowerUpContent, EachFaultOfTheSettingsNamesTheFileAndField) {
  std::string previous = core::Content::Directory();
  // Read before the directory is switched, because the temporary one holds no settings yet.
  nlohmann::json shipped = core::Content::LoadJson("settings/powerups.json");
  testkit::TempDir dir;
  core::Content::SetDirectory(dir.path());
  std::filesystem::create_directories(dir.File("settings"));
  // Changes a fresh copy of the shipped settings, writes it and loads it, then returns the error
  // text or an empty string when the load succeeds. Faults can't pile up from one case to the
  // next.
  auto faultWith = [&](const std::function<void(nlohmann::json&)>& mutate) -> std::string {
    nlohmann::json j = shipped;
    mutate(j);
    // The stream is a temporary, so the file is closed and fully written at the end of this
    // statement, before Load opens it.
    std::ofstream(dir.File("settings/powerups.json")) << j.dump(2);
    try {
      PUDatabase db = PUDatabase::Load();
      EXPECT_EQ(db.powerUps.size(), 4u);
    } catch (const core::ContentError& e) {
      return e.what();
    }
    return "";
  };
  // The unchanged copy must load, otherwise a fault below could come from the copying and not from
  // the changed field.
  EXPECT_EQ(faultWith([](nlohmann::json&) {}), "");
  struct Case {
    std::function<void(nlohmann::json&)> mutate;
    std::string field;
  };
  const Case cases[] = {
      {[](nlohmann::json& j) { j["powerUps"] = 3; }, "field 'powerUps': a list is expected"},
      {[](nlohmann::json& j) { j["powerUps"][1].erase("type"); }, "field 'powerUps[1].type': is missing"},
      {[](nlohmann::json& j) { j["powerUps"][1]["type"] = 7; }, "field 'powerUps[1].type': 7 is outside 0...3"},
      {[](nlohmann::json& j) { j["powerUps"][2]["type"] = 0; }, "field 'powerUps[2].type': MoreMoves is listed twice"},
      {[](nlohmann::json& j) { j["powerUps"][0]["requiredLevel"] = 0; }, "field 'powerUps[0].requiredLevel': 0 is outside"},
      {[](nlohmann::json& j) { j["powerUps"][3]["purchaseAmount"] = 0; }, "field 'powerUps[3].purchaseAmount': 0 is outside"},
      {[](nlohmann::json& j) { j["powerUps"][0]["price"] = "cheap"; }, "field 'powerUps[0].price': a whole number is expected"},
      {[](nlohmann::json& j) { j["powerUps"][2]["magnetDuration"] = -1; }, "field 'powerUps[2].magnetDuration'"},
      {[](nlohmann::json& j) { j["powerUps"][2]["attractionSettings"] = 1; }, "field 'powerUps[2].attractionSettings': an object"},
  };
  for (const Case& c : cases) {
    std::string fault = faultWith(c.mutate);
    // Looks for the start of the message only, so some cases stop before the allowed range. The
    // file name is part of the searched text.
    EXPECT_NE(fault.find("powerups.json: " + c.field), std::string::npos) << fault;
  }
  // Later tests would otherwise look for their content in the temporary directory. The checks
  // above are EXPECTs, so a failed one still gets here.
  core::Content::SetDirectory(previous);
}

// After three losses in a row the next attempt gets one free use of the first unlocked power-up,
// or three more moves while none is unlocked; once, until the level is won.
TEST_F(PowerUpTest, AfterThreeLossesInARowTheNextAttemptGetsAHandOnceUntilTheLevelIsWon) {
  MakeLevel(4, {{Branch::Clover, 0, 4}});
  auto start = [] { GameController::OnLevelStart(0); };  // as the pop-up's Play does
  auto lose = [&] {
    start();
    Step(5);
    field->Clear();  // no merge under way holds the loss back
    LevelController::LevelFail();
  };
  struct Case {
    int requiredLevel;  // of every power-up; level 1 is the one played
    int moreTurns, morePairs;
  };
  // With every power-up locked behind level 99 the help is extra turns; with level 1 it is one
  // more use of the pair, and the turn limit stays at 20.
  for (Case c : {Case{99, LevelHelp::kFreeMoves, 0}, Case{1, 0, 1}}) {
    SCOPED_TRACE(c.requiredLevel);
    for (auto& s : database.powerUps) s->requiredLevel = c.requiredLevel;
    database.powerUps[0]->requiredLevel = 99;  // the first unlocked one is the pair
    // The second run repeats everything after a win, which proves that both the count of losses
    // and the help already given are cleared.
    for (int run = 0; run < 2; ++run) {
      for (int loss = 0; loss < LevelHelp::kLossesBeforeHelp; ++loss) {
        // Asked before each loss, so with three losses needed it must still be empty after none,
        // one and two.
        EXPECT_FALSE(LevelHelp::Due(0)) << "loss " << loss;
        lose();
        EXPECT_FALSE(LevelHelp::GivenThisAttempt());
      }
      ASSERT_TRUE(LevelHelp::Due(0));
      EXPECT_EQ(LevelHelp::Due(0)->powerUp.has_value(), c.morePairs > 0);
      // Read anew in each run, because the gift adds to the stock and is never used up here.
      const int pairs = PowerUpController::Amount(PUType::OnePair);
      start();
      EXPECT_TRUE(LevelHelp::GivenThisAttempt());
      EXPECT_EQ(LevelController::TurnsLimit(), 20 + c.moreTurns);
      EXPECT_EQ(PowerUpController::Amount(PUType::OnePair), pairs + c.morePairs);
      // Each call starts a new attempt and fails it. The losses in a row are now beyond the number
      // that earns help, so only the help already given holds it back.
      lose();
      lose();
      EXPECT_FALSE(LevelHelp::GivenThisAttempt()) << "once until the level is won";
      EXPECT_EQ(LevelController::TurnsLimit(), 20);
      GameController::OnLevelCompleted();  // won: the count starts again
      EXPECT_EQ(LevelHelp::LossesInARow(0), 0);
    }
  }
}

TEST(HelpSaveTest, DamagedEntriesAreNamedAndReadAsNoLosses) {
  HelpSave save;
  std::vector<std::string> faults;
  save.Read(nlohmann::json::parse(R"({"lossesInARow":[3,"x",-2],"helpSpent":[1,7]})"), faults);
  save.CheckRanges(faults);
  // A bad entry becomes 0 in its place and is not dropped, so the entries after it keep their
  // positions. The 7 in the other list comes down to 1.
  EXPECT_EQ(save.lossesInARow, (std::vector<int32_t>{3, 0, 0}));
  EXPECT_EQ(save.helpSpent, (std::vector<int32_t>{1, 1}));
  // One fault each for the "x", the -2 and the 7.
  EXPECT_EQ(faults.size(), 3u);
}

}  // namespace
