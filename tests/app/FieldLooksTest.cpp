// How a level's field is drawn on the shipped content: what reaches over a wall is drawn under it.
#include <string>
#include <vector>

#include "engine/input/Keys.h"
#include "engine/render/Renderer.h"
#include "game/flow/LevelController.h"
#include "game/obstacles/ZoneArt.h"
#include "tests/support/GameSceneTest.h"
#include "ui/UIController.h"
#include "ui/pages/UILevelPopUp.h"

namespace {

struct Field {
  int level;       // 1-based
  int areas, wings;  // pictures of each the level has at least
  friend void PrintTo(const Field& f, std::ostream* os) { *os << "level " << f.level; }
};

class FieldLooks : public testkit::GameSceneTest, public ::testing::WithParamInterface<Field> {
 protected:
  void Open(int level) {
    app::GameSceneOptions o;
    o.startLevel = level - 1;
    ASSERT_NO_FATAL_FAILURE(Build(o));
    for (int i = 0; i < 60 && !ui::UIController::IsDisplayed<ui::UILevelPopUp>(); ++i) Step(1);
    engine::Keys::Push(engine::Command::Confirm);
    for (int i = 0; i < 60 && !game::LevelController::IsLevelRunning(); ++i) Step(1);
    ASSERT_TRUE(game::LevelController::IsLevelRunning());
    Step(30);
  }
  std::vector<engine::SpriteRenderer*> Renderers() {
    std::vector<engine::SpriteRenderer*> all;
    for (auto& root : runtime->scenes().ActiveScene().roots()) root->GetAllInTree<engine::SpriteRenderer>(all);
    return all;
  }
};

// A radial gravity area of level 60 lay over the wedges' fill, and a cage's wing over the frame:
// areas, their flows and wings are drawn under the walls' picture, which covers what crosses it.
TEST_P(FieldLooks, AreasAndWingsAreDrawnUnderTheWalls) {
  using Kind = game::FittedPicture::Kind;
  const Field c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Open(c.level));
  int walls = -1000, areas = 0, wings = 0;
  for (engine::SpriteRenderer* r : Renderers())
    if (r->gameObject().name() == "Frame") walls = r->sortingOrder;
  ASSERT_NE(walls, -1000) << "no walls' picture";
  for (engine::SpriteRenderer* r : Renderers()) {
    engine::GameObject& o = r->gameObject();
    auto* picture = o.Get<game::FittedPicture>();
    bool area = picture && (picture->kind == Kind::Wind || picture->kind == Kind::Gravity || picture->kind == Kind::GravityRound);
    bool flow = o.parent() && o.parent()->Get<game::ZoneFlow>();
    bool wing = o.name() == "Left Wing" || o.name() == "Right Wing";
    areas += area;
    wings += wing;
    if ((area || flow || wing) && r->sortingOrder >= walls)
      ADD_FAILURE() << o.name() << " drawn at " << r->sortingOrder << ", over the walls at " << walls;
  }
  EXPECT_GE(areas, c.areas);
  EXPECT_GE(wings, c.wings);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, FieldLooks,
                         ::testing::Values(Field{18, 1, 0}, Field{22, 1, 0}, Field{25, 1, 0}, Field{35, 0, 2}, Field{37, 1, 2},
                                           Field{60, 1, 0}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
