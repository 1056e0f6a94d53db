#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Run.h"
#include "tests/support/TestKit.h"

namespace {

// How the command line and the machine decide a run: window or headless, the bot or a frame budget.
TEST(RunPlan, FollowsTheCommandLineAndTheDisplay) {
  testkit::TempDir data;
  struct Case {
    bool headlessFlag;
    bool display;
    int64_t frames;
    std::string demo;
    bool headless, autoplayRun;
    int64_t plannedFrames;
    bool screenshot;
  };
  const Case cases[] = {
      {false, true, -1, "", false, false, -1, false},      // a window until closed
      {false, false, -1, "", true, true, -1, false},       // no display: the bot plays
      {true, true, 10, "", true, false, 10, true},         // a frame budget: the game, then a picture
      {true, true, -1, "field", true, false, 150, true},   // a headless demo has a budget of its own
      {false, true, -1, "widgets", false, false, -1, false},
  };
  for (const Case& c : cases) {
    app::Options o;
    o.headless = c.headlessFlag;
    o.frames = c.frames;
    o.demo = c.demo;
    o.dataDir = data.path();
    app::RunPlan plan = app::PlanRun(o, c.display);
    SCOPED_TRACE(c.demo + " frames " + std::to_string(c.frames) + (c.display ? " display" : ""));
    EXPECT_EQ(plan.config.headless, c.headless);
    EXPECT_EQ(plan.autoplayRun, c.autoplayRun);
    EXPECT_EQ(plan.autoplay, c.autoplayRun);
    EXPECT_EQ(plan.config.frames, c.plannedFrames);
    EXPECT_EQ(!plan.config.screenshot.empty(), c.screenshot);
    EXPECT_EQ(plan.config.dataDir, data.path());
  }
}

TEST(RunPlan, TheBotsRunWithoutADataDirectoryGetsAFreshOne) {
  app::Options o;
  o.headless = true;
  app::RunPlan plan = app::PlanRun(o, false);
  ASSERT_TRUE(plan.autoplayRun);
  ASSERT_FALSE(plan.config.dataDir.empty());
  EXPECT_TRUE(std::filesystem::is_directory(plan.config.dataDir));
  EXPECT_TRUE(std::filesystem::is_empty(plan.config.dataDir));
  std::error_code ec;
  std::filesystem::remove_all(plan.config.dataDir, ec);
}

// A chosen level, a frame budget or the bot without --data-dir: a directory of the run's own,
// gone with the run, and no screenshot it did not ask for; a player's window uses the default.
TEST(RunPlan, DeveloperRunsUseATemporaryDataDirectoryRemovedAtTheEnd) {
  struct Case {
    int level;
    int64_t frames;
    bool autoplay, headless, display;
    bool temporary;
  };
  const Case cases[] = {
      {0, -1, false, false, true, true},   {-1, 20, false, true, true, true},  {-1, -1, true, false, true, true},
      {-1, -1, false, true, false, true},  {-1, -1, false, false, true, false},
  };
  for (const Case& c : cases) {
    app::Options o;
    o.level = c.level;
    o.frames = c.frames;
    o.autoplay = c.autoplay;
    o.headless = c.headless;
    std::string dir;
    {
      app::RunPlan plan = app::PlanRun(o, c.display);
      SCOPED_TRACE("level " + std::to_string(c.level) + " frames " + std::to_string(c.frames));
      EXPECT_EQ(static_cast<bool>(plan.scratch), c.temporary);
      if (!c.temporary) {
        EXPECT_TRUE(plan.config.dataDir.empty()) << "the player's own directory";
        continue;
      }
      dir = plan.config.dataDir;
      ASSERT_TRUE(std::filesystem::is_directory(dir));
      EXPECT_TRUE(plan.config.screenshot.empty()) << "nothing is kept that was not asked for";
      std::ofstream(dir + "/save") << "x";
    }
    EXPECT_FALSE(std::filesystem::exists(dir)) << "removed with its files when the run ends";
  }
}

}  // namespace
