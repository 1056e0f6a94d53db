/*
 * Plays the level map through pointer events, the wheel and direct calls, and checks where its
 * chunks and level buttons end up. The fixture feeds the map a plain path of ten-level chunks and
 * three sources that read its own `reached`, `amount` and `infinite`, so a test sets those first
 * and then calls Open. Positions are compared as fractions of the screen height, and time moves
 * only as frames are stepped, 0.02 s each. Level ids count from 0, while the numbers on the
 * buttons count from 1.
 */
#include <string>
#include <vector>

#include "core/tween/Tween.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "tests/support/TestKit.h"
#include "ui/UIController.h"
#include "ui/map/MapBehavior.h"
#include "ui/map/MapChunkBuilder.h"
#include "ui/map/MapLinker.h"

using namespace ui;
using engine::GameObject;
using engine::PointerEvent;
using engine::Vec2;

namespace {

constexpr int kScreenW = 540, kScreenH = 960;
// Half the view's height, so 960 pixels cover 10 units, or 96 pixels a unit.
constexpr float kOrtho = 5;  // H = 10 world units

// Three plain looks of ten buttons each, evenly up the chunk; each chunk is named for its look.
MapData PlainMap() {
  MapData d;
  for (int look = 0; look < 3; ++look)
    d.chunks.emplace_back(MapChunkStyle{look}, [](const MapChunkStyle& s, GameObject* parent) {
      MapChunkLayout l;
      l.size = {9, 20};
      // Buttons stand at -9, -7 and so on up to 9 in a chunk 20 high. The margin of 1 at either
      // end keeps the spacing at 2 across the border of two chunks.
      for (int i = 0; i < 10; ++i) l.levels.push_back({0, -9.f + 2.f * i});
      l.bottom.sprite = engine::Sprite::Whole(engine::Texture::White(), 1);
      GameObject* chunk = BuildMapChunk(l, parent);
      // The name carries the look, so a test can tell which of the three builders made a chunk.
      chunk->SetName("look " + std::to_string(s.index));
      return chunk;
    });
  return d;
}

class PopupPage : public UIPopupPage {
 public:
  void Init() override {}
  // Reports itself open within the call, and closed likewise below, so the map tests need no
  // frames for page animations.
  void PlayShowAnimation() override { UIController::OnPageOpened(this); }
  void PlayHideAnimation() override { UIController::OnPageClosed(this); }
};

class MapTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    core::Tween::Create(50, 5, 5);
    // Replaces the 1080 by 1920 set by the base class, and comes before the camera and the map are
    // made.
    engine::Screen::SetSize(kScreenW, kScreenH);
    auto* cam = GameObject::Create("Camera")->Add<engine::Camera>();
    cam->orthographicSize = kOrtho;
    cam->transform().SetLocalPosition({0, 0, -10});
    // The sources capture the fixture and read its members when called, so a test can change them
    // between two maps.
    MapLinker::maxLevelReachedSource = [this] { return reached; };
    MapLinker::amountOfLevelsSource = [this] { return amount; };
    MapLinker::infiniteLevelsSource = [this] { return infinite; };
    data = PlainMap();
    clicks = MapLevelAbstractBehavior::OnLevelClicked().Subscribe([this](int id) { clicked.push_back(id); });
  }
  MapBehavior* Open() {
    auto* o = GameObject::Create("Map");
    // Kept inactive until `data` is set, so the component never becomes active without its map
    // data.
    o->SetActive(false);
    map = o->Add<MapBehavior>();
    map->data = &data;
    o->SetActive(true);
    map->Show();
    return map;
  }
  // Pointer heights are fractions of the screen from its bottom edge.
  static Vec2 At(float height) { return {kScreenW / 2.f, height * kScreenH}; }
  // Each event is followed by one frame, so a run of moves reaches the map one per frame.
  void Pointer(PointerEvent::Type t, Vec2 at) {
    engine::Input::Push({t, at, 0});
    Step(1);
  }
  // Presses at `from`, moves in `steps` equal frames to `to` and holds there.
  void Drag(float from, float to, int steps = 10) {
    Pointer(PointerEvent::Type::Down, At(from));
    // Counting from 1 makes the last move land exactly on `to`: from 0.2 to 0.4 in 4 steps gives
    // 0.25, 0.3, 0.35 and 0.4. The pointer stays down, so a caller that wants a release sends the
    // Up itself.
    for (int i = 1; i <= steps; ++i) Pointer(PointerEvent::Type::Move, At(from + (to - from) * i / steps));
  }
  // Hides both Tap overloads of the base class; this one takes screen pixels and sends its events
  // through Pointer.
  void Tap(Vec2 at) {
    Pointer(PointerEvent::Type::Down, at);
    Pointer(PointerEvent::Type::Up, at);
  }
  // A level button's centre in screen pixels.
  static Vec2 ScreenOf(const MapLevelBehavior* level) {
    engine::Vec3 s = engine::Camera::main()->WorldToScreen(level->transform().position());
    return {s.x, s.y};
  }
  // A chunk that starts at 20 with ten levels holds ids 20 to 29. The result is null when the
  // level's chunk is not loaded, and hidden buttons past the last level still count as part of
  // their chunk.
  const MapChunkBehavior* ChunkOfLevel(int id) const {
    for (const MapChunkBehavior* c : map->LoadedChunks())
      if (id >= c->StartLevelCount() && id < c->StartLevelCount() + c->LevelsCount()) return c;
    return nullptr;
  }
  void TearDown() override {
    // The handler captures this fixture, so it is removed before the fixture goes away.
    MapLevelAbstractBehavior::OnLevelClicked().Unsubscribe(clicks);
    EngineTest::TearDown();
  }

  int reached = 0, amount = 60;
  bool infinite = false;
  MapData data;
  MapBehavior* map = nullptr;
  std::vector<int> clicked;
  int clicks = 0;
};

TEST_F(MapTest, OpensOnTheChunkOfTheHighestLevelReached) {
  struct Case {
    int reached, chunk, look, start;
  };
  // Ten levels a chunk and three looks in turn: level 35 is in chunk 3, which starts at 30 and
  // wraps round to look 0.
  for (Case c : {Case{0, 0, 0, 0}, Case{25, 2, 2, 20}, Case{35, 3, 0, 30}}) {
    reached = c.reached;
    Open();
    const MapChunkBehavior* chunk = ChunkOfLevel(c.reached);
    ASSERT_NE(chunk, nullptr) << "highest " << c.reached;
    EXPECT_EQ(chunk->ChunkId(), c.chunk) << "highest " << c.reached;
    EXPECT_EQ(chunk->gameObject().name(), "look " + std::to_string(c.look)) << "highest " << c.reached;
    EXPECT_EQ(chunk->StartLevelCount(), c.start);
    EXPECT_EQ(chunk->levels.front()->levelNumber->text, std::to_string(c.start + 1)) << "shown numbers count from 1";
    for (const MapChunkBehavior* loaded : map->LoadedChunks()) {
      // Position is the chunk's lower edge as a fraction of the screen height. Its bottom may lie
      // at most 0.05 above the screen and its top at most 0.05 below it.
      EXPECT_LT(loaded->Position(), 1.05f) << "only chunks near the screen exist";
      EXPECT_GT(loaded->Position() + loaded->AdjustedHeight(), -0.05f);
    }
    if (c.reached > 0) {
      // The highest level stands where the map opens it, unless the start of the map holds it lower.
      const MapLevelBehavior* level = map->FindLevel(c.reached);
      EXPECT_NEAR(ScreenOf(level).y / kScreenH, data.currentLevelVerticalOffset, 1e-3f);
    }
    // The old map is destroyed at once, so the next round's map is the only one.
    engine::DestroyNow(&map->gameObject());
  }
}

TEST_F(MapTest, ANewPlayerSeesTheStartOfThePathWithTheFirstLevelCurrent) {
  Open();
  const MapChunkBehavior* first = map->LowestLoadedChunk();
  ASSERT_EQ(first->ChunkId(), 0);
  EXPECT_TRUE(first->bottom->activeSelf()) << "the start decoration belongs under chunk 0";
  // The start may lie lower than the limit but not higher, hence an upper bound and not an
  // equality.
  EXPECT_LE(first->Position(), data.firstChunkMaxLevelVerticalOffset + 1e-5f);
  EXPECT_EQ(first->levels[0]->state(), MapLevelBehavior::State::Current);
  for (size_t i = 1; i < first->levels.size(); ++i) EXPECT_EQ(first->levels[i]->state(), MapLevelBehavior::State::Closed);
  for (const MapChunkBehavior* c : map->LoadedChunks())
    if (c->ChunkId() > 0) {
      EXPECT_FALSE(c->bottom->activeSelf());
    }
}

TEST_F(MapTest, PastTheStartTheMapGivesATenthOfAScreenAndSpringsBack) {
  Open();
  const float f = data.firstChunkMaxLevelVerticalOffset;
  // The finger travels 0.6 of the screen, far more than the 0.1 the map may give.
  Drag(0.3f, 0.9f, 20);
  const MapChunkBehavior* first = map->LowestLoadedChunk();
  EXPECT_GT(first->Position(), f + 0.01f) << "it gives a little";
  EXPECT_LE(first->Position(), f + 0.1f + 1e-5f) << "but no more than a tenth";
  // Released at the height of the last move, so there is no flick and only the spring moves the
  // map.
  Pointer(PointerEvent::Type::Up, At(0.9f));
  EXPECT_TRUE(map->IsMoving()) << "springing back";
  // Here the 0.3 s spring is still short of its end; the 3 frames further down bring the total to
  // 0.32 s, past it.
  Step(13);  // 0.26 s
  EXPECT_GT(map->LowestLoadedChunk()->Position(), f + 1e-4f) << "the spring takes 0.3 s";
  Step(3);
  EXPECT_NEAR(map->LowestLoadedChunk()->Position(), f, 1e-4f);
  EXPECT_FALSE(map->IsMoving());
}

TEST_F(MapTest, PastTheLastLevelTheFirstHiddenButtonIsHeldAtItsMark) {
  // Ids run from 0 to 23, so id 24 is the first hidden button, and it is number 4 in the chunk
  // that starts at 20.
  amount = 24;
  reached = 23;
  Open();
  const float l = data.lastLevelVerticalOffset;
  Step(20);  // the opening spring, when the end is already in view
  auto endMark = [&] {
    for (const MapChunkBehavior* c : map->LoadedChunks())
      if (c->HasDisabledLevels()) return c->FirstDisabledLevelPostion();
    // Far above the screen, so the lower-bound checks hold while the end is not loaded, but the
    // check that the mark was passed fails.
    return 99.f;
  };
  const MapChunkBehavior* end = ChunkOfLevel(24);
  ASSERT_NE(end, nullptr);
  EXPECT_FALSE(end->levels[4]->gameObject().activeSelf()) << "level 25 does not exist";
  EXPECT_TRUE(end->levels[3]->gameObject().activeSelf());
  EXPECT_GE(endMark(), l - 1e-4f);
  // The drag covers 0.7 of the screen, enough to bring the end into view and pull it past its
  // mark.
  Drag(0.8f, 0.1f, 20);  // pulling the later levels down into view
  EXPECT_LT(endMark(), l);
  EXPECT_GE(endMark(), l - 0.1f - 1e-5f) << "at most a tenth of a screen past the end";
  Pointer(PointerEvent::Type::Up, At(0.1f));
  Step(16);
  EXPECT_NEAR(endMark(), l, 1e-4f) << "springs back to the end";
}

TEST_F(MapTest, WithEveryLevelDoneTheMapOpensOnTheLastOneWithTheEndInView) {
  amount = 24;
  // With 24 levels, a highest of 24 or 30 matches no existing button, so the map has to fall back
  // to level 23. That level counts as Opened, not Current, since the highest is already beyond it.
  for (int done : {24, 30}) {  // a level past the last can be played, so the highest can pass it
    reached = done;
    Open();
    Step(20);
    const MapLevelBehavior* last = map->FindLevel(23);
    ASSERT_NE(last, nullptr) << "highest " << done;
    EXPECT_EQ(last->state(), MapLevelBehavior::State::Opened);
    const MapChunkBehavior* end = ChunkOfLevel(24);
    ASSERT_NE(end, nullptr);
    EXPECT_NEAR(end->FirstDisabledLevelPostion(), data.lastLevelVerticalOffset, 1e-4f) << "sprung to the end";
    engine::DestroyNow(&map->gameObject());
  }
}

TEST_F(MapTest, AFlickGlidesForAsLongAsItsLastMoveWasFast) {
  infinite = true;
  reached = 25;
  struct Case {
    float lastMove;  // up the screen is back towards the start, down is on up the path
    float glide;     // seconds; 0: none
  };
  // The glide lasts 10 s per screen height of the last move, held to 1 s: 0.05 gives 0.5 s, 0.1
  // gives 1 s, and 0.3 also gives 1 s instead of 3. The two tiny moves give none.
  for (Case c : {Case{0.05f, 0.5f}, Case{0.1f, 1.f}, Case{-0.3f, 1.f}, Case{0.001f, 0.f}, Case{-0.0008f, 0.f}}) {
    Open();
    Drag(0.2f, 0.4f, 4);
    Pointer(PointerEvent::Type::Up, At(0.4f + c.lastMove));
    if (c.glide == 0) {
      EXPECT_FALSE(map->IsMoving()) << "a release that stayed put does not glide";
    } else {
      // The lowest chunk can change during the glide, so its start level is added to tell equal
      // positions in different chunks apart.
      float before = map->LowestLoadedChunk()->Position() + map->LowestLoadedChunk()->StartLevelCount();
      // Looks 3 frames before the expected end and again 2 frames after it. For 0.5 s, which is 25
      // frames, that is at frames 22 and 27.
      Step(static_cast<int>(c.glide / 0.02f) - 3);
      EXPECT_TRUE(map->IsMoving()) << "move " << c.lastMove;
      Step(5);
      EXPECT_FALSE(map->IsMoving()) << "move " << c.lastMove;
      EXPECT_NE(map->LowestLoadedChunk()->Position() + map->LowestLoadedChunk()->StartLevelCount(), before);
    }
    engine::DestroyNow(&map->gameObject());
  }
}

TEST_F(MapTest, TheMapFollowsTheFingerOneToOne) {
  infinite = true;
  reached = 25;
  Open();
  const MapLevelBehavior* level = map->FindLevel(25);
  float was = ScreenOf(level).y / kScreenH;
  Drag(0.5f, 0.3f, 8);
  // The level is looked up again after the drag instead of trusting the earlier pointer, as chunks
  // come and go while the map moves.
  EXPECT_NEAR(ScreenOf(map->FindLevel(25)).y / kScreenH, was - 0.2f, 1e-3f);
}

TEST_F(MapTest, APopupCancelsTheDragAndClosingItGivesInputBack) {
  auto* canvas = GameObject::Create("Canvas");
  canvas->Add<engine::Canvas>();
  auto* controllerObj = GameObject::Create("UI Controller", canvas);
  // The pop-up lies under the controller's object, where InitPages looks for pages, and exists
  // before that call.
  auto* page = GameObject::Create("Popup", controllerObj);
  page->Add<engine::Canvas>();
  page->Add<PopupPage>();
  auto* c = controllerObj->Add<UIController>();
  c->Init();
  c->InitPages();
  infinite = true;
  reached = 25;
  Open();
  // The drag ends with the pointer still down, so the pop-up opens in the middle of it.
  Drag(0.5f, 0.4f, 5);
  ASSERT_TRUE(map->IsDragging());
  UIController::ShowPage<PopupPage>();
  EXPECT_FALSE(map->IsDragging());
  float held = map->LowestLoadedChunk()->Position();
  const MapChunkBehavior* lowest = map->LowestLoadedChunk();
  Pointer(PointerEvent::Type::Move, At(0.1f));
  Pointer(PointerEvent::Type::Up, At(0.1f));
  // A whole new press under the pop-up must be ignored too, not just the rest of the old drag.
  Drag(0.5f, 0.2f, 5);
  EXPECT_EQ(map->LowestLoadedChunk(), lowest);
  EXPECT_EQ(map->LowestLoadedChunk()->Position(), held) << "the map ignores the pointer under a pop-up";
  EXPECT_FALSE(map->IsMoving()) << "no glide either";
  // Lifts the pointer before the pop-up closes, so the next drag begins with a press of its own.
  Pointer(PointerEvent::Type::Up, At(0.2f));
  UIController::HidePage<PopupPage>();
  ASSERT_NE(map->FindLevel(25), nullptr);
  float was = ScreenOf(map->FindLevel(25)).y;
  Drag(0.5f, 0.45f, 5);
  EXPECT_TRUE(map->IsDragging());
  // The finger moved 0.05 of 960 pixels, so the level must be 48 pixels lower, give or take one.
  EXPECT_NEAR(ScreenOf(map->FindLevel(25)).y, was - 0.05f * kScreenH, 1.f);

  // A glide stops where it is when a pop-up opens.
  Pointer(PointerEvent::Type::Up, At(0.35f));
  // The release came 0.1 of a screen below the last move, a flick good for a glide of 1 s.
  ASSERT_TRUE(map->IsMoving());
  UIController::ShowPage<PopupPage>();
  EXPECT_FALSE(map->IsMoving());
  held = map->LowestLoadedChunk()->Position();
  // These 0.6 s fall within the glide's 1 s, so a glide that was still running would show as a
  // changed position.
  Step(30);
  EXPECT_EQ(map->LowestLoadedChunk()->Position(), held);
  UIController::HidePage<PopupPage>();

  // A spring cut short by a pop-up finishes once it closes: the map never rests past an end.
  map->ShowFirstLevel();
  Drag(0.3f, 0.9f, 10);
  Pointer(PointerEvent::Type::Up, At(0.9f));
  // Only a few frames into the 0.3 s spring, so the map is still past its start when the pop-up
  // cuts in.
  Step(3);
  UIController::ShowPage<PopupPage>();
  EXPECT_GT(map->LowestLoadedChunk()->Position(), data.firstChunkMaxLevelVerticalOffset + 0.01f);
  Step(30);
  UIController::HidePage<PopupPage>();
  // 0.4 s is enough for a full spring, even if it starts over.
  Step(20);
  EXPECT_NEAR(map->LowestLoadedChunk()->Position(), data.firstChunkMaxLevelVerticalOffset, 1e-4f);
}

TEST_F(MapTest, OnlyOpenedAndCurrentLevelsAnswerATap) {
  reached = 3;
  Open();
  Step(20);
  MapLevelBehavior* locked = map->FindLevel(5);
  // The shake moves the button sideways, so its x at rest is kept to compare with during and after
  // it.
  float restX = locked->transform().localPosition().x;
  Tap(ScreenOf(locked));
  EXPECT_TRUE(clicked.empty()) << "a closed level does not open";
  EXPECT_EQ(locked->state(), MapLevelBehavior::State::Closed);
  Step(3);
  EXPECT_NE(locked->transform().localPosition().x, restX) << "it shakes its refusal";
  Step(30);
  EXPECT_FLOAT_EQ(locked->transform().localPosition().x, restX) << "and comes back to its place";
  Tap(ScreenOf(map->FindLevel(1)));
  Tap(ScreenOf(map->FindLevel(3)));
  EXPECT_EQ(clicked, (std::vector<int>{1, 3}));
  EXPECT_EQ(map->FindLevel(1)->state(), MapLevelBehavior::State::Opened);
  EXPECT_EQ(map->FindLevel(3)->state(), MapLevelBehavior::State::Current);
  // A press that travels is a drag, not a tap.
  Vec2 at = ScreenOf(map->FindLevel(2));
  Pointer(PointerEvent::Type::Down, at);
  // Moves 57.6 pixels away, then the release lands on the button again. The travel alone must rule
  // out the click, so the count stays at 2.
  Pointer(PointerEvent::Type::Move, {at.x, at.y + 0.06f * kScreenH});
  Pointer(PointerEvent::Type::Up, at);
  EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(MapTest, WheelAndKeysScrollWithinTheEnds) {
  reached = 25;
  infinite = true;
  Open();
  float was = ScreenOf(map->FindLevel(25)).y;
  engine::Input::PushWheel(1);  // away from the user: on up the path
  Step(20);
  float now = ScreenOf(map->FindLevel(25)).y;
  EXPECT_LT(now, was) << "the path moves down to bring later levels in";
  map->ScrollBy(0.3f);
  Step(20);
  // A positive scroll moves the path up the screen, back towards the start: 0.3 of 960 is 288
  // pixels.
  EXPECT_NEAR(ScreenOf(map->FindLevel(25)).y, now + 0.3f * kScreenH, 1.f);
  map->ShowFirstLevel();
  Step(20);
  EXPECT_EQ(map->LowestLoadedChunk()->ChunkId(), 0);
  EXPECT_NEAR(map->LowestLoadedChunk()->Position(), data.firstChunkMaxLevelVerticalOffset, 1e-4f);
  map->ScrollBy(1.f);  // past the start: held and sprung back
  // 0.8 s leaves time for both the scroll and the spring that follows it.
  Step(40);
  EXPECT_NEAR(map->LowestLoadedChunk()->Position(), data.firstChunkMaxLevelVerticalOffset, 1e-4f);
  map->ShowCurrentLevel();
  Step(20);
  EXPECT_NEAR(ScreenOf(map->FindLevel(25)).y / kScreenH, data.currentLevelVerticalOffset, 1e-3f);
}

TEST_F(MapTest, HidingReleasesTheChunksOneAtATime) {
  reached = 25;
  Open();
  // The map's first child is the parent of the chunks, so its child count shows how many still
  // exist after the map has let go of them.
  GameObject* root = map->gameObject().GetChild(0);
  size_t loaded = map->LoadedChunks().size();
  ASSERT_GE(loaded, 2u);
  map->Hide();
  EXPECT_TRUE(map->LoadedChunks().empty());
  EXPECT_EQ(root->childCount(), loaded) << "nothing destroyed in the hiding frame";
  // Chunks go one every 0.5 s, so just after the first interval exactly one is gone.
  Step(26);  // 0.52 s
  EXPECT_EQ(root->childCount(), loaded - 1);
  // 25 frames make one interval, so this allows one for each chunk that was loaded, one more than
  // are left.
  Step(25 * static_cast<int>(loaded));
  EXPECT_EQ(root->childCount(), 0u);
  map->Show();
  EXPECT_FALSE(map->LoadedChunks().empty()) << "shown again after a level";
}

}  // namespace
