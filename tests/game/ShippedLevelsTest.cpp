// The shipped levels as a set: sixty of them, every wall shape on at least two, every obstacle and
// zone on at least three, each brought in alone before it is combined, and both backdrops in use.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/util/Content.h"
#include "game/levels/LevelContent.h"

namespace {

using namespace game;

// What a level brings to the field: obstacles by name, items by kind.
std::set<std::string> Features(const Level& l) {
  std::set<std::string> f;
  const GeneralLevelTarget& t = l.requirements;
  if (t.IceBubblesPerLevel() > 0) f.insert("ice");
  if (t.BoxesPerLevel() > 0) f.insert("crate");
  if (!t.BombsData().empty()) f.insert("bomb");
  for (const ItemSave& i : l.Items()) f.insert(ItemName(i.Type()));
  return f;
}

TEST(ShippedLevels, EveryShapeObstacleAndZoneIsUsedAndIntroducedAlone) {
  std::vector<std::string> faults;
  auto db = LevelContent::Load(core::Content::Path("levels"), faults);
  ASSERT_TRUE(db) << faults.front();
  ASSERT_EQ(db->AmountOfLevels(), 60);
  std::map<int, int> shapes, backs;
  std::map<std::string, int> uses;
  std::set<std::string> seen;
  for (int i = 0; i < db->AmountOfLevels(); ++i) {
    const Level& l = *db->levels[static_cast<size_t>(i)];
    ++shapes[static_cast<int>(l.levelShapeType)];
    ++backs[static_cast<int>(l.levelBackType)];
    std::set<std::string> f = Features(l), fresh;
    for (const std::string& k : f) {
      ++uses[k];
      if (!seen.count(k)) fresh.insert(k);
    }
    EXPECT_LE(fresh.size(), 1u) << "level " << i + 1 << " brings in more than one new obstacle or zone at once";
    seen.insert(f.begin(), f.end());
  }
  for (int s = 0; s < kLevelShapeTypeCount; ++s) EXPECT_GE(shapes[s], 2) << "shape " << s << " is on fewer than two levels";
  EXPECT_GE(backs[0], 1);
  EXPECT_GE(backs[1], 1);
  for (const char* k : {"ice", "crate", "bomb"}) EXPECT_GE(uses[k], 3) << k;
  for (int i = 0; i < kItemCount; ++i) EXPECT_GE(uses[ItemName(static_cast<Item>(i))], 3) << ItemName(static_cast<Item>(i));
}

}  // namespace
