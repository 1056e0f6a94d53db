// The bot's choice of shot on a real playfield: twins in plain sight are aimed at each other, and a
// wall between them is played round, never into.
#include <cmath>

#include "engine/physics/Physics.h"
#include "game/art/FieldArt.h"
#include "drivers/AutoplayBot.h"
#include "game/bubbles/PhysicsHelper.h"
#include "tests/game/FieldFixture.h"

using namespace game;
using drivers::AutoplayBot;
using engine::Vec2;
using engine::Vec3;

namespace {

class BotTest : public fieldkit::FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    bot = engine::GameObject::Create("Bot")->Add<AutoplayBot>();
    bot->pressPageButtons = false;
  }
  // Where the chosen bubble will fly: away from the point it is pulled back to.
  bool Choose(BubbleBehavior*& shooter, Vec2& from, Vec2& direction) {
    Vec3 release;
    if (!bot->ChooseShot(shooter, release)) return false;
    Vec3 at = shooter->transform().position();
    from = {at.x, at.y};
    direction = (from - Vec2{release.x, release.y}).Normalized();
    return true;
  }
  AutoplayBot* bot = nullptr;
};

TEST_F(BotTest, TwinsInPlainSightAreAimedAtEachOther) {
  BubbleBehavior* a = Put(Branch::Bat, 0, {-1.2f, -1.5f, 0});
  BubbleBehavior* b = Put(Branch::Bat, 0, {1.4f, 1.8f, 0});
  Put(Branch::Clover, 0, {2, -3, 0});
  Step(2);
  BubbleBehavior* shooter = nullptr;
  Vec2 from, dir;
  ASSERT_TRUE(Choose(shooter, from, dir));
  ASSERT_TRUE(shooter == a || shooter == b) << "the clover has no twin";
  Vec3 t = (shooter == a ? b : a)->transform().position();
  Vec2 toTwin = (Vec2{t.x, t.y} - from).Normalized();
  EXPECT_GT(Vec2::Dot(dir, toTwin), std::cos(1.f * 3.14159265f / 180)) << "aimed true";
}

TEST_F(BotTest, AWallBetweenTwinsIsPlayedRoundNotInto) {
  struct Case {
    const char* shape;
    Vec3 a, b;
  } cases[] = {
      {"Splited", {-1.4f, 0.2f, 0}, {1.4f, 0.2f, 0}},
      {"CenterHole", {0, -1.6f, 0}, {0, 2.0f, 0}},
      {"HourGlass", {-2.4f, 3.4f, 0}, {-2.4f, -3.0f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    field->ChangeShape(FieldArt::Walls(c.shape));
    Step(1);
    Put(Branch::Bat, 0, c.a);
    Put(Branch::Bat, 0, c.b);
    Step(2);
    BubbleBehavior* shooter = nullptr;
    Vec2 from, dir;
    ASSERT_TRUE(Choose(shooter, from, dir));
    auto hit = engine::PhysicsWorld::Get().CircleCast(from, 0.38f, dir, 1.2f, 1u << PhysicsHelper::LAYER_WALL);
    EXPECT_FALSE(hit) << "shot straight into the wall";
    field->Clear();
    Step(2);
  }
}

}  // namespace
