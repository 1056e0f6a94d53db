// The families' colours stay apart for every viewer, measured as a player meets them: on the art
// sheet's pixels.
#include <gtest/gtest.h>

#include "core/util/Content.h"
#include "game/art/ArtSheet.h"
#include "game/art/ColourVision.h"
#include "game/art/GameArt.h"
#include "game/levels/LevelContent.h"

namespace {

using namespace game;

TEST(ColourVision, DistanceMatchesPublishedPairs) {
  // Pairs from the CIEDE2000 test data, chosen for the hue, chroma and rotation terms' edge cases.
  struct Case {
    Lab x, y;
    double expected;
  };
  const Case cases[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{2.0776, 0.0795, -1.135}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Ciede2000(c.x, c.y), c.expected, 1e-4);
    EXPECT_NEAR(Ciede2000(c.y, c.x), c.expected, 1e-4);
  }
}

TEST(ColourVision, GreysLookTheSameToEveryViewerAndRedAndGreenMeetWithoutOneCone) {
  for (Vision v : kVisions)
    for (float g : {0.f, 0.3f, 1.f}) {
      engine::Color s = Simulate({g, g, g, 1}, v);
      EXPECT_NEAR(s.r, g, 2e-3) << VisionName(v);
      EXPECT_NEAR(s.g, g, 2e-3) << VisionName(v);
      EXPECT_NEAR(s.b, g, 2e-3) << VisionName(v);
    }
  const engine::Color red{0.8f, 0.3f, 0.2f, 1}, green{0.45f, 0.5f, 0.2f, 1};
  EXPECT_GT(Distance(red, green, Vision::Normal), 20);
  EXPECT_LT(Distance(red, green, Vision::Deuteranopia), Distance(red, green, Vision::Normal) / 2);
  EXPECT_LT(Distance(red, green, Vision::Protanopia), Distance(red, green, Vision::Normal) / 2);
}

// The shipped families drawn on the art sheet, as a player meets them.
class Palette : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> faults;
    db = LevelContent::Load(core::Content::Path("levels"), faults);
    ASSERT_TRUE(db) << faults.front();
    GameArt::BindDatabase(*db);
    sheet = DrawArtSheet(*db);
  }
  std::shared_ptr<LevelDatabase> db;
  ArtSheet sheet;
};

TEST_F(Palette, EveryTwoFamiliesStayApartInEveryView) {
  std::vector<engine::Color> disks;
  for (size_t f = 0; f < db->branches.size(); ++f) disks.push_back(DiskColour(sheet, static_cast<int>(f)));
  for (size_t i = 0; i < disks.size(); ++i)
    for (size_t j = i + 1; j < disks.size(); ++j)
      for (Vision v : kVisions) {
        double least = v == Vision::Normal ? 15 : 8;
        EXPECT_GE(Distance(disks[i], disks[j], v), least)
            << BranchName(db->branches[i].branch) << " and " << BranchName(db->branches[j].branch) << " under "
            << VisionName(v);
      }
}

// The bat's dark disc melted into the dark field: every disc's edge stands apart from the field
// around it, for every viewer.
TEST_F(Palette, EveryDiscsEdgeStandsApartFromTheField) {
  for (size_t f = 0; f < db->branches.size(); ++f) {
    engine::Color rim = RimColour(sheet, static_cast<int>(f));
    for (Vision v : kVisions)
      EXPECT_GE(Distance(rim, kSheetDusk, v), 15) << BranchName(db->branches[f].branch) << " under " << VisionName(v);
  }
}

}  // namespace
