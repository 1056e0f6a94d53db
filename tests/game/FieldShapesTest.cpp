// Every wall shape is a field a bubble can play on: its pieces are sound, the spawn points lie in
// the open, and the open space is one room: no part a bubble can never leave or reach.
#include <gtest/gtest.h>

#include <cmath>
#include <queue>

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/art/FieldArt.h"
#include "game/art/FieldShapes.h"
#include "game/playfield/PoissonDiscSampler.h"
#include "tests/support/TestKit.h"

namespace {

using engine::Vec2;
using game::FieldShapes;

// The z part of the cross product: positive when b points counter-clockwise from a, negative when
// clockwise, near zero when the two are parallel. For a = (1, 0) and b = (0, 1) it is 1.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Joins the engine fixture with a string parameter, so each test body below runs once per shape
// name, with GetParam() as that name.
class FieldShapesTest : public testkit::EngineTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(FieldShapesTest, PiecesAreConvexAndInsideTheBox) {
  game::FieldOutline o = FieldShapes::Outline(GetParam());
  for (const auto& piece : o.solids) {
    ASSERT_GE(piece.size(), 3u);
    ASSERT_LE(piece.size(), 8u);
    int sign = 0;
    for (size_t i = 0; i < piece.size(); ++i) {
      // The indices wrap so that the corners joining the end to the start are tested too: in a
      // triangle, i = 2 reads points 2, 0 and 1.
      Vec2 a = piece[i], b = piece[(i + 1) % piece.size()], c = piece[(i + 2) % piece.size()];
      EXPECT_GE(a.x, o.left - 1e-4f);
      EXPECT_LE(a.x, o.right + 1e-4f);
      EXPECT_GE(a.y, o.bottom - 1e-4f);
      EXPECT_LE(a.y, o.top + 1e-4f);
      float turn = Cross(b - a, c - b);
      // A turn this small has no usable sign, whether the points are collinear or two of them
      // coincide, so the test stops before the sign is taken.
      ASSERT_GT(std::abs(turn), 1e-5f) << "three points in a line";
      int s = turn > 0 ? 1 : -1;
      // The first turn fixes the winding and the later ones must agree with it. Clockwise and
      // counter-clockwise pieces both pass; a change of direction does not.
      if (sign == 0) sign = s;
      EXPECT_EQ(s, sign) << "piece is not convex at point " << i;
    }
  }
}

TEST_P(FieldShapesTest, TheOpenSpaceIsOneRoomHoldingEverySpawnPoint) {
  const std::string name = GetParam();
  // The overlap queries ask the physics world, not the outline, so the walls have to stand in it
  // and a step has to pass before the grid is read.
  game::FieldArt::Walls(name).Instantiate();
  Step(1);
  auto& world = engine::PhysicsWorld::Get();
  const float bubble = 0.4f, cell = 0.1f;
  game::FieldOutline o = FieldShapes::Outline(name);
  // The casts cut off fractions, so a strip thinner than one cell at the right or top edge can
  // fall outside the grid.
  const int cols = static_cast<int>((o.right - o.left) / cell), rows = static_cast<int>((o.top - o.bottom) / cell);
  auto centre = [&](int c, int r) { return Vec2{o.left + (c + 0.5f) * cell, o.bottom + (r + 0.5f) * cell}; };
  // A bubble's centre fits where a circle of its size touches nothing.
  std::vector<int> room(static_cast<size_t>(cols * rows), -1);
  auto free = [&](int c, int r) { return !world.OverlapCircleAny(centre(c, r), bubble); };
  int rooms = 0;
  std::vector<int> sizes;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // Flood fill: a free cell that has no room number yet starts a new room, and the queue
      // spreads that number to whatever is reachable from it.
      if (room[static_cast<size_t>(r * cols + c)] != -1 || !free(c, r)) continue;
      std::queue<std::pair<int, int>> open;
      open.push({c, r});
      room[static_cast<size_t>(r * cols + c)] = rooms;
      int size = 0;
      while (!open.empty()) {
        auto [x, y] = open.front();
        open.pop();
        ++size;
        // Straight neighbours alone count, so two spaces that touch just at a diagonal are two
        // rooms.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= cols || ny >= rows || room[static_cast<size_t>(ny * cols + nx)] != -1 || !free(nx, ny))
            continue;
          // Marked when queued, not when taken out; otherwise a cell with several neighbours in
          // the room would be queued and counted more than once.
          room[static_cast<size_t>(ny * cols + nx)] = rooms;
          open.push({nx, ny});
        }
      }
      sizes.push_back(size);
      ++rooms;
    }
  // This has to stop the test: with no free cell at all, sizes would be empty and sizes[0] below
  // would read past its end.
  ASSERT_EQ(rooms, 1) << name << ": a bubble in one part can never reach another";
  EXPECT_GT(sizes[0] * cell * cell, 12.f) << "room for a dense field";
  // The playfield's own spawn sampling: every accepted point is where a bubble sits freely.
  game::PoissonDiscSampler sampler(6, 8, 1);
  int accepted = 0;
  while (auto s = sampler.Next()) {
    // Moves the sampler's 6 by 8 area around the field's middle and up a little: the sample (3, 4)
    // becomes (0, 0.25).
    Vec2 p{s->x - 3, s->y - 4 + 0.25f};
    if (world.OverlapCircleAny(p, 0.3f)) continue;
    ++accepted;
    int c = static_cast<int>((p.x - o.left) / cell), r = static_cast<int>((p.y - o.bottom) / cell);
    // Spawn points are tested with radius 0.3 but the room was filled with 0.4, so a point's own
    // cell may be unmarked. A room cell within two cells, 0.2 along each axis, is near enough.
    bool near = false;
    for (int dy = -2; dy <= 2 && !near; ++dy)
      for (int dx = -2; dx <= 2 && !near; ++dx) {
        int x = c + dx, y = r + dy;
        near = x >= 0 && y >= 0 && x < cols && y < rows && room[static_cast<size_t>(y * cols + x)] == 0;
      }
    EXPECT_TRUE(near) << name << ": spawn point " << p.x << ", " << p.y << " is not in the open";
  }
  EXPECT_GE(accepted, 18) << name << ": enough spawn points for a dense level";
}

// The tightest spots of the field (wedges, corners, narrow lanes) are where a bubble could be held:
// one put there and flicked comes out in some direction, and never ends up inside a wall.
TEST_P(FieldShapesTest, ABubbleFlickedFromATightSpotComesOut) {
  const std::string name = GetParam();
  game::FieldArt::Walls(name).Instantiate();
  Step(1);
  auto& world = engine::PhysicsWorld::Get();
  game::FieldOutline o = FieldShapes::Outline(name);
  const float bubble = 0.4f, cell = 0.1f;
  // Free centres scored by how much wall lies within a bubble's width of them.
  struct Spot {
    Vec2 at;
    int walls;
  };
  std::vector<Spot> spots;
  for (float y = o.bottom + cell / 2; y < o.top; y += cell)
    for (float x = o.left + cell / 2; x < o.right; x += cell) {
      if (world.OverlapCircleAny({x, y}, bubble)) continue;
      int walls = 0;
      for (int k = 0; k < 16; ++k) {
        float a = k * 3.14159265f / 8;
        // Sixteen probes, 22.5 degrees apart, on a circle of 0.6 around the centre; the score runs
        // from 0 in the open to 16 when wall lies on every side.
        walls += world.OverlapPoint({x + std::cos(a) * 0.6f, y + std::sin(a) * 0.6f}) != nullptr;
      }
      spots.push_back({{x, y}, walls});
    }
  // Stable, so equal scores keep the order of the scan and the same spots are picked on each run.
  std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.walls > b.walls; });
  std::vector<Vec2> tight;
  for (const Spot& s : spots) {
    bool apart = true;
    // Taken from the most enclosed downwards, a spot is kept when it lies more than 1.2 from those
    // already kept. Without this the ten could all come from one corner.
    for (Vec2 t : tight) apart = apart && (t - s.at).Length() > 1.2f;
    if (apart) tight.push_back(s.at);
    if (tight.size() == 10) break;
  }
  ASSERT_FALSE(tight.empty());
  for (Vec2 start : tight) {
    bool out = false;
    // Tries eight directions, 45 degrees apart, with a new bubble each time, and stops at the
    // first that gets it out.
    for (int k = 0; k < 8 && !out; ++k) {
      auto* b = engine::GameObject::Create("Bubble");
      b->transform().SetLocalPosition({start.x, start.y, 0});
      b->transform().SetLocalScale({0.8f, 0.8f, 1});
      auto* body = b->Add<engine::Body>();
      body->SetGravityScale(0);
      body->SetFreezeRotation(true);
      body->SetLinearDamping(1.2f);
      auto* circle = b->Add<engine::CircleCollider>();
      // Radius 0.5 under the scale 0.8 gives 0.4, the size the free spots were searched with.
      circle->SetRadius(0.5f);
      circle->SetMaterial({0.1f, 0.55f});
      Step(1);
      float a = k * 3.14159265f / 4;
      body->SetVelocity({std::cos(a) * 6, std::sin(a) * 6});
      Step(100);
      Vec2 end = body->position();
      // The bubble's own collider covers this point as well, so finding it is as good as finding
      // nothing.
      engine::Collider* inside = world.OverlapPoint(end);
      EXPECT_TRUE(inside == nullptr || inside == circle)
          << name << ": a bubble from " << start.x << ", " << start.y << " went into a wall";
      EXPECT_TRUE(end.x > o.left && end.x < o.right && end.y > o.bottom && end.y < o.top) << name << ": left the box";
      out = (end - start).Length() > 1.5f;
      // Destruction is finished by the step that follows, so the next bubble does not start on top
      // of this one.
      engine::Destroy(b);
      Step(1);
    }
    EXPECT_TRUE(out) << name << ": a bubble at " << start.x << ", " << start.y << " cannot be flicked out";
  }
}

// The generator turns each shape name into the test's suffix. GoogleTest accepts letters, digits
// and underscores there and needs the names to be unique.
INSTANTIATE_TEST_SUITE_P(Shapes, FieldShapesTest, ::testing::ValuesIn(FieldShapes::Names()),
                         [](const auto& info) { return info.param; });

}  // namespace
