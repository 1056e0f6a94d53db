/*
 * Tests the lives count, its countdown, infinite mode and their saved form against a clock that
 * the tests move by hand. Start initialises the system, Run lets time pass while it is running,
 * and Restart lets time pass while it is closed, which exercises the catch-up at start-up. Several
 * tests write LivesSave directly before a Restart to imitate old or out-of-range saves. Moments
 * are compared in UTC ticks, while the save holds local times, so zone changes and clocks set back
 * are covered separately. The default data gives 5 lives and 1200 seconds per life, and most of
 * the expected numbers rest on that.
 */
#include "core/save/SaveController.h"
#include "core/time/LocalClock.h"
#include "core/tween/Tween.h"
#include "engine/platform/Log.h"
#include "meta/lives/LivesIndicator.h"
#include "meta/lives/LivesSystem.h"
#include "startup/RemoteConfig.h"
#include "tests/support/TestKit.h"

using namespace meta;
using core::LocalClock;
using core::TimeSpan;

namespace {

constexpr int64_t kSecond = LocalClock::TicksPerSecond;
constexpr int64_t kMinute = 60 * kSecond;
// 2026-06-01 10:00 local, as ticks since 0001-01-01.
constexpr int64_t kStart = 639'159'048'000'000'000;

class LivesTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LocalClock::SetFixed(kStart);
    core::Tween::Create(50, 5, 5);
    core::SaveController::UnloadStatic();
    core::SaveController::Init(0, false, 0);
  }
  void TearDown() override {
    // The clock override is static and would otherwise reach into the next test.
    LocalClock::Override(nullptr);
    EngineTest::TearDown();
  }
  void Start() { LivesSystem::Init(&data); }
  // The app is closed (saving on the way out, or killed after the last save) and opened again.
  void Restart(int64_t closedFor, bool saveFirst = true) {
    // Without this save, whatever changed since the last one is lost, as when the process is
    // killed.
    if (saveFirst) core::SaveController::Save(true, false);
    LivesSystem::UnloadStatic();
    core::SaveController::UnloadStatic();
    // The clock moves while nothing is loaded, so the system can learn of the gap only from its
    // saved stamps. A negative value sets the clock back.
    LocalClock::Advance(closedFor);
    core::SaveController::Init(0, false, 0);
    Start();
  }
  // Real time passes while the app runs.
  void Run(int64_t ticks) {
    // The clock jumps in one go, and the 15 frames (0.3 s of engine time) then give the system the
    // chance to notice it.
    LocalClock::Advance(ticks);
    Step(15, 0.02f);
  }
  // Ticks until the next life. Both sides are UTC, so the zone offset drops out.
  int64_t Left() const { return LivesSystem::Status()->NewLifeDate() - LocalClock::UtcNowTicks(); }
  LivesData data;
};

TEST_F(LivesTest, FirstRunIsFullAndTheIndicatorSaysSo) {
  Start();
  EXPECT_EQ(LivesSystem::Lives(), 5);
  EXPECT_TRUE(LivesSystem::IsFull());
  EXPECT_FALSE(LivesSystem::Status()->NewLifeTimerEnabled());
  auto* obj = engine::GameObject::Create("lives");
  auto* ind = obj->Add<LivesIndicator>();
  ind->durationText = engine::GameObject::Create("duration", obj)->Add<engine::Text>();
  ind->livesCountText = engine::GameObject::Create("count", obj)->Add<engine::Text>();
  // The indicator needs a frame before its first texts are there; after that it follows changes at
  // once.
  Step(1);
  EXPECT_EQ(ind->durationText->text, "FULL!");
  EXPECT_EQ(ind->livesCountText->text, "5");
  LivesSystem::TakeLife(1);
  EXPECT_EQ(ind->livesCountText->text, "4") << "it follows the status";
  EXPECT_EQ(ind->durationText->text, "20:00");
}

TEST_F(LivesTest, AKilledLevelCostsItsLifeAtTheNextStart) {
  Start();
  // The lock marks a life as at stake. It is saved while the count is still 5, so the loss has to
  // be worked out at the next start.
  LivesSystem::LockLife();
  core::SaveController::Save(true, false);  // the last save, then the process dies
  int64_t savedAt = LocalClock::NowTicks();
  Restart(10 * kMinute, false);
  EXPECT_EQ(LivesSystem::Lives(), 4);
  EXPECT_FALSE(LivesSystem::IsLocked());
  EXPECT_TRUE(LivesSystem::Status()->NewLifeTimerEnabled());
  // The countdown runs from the save, not from the restart, so 10 of the 20 minutes are already
  // used up.
  EXPECT_EQ(LivesSystem::Status()->NewLifeDate(), savedAt + 1200 * kSecond) << "one period after the last save";
}

TEST_F(LivesTest, StartUpCatchesUpOnWholePeriodsAndCarriesThePart) {
  Start();
  LivesSystem::TakeLife(4);
  ASSERT_EQ(LivesSystem::Lives(), 1);
  int64_t due = LivesSystem::Status()->NewLifeDate();
  core::SaveController::Save(true, false);
  // Closed for 1200 + 2400 + 600 s: one life falls due, two whole periods add two more, and the
  // last 600 s count towards the next life.
  Restart(due - LocalClock::NowTicks() + 2 * 1200 * kSecond + 600 * kSecond);
  EXPECT_EQ(LivesSystem::Lives(), 4) << "1 + the due life + 2 whole periods";
  EXPECT_EQ(Left(), 600 * kSecond) << "half a period left";
  // One second past the 600 left brings the fifth life, and at the maximum the countdown stops.
  Run(601 * kSecond);
  EXPECT_EQ(LivesSystem::Lives(), 5);
  EXPECT_FALSE(LivesSystem::Status()->NewLifeTimerEnabled());
}

TEST_F(LivesTest, InfiniteModeTakesNothingExtendsAndRefillsWhenItEnds) {
  Start();
  LivesSystem::TakeLife(3);
  // The lock is taken before infinite mode starts, so that unlocking happens inside it.
  LivesSystem::LockLife();
  LivesSystem::EnableInfiniteMode(3600);
  LivesSystem::TakeLife(1);
  EXPECT_EQ(LivesSystem::Lives(), 2) << "nothing is taken in infinite mode";
  LivesSystem::UnlockLife(true);
  EXPECT_FALSE(LivesSystem::IsLocked()) << "the lock still clears";
  EXPECT_EQ(LivesSystem::Lives(), 2);

  // Hardly any time has passed, so the second hour is added to the first: 3600 + 3600 = 7200 s.
  LivesSystem::EnableInfiniteMode(3600);
  EXPECT_NEAR(LivesSystem::Status()->InfiniteModeTime().TotalSeconds(), 7200, 1);
  Run(7201 * kSecond);
  EXPECT_FALSE(LivesSystem::InfiniteMode());
  EXPECT_EQ(LivesSystem::Lives(), 5) << "refilled when it ends";
  Step(20);
  EXPECT_FALSE(LivesSystem::Status()->NewLifeTimerEnabled()) << "no countdown at the maximum";

  // Infinite time survives a restart; one that ended while closed switches off without a refill.
  LivesSystem::TakeLife(2);
  LivesSystem::EnableInfiniteMode(600);
  // 600 s less the 300 s closed leaves 300; the next restart takes 600 more and so passes the end.
  Restart(5 * kMinute);
  EXPECT_TRUE(LivesSystem::InfiniteMode());
  EXPECT_NEAR(LivesSystem::Status()->InfiniteModeTime().TotalSeconds(), 300, 1);
  Restart(10 * kMinute);
  EXPECT_FALSE(LivesSystem::InfiniteMode());
}

TEST_F(LivesTest, TimesAreFormattedAsTheClockFaceShowsThem) {
  struct Case {
    double seconds;
    const char* text;
  };
  // The hours appear from 3600 s on, and the days from 24 hours on: 25 hours is one day plus
  // 01:00:00. The values just below each step check that the shorter form is kept until then.
  for (Case c : {Case{0, "00:00"}, Case{309, "05:09"}, Case{3599, "59:59"}, Case{3600, "01:00:00"},
                 Case{3909, "01:05:09"}, Case{24 * 3600 - 1, "23:59:59"},
                 Case{25 * 3600, "1d 01:00:00"}, Case{49 * 3600 + 61, "2d 01:01:01"}})
    EXPECT_EQ(LivesSystem::GetFormatedTime(TimeSpan::FromSeconds(c.seconds)), c.text) << c.seconds;

  // The remote period must be set before Start, which reads it.
  startup::RemoteConfigController::Init(R"({"lives": {"resetTime": 5400}})");
  Start();
  EXPECT_EQ(LivesSystem::OneLifeSpan().TotalSeconds(), 5400);
  LivesSystem::TakeLife(1);
  // Half a second leaves 5399.5 s, and the fraction is cut off, not rounded: 01:29:59.
  Run(kSecond / 2);
  EXPECT_EQ(LivesSystem::GetFormatedTime(LivesSystem::Status()->NewLifeTime()), "01:29:59");
  // Half an hour later 3599.5 s are left, so the hours disappear.
  Run(30 * kMinute);
  EXPECT_EQ(LivesSystem::GetFormatedTime(LivesSystem::Status()->NewLifeTime()), "59:59");
}

TEST_F(LivesTest, AddingAboveTheMaximumStopsTheCountdown) {
  Start();
  LivesSystem::TakeLife(1);
  EXPECT_TRUE(LivesSystem::Status()->NewLifeTimerEnabled());
  // 4 + 3 = 7; the true flag lets the count pass the maximum of 5.
  LivesSystem::AddLife(3, true);
  EXPECT_EQ(LivesSystem::Lives(), 7);
  EXPECT_FALSE(LivesSystem::Status()->NewLifeTimerEnabled());
  // Without the flag the result is capped at the maximum, so adding a life here takes the count
  // from 7 down to 5.
  LivesSystem::AddLife(1, false);
  EXPECT_EQ(LivesSystem::Lives(), 5) << "above the maximum falls back to it";
  LivesSystem::TakeLife(9);
  EXPECT_EQ(LivesSystem::Lives(), 0) << "never below 0";

  LivesSystem::OverrideMaxLivesCount(8, true);
  EXPECT_EQ(LivesSystem::Lives(), 8);
  // The data still says 5, so the 8 can only come from the save.
  Restart(kMinute);
  EXPECT_EQ(LivesSystem::MaxLivesCount(), 8) << "a saved maximum is kept";
}

TEST_F(LivesTest, AClockSetBackNeitherFreezesTheCountdownNorHandsOutLives) {
  Start();
  LivesSystem::TakeLife(2);
  // Leaves 600 s of the period, the remainder that must survive the jump below.
  Run(10 * kMinute);
  ASSERT_NEAR(Left() / kSecond, 600, 1);
  // Set back two days while playing: the countdown goes on from where it was.
  Run(-2 * 24 * 60 * kMinute);
  EXPECT_NEAR(Left() / kSecond, 600, 2);
  // The third life becomes the fourth once the remaining 600 s have run, despite the jump.
  Run(601 * kSecond);
  EXPECT_EQ(LivesSystem::Lives(), 4);

  // Set back a day while closed: at most one period to wait, and no lives handed out.
  Restart(-24 * 60 * kMinute);
  EXPECT_EQ(LivesSystem::Lives(), 4);
  EXPECT_LE(Left(), 1200 * kSecond);
  // At most one full period may be left, so 1201 s are enough for the last life.
  Run(1201 * kSecond);
  EXPECT_EQ(LivesSystem::Lives(), 5);

  // The date stamps keep the file's form: ticks of the local time, with the local mark.
  core::SaveController::Save(true, false);
  // The lives are full again here, and the stored date then stands one whole period ahead of now.
  auto* save = core::SaveController::GetSaveObject<LivesSave>("Lives");
  EXPECT_EQ(LocalClock::KindOf(save->NewLifeDateBinary), LocalClock::KIND_LOCAL);
  EXPECT_NEAR(static_cast<double>(LocalClock::TicksOf(save->NewLifeDateBinary) - LocalClock::NowTicks()),
              static_cast<double>(1200 * kSecond), static_cast<double>(kSecond));
}

TEST_F(LivesTest, ChangingTheTimeZoneHandsOutNothing) {
  constexpr int64_t kHour = 60 * kMinute;
  LocalClock::SetZoneOffset(0);  // London in winter
  Start();
  LivesSystem::TakeLife(1);
  Run(kSecond);
  LocalClock::SetZoneOffset(9 * kHour);  // Tokyo, the same moment
  // Restart saves before it unloads, so the stamp is written and read under the new offset. Taken
  // as plain ticks across the change, nine hours would count as 27 periods and fill the lives.
  Restart(0);
  EXPECT_EQ(LivesSystem::Lives(), 4);
  EXPECT_EQ(LivesSystem::GetFormatedTime(TimeSpan{Left()}), "19:59");
  LocalClock::SetZoneOffset(-5 * kHour);  // and on to New York
  Restart(0);
  EXPECT_EQ(LivesSystem::Lives(), 4);
  EXPECT_EQ(LivesSystem::GetFormatedTime(TimeSpan{Left()}), "19:59");
}

TEST_F(LivesTest, OlderLocalStampsAreReadAsTheLocalTimesTheyWere) {
  constexpr int64_t kHour = 60 * kMinute;
  LocalClock::SetZoneOffset(2 * kHour);
  // An older save: the next life 5 minutes ahead and infinite mode 30 minutes ahead, in local ticks.
  auto* old = core::SaveController::GetSaveObject<LivesSave>("Lives");
  int64_t local = LocalClock::NowTicks();
  // The fields are set before the lives system runs; Restart then writes them out and loads them
  // as an old file.
  old->LivesCount = 3;
  old->MaxLivesCount = 5;
  old->NewLifeDateBinary = LocalClock::ToBinaryLocal(local + 5 * kMinute);
  Restart(0);
  EXPECT_EQ(LivesSystem::Lives(), 3);
  // If the local stamp were read as UTC, the offset would add two hours and leave 125 minutes
  // instead of 5.
  EXPECT_NEAR(static_cast<double>(Left()), static_cast<double>(5 * kMinute), static_cast<double>(kSecond));

  LivesSystem::UnloadStatic();
  core::SaveController::UnloadStatic();
  core::SaveController::Init(0, false, 0);
  // The record has to be fetched again, as the earlier pointer belonged to the save that was
  // unloaded.
  old = core::SaveController::GetSaveObject<LivesSave>("Lives");
  old->InfiniteLives = true;
  old->InfiniteLivesDateBinary = LocalClock::ToBinaryLocal(LocalClock::NowTicks() + 30 * kMinute);
  Restart(0);
  EXPECT_TRUE(LivesSystem::InfiniteMode());
  EXPECT_NEAR(LivesSystem::Status()->InfiniteModeTime().TotalSeconds(), 1800, 1);
  core::SaveController::Save(true, false);
  EXPECT_EQ(LocalClock::KindOf(core::SaveController::GetSaveObject<LivesSave>("Lives")->InfiniteLivesDateBinary),
            LocalClock::KIND_LOCAL)
      << "written back in the file's form";
}

// The file keeps local times with the local mark, as its format asks, whatever the zone; the game
// reads them back as the same moments.
TEST_F(LivesTest, StampsAreWrittenAsLocalTimesAndReadBackAsTheSameMoments) {
  constexpr int64_t kHour = 60 * kMinute;
  // One zone ahead of UTC and one behind it, so an offset applied with the wrong sign shows up.
  for (int64_t offset : {2 * kHour, -5 * kHour}) {
    SCOPED_TRACE(offset / kHour);
    LocalClock::SetZoneOffset(offset);
    Start();
    LivesSystem::TakeLife(1);
    Run(5 * kMinute);
    const int64_t left = Left();
    core::SaveController::Save(true, false);
    auto* save = core::SaveController::GetSaveObject<LivesSave>("Lives");
    for (int64_t stamp : {save->NewLifeDateBinary, save->InfiniteLivesDateBinary, core::SaveController::LastExitTime()})
      EXPECT_EQ(LocalClock::KindOf(stamp), LocalClock::KIND_LOCAL) << stamp;
    // The stored ticks are the UTC moment plus the offset: with 900 s left and two hours of
    // offset, they lie 8100 s past UTC now.
    EXPECT_EQ(LocalClock::TicksOf(save->NewLifeDateBinary), LocalClock::UtcNowTicks() + left + offset);
    Restart(0);
    EXPECT_EQ(Left(), left) << "the same moment read back";
    // The next pass needs full lives and an unloaded system, so that Start reads the save under
    // its own offset.
    LivesSystem::RefillLifes();
    LivesSystem::UnloadStatic();
  }
  // Ends the zone override, which is static and outlives the test.
  LocalClock::SetZoneOffset(std::nullopt);
}

TEST_F(LivesTest, AClockSetBackWhileClosedKeepsWhatWasLeft) {
  Start();
  LivesSystem::TakeLife(1);
  Run(5 * kMinute);  // 15 minutes to the next life
  LivesSystem::EnableInfiniteMode(3600);
  // 3600 s less 10 minutes leaves the 50 minutes expected after the clock goes back.
  Run(10 * kMinute);
  Restart(-2 * 24 * 60 * kMinute);
  EXPECT_TRUE(LivesSystem::InfiniteMode());
  EXPECT_NEAR(LivesSystem::Status()->InfiniteModeTime().TotalSeconds(), 50 * 60, 2) << "not two days more";
  LivesSystem::DisableInfiniteMode();

  // The earlier countdown does not carry on here: a new period of 20 minutes starts, and 5 minutes
  // of play leave 15.
  LivesSystem::TakeLife(1);
  Run(5 * kMinute);
  Restart(-24 * 60 * kMinute);
  EXPECT_EQ(LivesSystem::Lives(), 3);
  EXPECT_NEAR(static_cast<double>(Left() / kSecond), 15 * 60, 2) << "the remainder, not a full period";
}

TEST_F(LivesTest, RemoteAndRewardValuesThatWouldBreakTheCountdown) {
  // A period of zero or less cannot drive a countdown, so it is logged and the data's 1200 s are
  // used.
  for (const char* period : {"0", "-30"}) {
    engine::LogCapture log;
    startup::RemoteConfigController::Init(std::string(R"({"lives": {"resetTime": )") + period + "}}");
    Start();
    EXPECT_EQ(LivesSystem::OneLifeSpan().TotalSeconds(), 1200) << period;
    EXPECT_TRUE(log.Contains("resetTime")) << period;
    // Both are unloaded so that the next value is read afresh and the rest of the test runs
    // without a remote period.
    LivesSystem::UnloadStatic();
    startup::RemoteConfigController::UnloadStatic();
  }

  Start();
  // Saving clears the pending flag, so the check further down shows that the new maximum raised it
  // by itself.
  core::SaveController::Save(true, false);
  ASSERT_FALSE(core::SaveController::IsSaveRequired());
  // The false flag raises the maximum without filling up, so 5 lives are suddenly too few and a
  // countdown must start.
  LivesSystem::OverrideMaxLivesCount(8, false);
  EXPECT_TRUE(LivesSystem::Status()->NewLifeTimerEnabled()) << "5 of 8 counts down";
  EXPECT_TRUE(core::SaveController::IsSaveRequired());
  Restart(0);
  EXPECT_EQ(LivesSystem::MaxLivesCount(), 8) << "the new maximum reached the save";

  LivesSystem::TakeLife(1);
  LivesSystem::EnableInfiniteMode(60);
  LivesSystem::DisableInfiniteMode();
  EXPECT_TRUE(LivesSystem::Status()->NewLifeTimerEnabled()) << "the countdown shows again";
  // One full period and a second is enough for the fifth life, however much of the countdown was
  // left.
  Run(20 * kMinute + kSecond);
  EXPECT_GE(LivesSystem::Lives(), 5);
}

TEST_F(LivesTest, SavedCountsOutOfRangeAreBroughtBack) {
  struct Case {
    int lives, max;
    int wantLives, wantMax;
  };
  // A maximum of 0 falls back to the 5 of the data, while a count of 0 is valid and stays.
  // Negative counts become 0, and huge values are cut to the limits in LivesSave.
  for (Case c : {Case{0, 0, 0, 5}, Case{-4, 5, 0, 5}, Case{2147483647, 5, LivesSave::LIVES_LIMIT, 5},
                 Case{3, 2147483647, 3, LivesSave::MAX_LIVES_LIMIT}}) {
    LivesSystem::UnloadStatic();
    core::SaveController::UnloadStatic();
    core::SaveController::Init(0, false, 0);
    auto* s = core::SaveController::GetSaveObject<LivesSave>("Lives");
    s->LivesCount = c.lives;
    s->MaxLivesCount = c.max;
    // The next life is due in 10 minutes and Restart(0) lets no time pass, so no life can be added
    // before the counts are checked.
    s->NewLifeDateBinary = LocalClock::ToBinaryUtc(LocalClock::UtcNowTicks() + 10 * kMinute);
    // A new capture for each case, so a message from an earlier one cannot satisfy the check.
    engine::LogCapture log;
    Restart(0);
    EXPECT_EQ(LivesSystem::Lives(), c.wantLives) << c.lives << "/" << c.max;
    EXPECT_EQ(LivesSystem::MaxLivesCount(), c.wantMax) << c.lives << "/" << c.max;
    EXPECT_TRUE(log.Contains("\"Lives\" cannot be used as saved")) << c.lives << "/" << c.max;
  }
  // Continues from the last case, with 3 lives and 10 minutes to go.
  Run(10 * kMinute + kSecond);
  EXPECT_EQ(LivesSystem::Lives(), 4) << "lives come back";
}

TEST_F(LivesTest, InfiniteLivesNeverLastLongerThanRewardsCanStack) {
  const int64_t longest = LivesSave::LONGEST_INFINITE_SECONDS * kSecond;
  struct Case {
    const char* what;
    int64_t savedEnd;  // UTC ticks
    bool clamped;
  };
  // The second case ends exactly at the limit and must stay untouched; only an end beyond it is
  // cut back and logged.
  for (Case c : {Case{"two hours", kStart + 120 * kMinute, false}, Case{"the longest", kStart + longest, false},
                 Case{"a day more", kStart + longest + 1440 * kMinute, true},
                 Case{"the largest date", LocalClock::kMaxTicks, true}}) {
    LivesSystem::UnloadStatic();
    core::SaveController::UnloadStatic();
    core::SaveController::Init(0, false, 0);
    auto* s = core::SaveController::GetSaveObject<LivesSave>("Lives");
    s->LivesCount = s->MaxLivesCount = 5;
    s->InfiniteLives = true;
    s->InfiniteLivesDateBinary = LocalClock::ToBinaryUtc(c.savedEnd);
    engine::LogCapture log;
    Restart(0);
    EXPECT_TRUE(LivesSystem::InfiniteMode()) << c.what;
    // The clock stands at kStart throughout the loop, so the limit counts from there.
    EXPECT_EQ(LivesSystem::Status()->InfiniteModeDate(), c.clamped ? kStart + longest : c.savedEnd) << c.what;
    EXPECT_EQ(log.Contains("InfiniteLivesDateBinary"), c.clamped) << c.what;
  }
  // Rewards stack no further either.
  LivesSystem::EnableInfiniteMode(3600);
  // The last case already reaches the limit, so the extra hour adds nothing.
  EXPECT_EQ(LivesSystem::Status()->InfiniteModeDate(), kStart + longest);
  // Runs exactly to the end date, and reaching it already counts as ended.
  Run(longest);
  EXPECT_FALSE(LivesSystem::InfiniteMode()) << "it ends";
}

TEST_F(LivesTest, TheModuleNeedsItsData) {
  engine::LogCapture log;
  LivesSystemInitModule m;
  // Without data the module logs and leaves the system uninitialised, so the same module can try
  // again once the data is set.
  m.CreateComponent();
  EXPECT_TRUE(log.Contains("LivesData is not assigned in Project Init Settings"));
  EXPECT_FALSE(LivesSystem::IsInitialized());
  m.livesData = &data;
  m.CreateComponent();
  EXPECT_EQ(LivesSystem::Lives(), 5);
  EXPECT_EQ(m.ModuleName(), "Lives System");
}

}  // namespace
