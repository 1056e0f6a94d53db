// Measuring a level: the figures drawn from the solver's plays, and a real run of the solver on a
// level file in the background.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/util/Content.h"
#include "editor/Measure.h"
#include "tests/support/TestKit.h"

using namespace editor;

namespace {

// Builds the solver's output by hand, perfect plays first and casual ones after them with the
// casual flag set. The turn count alone decides a win, so {10, 0} gives one play won in ten turns
// and one lost.
std::vector<MeasuredPlay> Plays(std::vector<int> perfect, std::vector<int> casual) {
  std::vector<MeasuredPlay> out;
  for (int t : perfect) out.push_back({false, t > 0, t});
  for (int t : casual) out.push_back({true, t > 0, t});
  return out;  // 0: a loss
}

// In the first row the perfect bot's worst win is 7 turns, 7.7 with the tenth added and 8 once
// rounded up. The fifth casual count is 5, so the larger figure, 8, is suggested. In the third row
// the perfect bot asks for only 11 and the casual 50 stands.
TEST(Measure, TheFiguresAndTheSuggestedLimitFollowThePlays) {
  struct Case {
    const char* what;
    std::vector<int> perfect, casual;
    int limit;
    // Wins are shares of the plays that finish within the limit, the limit itself included: at 5
    // turns, 3, 2, 2 and 2 pass out of six perfect plays, and 2, 2, 2, 4 and 5 out of eight casual
    // ones.
    double perfectWins, casualWins;
    // A suggestion of -1 means none could be made. Losses count plays that never won, so wins of 7
    // and 6 turns under a limit of 5 still leave 0 here.
    int suggested, perfectLosses;
  } cases[] = {
      {"casual's fifth of eight, over the perfect bot's worst with a tenth to spare", {3, 2, 2, 2, 7, 6}, {2, 2, 2, 4, 5, 6, 6, 14}, 15, 1, 1, 8, 0},
      {"a limit below the turns some wins took", {3, 2, 2, 2, 7, 6}, {2, 2, 2, 4, 5, 6, 6, 14}, 5, 4.0 / 6, 5.0 / 8, 8, 0},
      {"casual players who need many turns set it", {10, 10}, {20, 30, 40, 50, 60}, 100, 1, 1, 50, 0},
      {"the perfect bot's losses are counted, its wins still measured", {10, 0}, {9, 11, 12, 13, 14}, 20, 0.5, 1, 13, 1},
      {"too few casual wins: no limit", {10, 10}, {0, 0, 0, 12}, 20, 1, 0.25, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Measurement m = Summarise(Plays(c.perfect, c.casual), c.limit);
    EXPECT_DOUBLE_EQ(m.perfectWins, c.perfectWins);
    EXPECT_DOUBLE_EQ(m.casualWins, c.casualWins);
    EXPECT_EQ(m.suggestedLimit, c.suggested);
    EXPECT_EQ(m.perfectLosses, c.perfectLosses);
  }
  Measurement m = Summarise(Plays({5, 10}, {10}), 20);
  // The casual play must stay out of this mean: with its 10/20 included the result would be about
  // 0.417.
  EXPECT_DOUBLE_EQ(m.perfectShare, 0.375) << "the mean of 5/20 and 10/20";
}

TEST(Measure, TheSolverPlaysALevelFileInTheBackground) {
  testkit::TempDir work;
  Measure measure;
  std::string error;
  ASSERT_TRUE(measure.Start(BREWPOP_SOLVE, core::Content::Path("levels/level_002.json"), work.path(), 2, 2, error)) << error;
  std::vector<MeasuredPlay> plays;
  // Start returns while the solver is still at work, so the results are collected only after this
  // wait.
  measure.Wait();
  ASSERT_TRUE(measure.Finished(plays, error));
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_EQ(plays.size(), 4u) << "both skills, two seeds";
  EXPECT_FLOAT_EQ(measure.Progress(), 1.f);
  EXPECT_FALSE(measure.Running());
}

TEST(Measure, AStoppedMeasureEndsTheSolverAndSaysSo) {
  testkit::TempDir work;
  Measure measure;
  std::string error;
  // The large count keeps the solver busy until Stop arrives; a run that had already finished
  // would have no early stop to report.
  ASSERT_TRUE(measure.Start(BREWPOP_SOLVE, core::Content::Path("levels/level_040.json"), work.path(), 200, 2, error)) << error;
  measure.Stop();
  EXPECT_FALSE(measure.Running());
  std::vector<MeasuredPlay> plays;
  // A stopped run still counts as finished: it hands over its error text and no plays.
  ASSERT_TRUE(measure.Finished(plays, error));
  EXPECT_NE(error.find("stopped before"), std::string::npos) << error;
  EXPECT_TRUE(plays.empty());
}

TEST(Measure, AProgramThatCannotStartIsSaid) {
  testkit::TempDir work;
  Measure measure;
  std::string error;
  EXPECT_FALSE(measure.Start(work.File("no-such-solver"), "x.json", work.path(), 1, 1, error));
  EXPECT_NE(error.find("cannot start"), std::string::npos);
}

TEST(Measure, ASolverThatPlaysMoreThanAskedFillsTheBarNoFurther) {
  testkit::TempDir work;
  const std::string solver = work.File("solver.sh");
  // The script ignores its arguments and prints six lines to each stream, though one seed for both
  // skills asks for two plays. The temporary stream closes the file at the end of the statement,
  // before it is started.
  std::ofstream(solver) << "#!/bin/sh\nfor i in 1 2 3 4 5 6; do echo \"played $i\"; echo \"played $i\" >&2; done\n";
  // A file written through a stream is not executable, so Start could not run the script without
  // this.
  std::filesystem::permissions(solver, std::filesystem::perms::owner_all);
  Measure measure;
  std::string error;
  ASSERT_TRUE(measure.Start(solver, "x.json", work.path(), 1, 1, error)) << error;
  measure.Wait();
  EXPECT_FLOAT_EQ(measure.Progress(), 1.f);
}

}  // namespace
