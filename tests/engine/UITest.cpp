/*
 * Drives the canvas UI from anchors to pixels. The fixtures start from one root canvas on a 1080 x
 * 1920 screen, and the tests hang panels, buttons and texts below it. Rectangles are read straight
 * from UIRect, layouts after an explicit ApplyLayouts, and clicks come from pushing pointer events
 * and stepping the engine. The drawing fixture adds a small output and a camera to check pixels
 * and text extents. Screen coordinates run upward from the bottom left, so the middle is (540,
 * 960).
 */
#include <SDL.h>
#include <SDL_image.h>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/support/TestKit.h"

using namespace engine;

namespace {

// At 1080 x 1920 the scaler's factor is 1, so a canvas unit is a pixel and the tests can write
// widget positions and taps in the same numbers.
class UITest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(1080, 1920);
    root = GameObject::Create("Canvas");
    root->Add<Canvas>();
    root->Add<CanvasFit>();
    root->Add<HitReceiver>();
  }
  // The size is added to the span between the anchors: with both at one point it is the panel's
  // whole size, while anchors {0, 0} and {1, 1} with size {0, 0} fill the parent. The Image gives
  // the panel something to draw and to hit.
  static GameObject* Panel(const std::string& name, GameObject* parent, Vec2 amin, Vec2 amax, Vec2 size, Vec2 pos = {}) {
    auto* o = GameObject::Create(name, parent);
    auto* rt = UIRect::Of(o);
    rt->anchorMin = amin;
    rt->anchorMax = amax;
    rt->sizeOffset = size;
    rt->anchoredPosition = pos;
    o->Add<Image>();
    return o;
  }
  Button* ButtonAt(const std::string& name, GameObject* parent, Vec2 pos, int* clicks) {
    auto* o = Panel(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, pos);
    auto* b = o->Add<Button>();
    b->AddListener([clicks] { ++*clicks; });
    return b;
  }
  // Press and release go in separate steps, so the press has found its target before the release
  // arrives.
  void Tap(Vec2 at, Vec2 releaseAt) {
    Input::Push({PointerEvent::Type::Down, at, 0});
    Step(1);
    Input::Push({PointerEvent::Type::Up, releaseAt, 0});
    Step(1);
  }
  void Tap(Vec2 at) { Tap(at, at); }
  GameObject* root = nullptr;
};

TEST_F(UITest, AnchorsPivotAndSizeGiveTheirScreenRectangles) {
  // Parent: 600 x 400 centred on the 1080 x 1920 screen, so it spans (240, 760) .. (840, 1160).
  auto* parent = Panel("parent", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 400});
  struct Case {
    Vec2 amin, amax, pivot, size, pos;
    Rect screen;
  };
  // The pivot is the point of the child that sits at anchor plus position. Row 3, counted from 0
  // as in the failure messages: the parent's top left (240, 1160) moves to (250, 1150), and the
  // top-left pivot puts the lower edge at 1150 - 50 = 1100. Row 6: the anchors span half of 600,
  // so 300 units centred on 540 + 30 start at 420.
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {490, 935, 100, 50}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {240, 760, 600, 400}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {250, 780, 580, 360}},
      {{0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -10}, {250, 1100, 100, 50}},
      {{1, 0}, {1, 0}, {1, 0}, {100, 50}, {0, 0}, {740, 760, 100, 50}},
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 20}, {240, 780, 600, 80}},
      {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {30, 0}, {420, 910, 300, 100}},
  };
  for (const Case& c : cases) {
    auto* o = GameObject::Create("child", parent);
    auto* rt = UIRect::Of(o);
    rt->anchorMin = c.amin;
    rt->anchorMax = c.amax;
    rt->pivot = c.pivot;
    rt->sizeOffset = c.size;
    rt->anchoredPosition = c.pos;
    Rect r = rt->ScreenBounds();
    EXPECT_NEAR(r.x, c.screen.x, 1e-3) << &c - cases;
    EXPECT_NEAR(r.y, c.screen.y, 1e-3) << &c - cases;
    EXPECT_NEAR(r.w, c.screen.w, 1e-3) << &c - cases;
    EXPECT_NEAR(r.h, c.screen.h, 1e-3) << &c - cases;
  }
  // Offsets move the edges, keeping the other edge where it was.
  auto* rt = UIRect::Of(GameObject::Create("edges", parent));
  // The order is left, bottom, right, top: x is 240 + 10, y is 760 + 20, the width 600 - 10 - 30
  // and the height 400 - 20 - 40.
  rt->Stretch(10, 20, 30, 40);
  EXPECT_EQ(rt->ScreenBounds(), (Rect{250, 780, 560, 340}));
  // Scale (a page's pop animation) works around the pivot.
  parent->transform().SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(UIRect::Of(parent)->ScreenBounds(), (Rect{390, 860, 300, 200}));
}

TEST_F(UITest, ScalerMatchesWidthOrHeightAgainstTheReference) {
  auto* scaler = root->Get<CanvasFit>();
  struct Case {
    float w, h, match, factor;
  };
  // Match 0 takes the ratio of the widths and match 1 that of the heights: 1536 x 2048 gives about
  // 1.42 by width but 1.07 by height.
  for (Case c : {Case{540, 960, 0, 0.5f}, Case{1080, 1920, 0, 1}, Case{1536, 2048, 1, 2048 / 1920.f},
                 Case{1536, 2048, 0, 1536 / 1080.f}, Case{1080, 2340, 0, 1}}) {
    scaler->matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler->ScaleFactorFor(c.w, c.h), c.factor, 1e-5) << c.w << "x" << c.h;
  }
  scaler->matchWidthOrHeight = 0;
  Screen::SetSize(540, 960);
  auto* full = Panel("full", root, {0, 0}, {1, 1}, {0, 0});
  EXPECT_EQ(UIRect::Of(full)->ScreenBounds(), (Rect{0, 0, 540, 960}));
  EXPECT_EQ(UIRect::Of(full)->rect().size(), (Vec2{1080, 1920})) << "canvas units stay the reference";
}

TEST_F(UITest, HitsGoToTheTopmostTargetAndNeverThroughABlocker) {
  int under = 0, over = 0;
  ButtonAt("under", root, {0, 0}, &under);
  Step(1);
  Tap({540, 960});
  EXPECT_EQ(under, 1);

  // A full-screen dimmer on a canvas above catches the tap: nothing reaches the button.
  auto* popup = Panel("popup", root, {0, 0}, {1, 1}, {0, 0});
  auto* pc = popup->Add<Canvas>();
  pc->overrideSorting = true;
  pc->sortingOrder = 10;
  popup->Add<HitReceiver>();
  ButtonAt("over", popup, {0, 300}, &over);
  // Later siblings of the root draw over the popup but sort below it.
  Panel("sibling", root, {0, 0}, {1, 1}, {0, 0})->Get<Image>()->color = Color::Clear();
  Step(1);
  Tap({540, 960});
  EXPECT_EQ(under, 1);
  Tap({540, 1260});
  EXPECT_EQ(over, 1) << "the pop-up's own button is on top";

  // A group that lets hits pass makes the pop-up transparent to the pointer.
  auto* g = popup->Add<WidgetGroup>();
  g->takesHits = false;
  Step(1);
  // With the popup passed over, the hit falls to root's own widgets, where sibling comes after
  // under and so lies on top; its clear colour does not let the hit through.
  EXPECT_EQ(WidgetInput::HitTest({540, 960})->name(), "sibling");
}

TEST_F(UITest, DisabledCanvasInactiveObjectAndNonInteractableButtonReceiveNothing) {
  int clicks = 0;
  auto* holder = Panel("holder", root, {0, 0}, {1, 1}, {0, 0});
  holder->Get<Image>()->hitTarget = false;
  auto* canvas = holder->Add<Canvas>();
  // root has a receiver of its own, so the last row shows that widgets on a nested canvas depend
  // on that canvas's receiver.
  auto* rc = holder->Add<HitReceiver>();
  Button* b = ButtonAt("button", holder, {0, 0}, &clicks);
  struct Case {
    const char* what;
    std::function<void()> off, on;
  };
  const Case cases[] = {
      {"disabled canvas", [&] { canvas->SetEnabled(false); }, [&] { canvas->SetEnabled(true); }},
      {"inactive object", [&] { b->gameObject().SetActive(false); }, [&] { b->gameObject().SetActive(true); }},
      {"not interactable", [&] { b->interactable = false; }, [&] { b->interactable = true; }},
      {"group not interactable", [&] { holder->Add<WidgetGroup>()->interactable = false; },
       [&] { Destroy(holder->Get<WidgetGroup>()); }},
      {"hit receiver off", [&] { rc->SetEnabled(false); }, [&] { rc->SetEnabled(true); }},
  };
  // Each row must leave the button working for the next. A count of exactly 1 after the restore
  // also shows that the refused tap was dropped, not kept for later.
  for (const Case& c : cases) {
    c.off();
    Step(1);
    Tap({540, 960});
    EXPECT_EQ(clicks, 0) << c.what;
    c.on();
    Step(1);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1) << c.what << " restored";
    clicks = 0;
  }
}

TEST_F(UITest, ClickNeedsPressAndReleaseOnTheSameTargetAndTouchesAreToldApart) {
  int clicks = 0;
  ButtonAt("b", root, {0, 0}, &clicks);
  Step(1);
  Input::Push({PointerEvent::Type::Down, {540, 960}, 0});
  Step(1);
  EXPECT_TRUE(WidgetInput::PressTakenByUI());
  EXPECT_TRUE(WidgetInput::IsPointerOverUI());
  Input::Push({PointerEvent::Type::Up, {100, 100}, 0});
  Step(1);
  EXPECT_EQ(clicks, 0) << "released elsewhere";

  // No widget lies at (100, 100), and the root itself has no Image, so the UI must leave this
  // press alone.
  Input::Push({PointerEvent::Type::Down, {100, 100}, 0});
  Step(1);
  EXPECT_FALSE(WidgetInput::PressTakenByUI()) << "a touch on the field";
  EXPECT_FALSE(WidgetInput::IsPointerOverUI());
  Input::Push({PointerEvent::Type::Up, {100, 100}, 0});
  Step(1);

  auto* trig = GameObject::Create("t", root);
  UIRect::Of(trig)->sizeOffset = {50, 50};
  trig->Add<Image>();
  int downs = 0, ups = 0;
  auto* et = trig->Add<PointerCallbacks>();
  et->Add(PointerEventKind::PointerDown, [&](const WidgetEvent&) { ++downs; });
  et->Add(PointerEventKind::PointerUp, [&](const WidgetEvent&) { ++ups; });
  Step(1);
  Tap({540, 960}, {0, 0});
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1) << "the up goes to what took the down, wherever it ends";
  EXPECT_EQ(clicks, 0) << "the trigger on top took the press";
}

TEST_F(UITest, LayoutsPlaceTheirChildren) {
  auto* list = Panel("list", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 600});
  auto* v = list->Add<VerticalLayout>();
  v->padding = {10, 10, 20, 0};
  v->spacing = 5;
  std::vector<GameObject*> rows;
  for (float h : {50.f, 80.f, 30.f}) {
    auto* r = Panel("row", list, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
    r->Add<LayoutHints>()->preferredHeight = h;
    rows.push_back(r);
  }
  rows[1]->SetActive(false);  // inactive children take no room
  UISystem::Get().ApplyLayouts();
  // The list spans y 660 .. 1260 and x 340 .. 740.
  EXPECT_EQ(UIRect::Of(rows[0])->ScreenBounds(), (Rect{350, 1190, 380, 50}));
  // Down from the top edge 1260, padding 20 and the 50 row reach 1190, then spacing 5 and the 30
  // row reach 1155. The hidden row adds neither its height nor a second gap.
  EXPECT_EQ(UIRect::Of(rows[2])->ScreenBounds(), (Rect{350, 1155, 380, 30}));
  EXPECT_FLOAT_EQ(v->preferredHeight(), 20 + 50 + 5 + 30);

  auto* grid = Panel("grid", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {330, 400});
  auto* g = grid->Add<GridLayout>();
  g->cellSize = {100, 60};
  g->spacing = {10, 20};
  g->childAlignment = BoxAlign::UpperLeft;
  std::vector<GameObject*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Panel("cell", grid, {}, {}, {1, 1}));
  UISystem::Get().ApplyLayouts();
  // Three cells and two gaps take 320 of the 330; a fourth would need 430.
  EXPECT_EQ(g->Columns(330), 3);
  // The grid spans x 375 .. 705, y 760 .. 1160.
  EXPECT_EQ(UIRect::Of(cells[0])->ScreenBounds(), (Rect{375, 1100, 100, 60}));
  EXPECT_EQ(UIRect::Of(cells[2])->ScreenBounds(), (Rect{595, 1100, 100, 60}));
  // Cell 4 is second in the second row: x is 375 + 100 + 10 and y is 1160 - 60 - 20 - 60.
  EXPECT_EQ(UIRect::Of(cells[4])->ScreenBounds(), (Rect{485, 1020, 100, 60}));
}

// The output keeps the reference's shape, so both axes shrink alike and the middle of the screen
// becomes pixel (135, 240). Over the black background a colour channel read back is the widget's
// share alone.
class UIDrawTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    OpenGraphics(270, 480);  // a quarter of the reference: canvas units x 0.25
    auto* cam = GameObject::Create("cam")->Add<Camera>();
    cam->backgroundColor = Color::Black();
  }
};

TEST_F(UIDrawTest, FillsGroupsAndInlineSpritesDraw) {
  // A horizontal fill of a half covers the left half of its bar only.
  auto* bar = Panel("bar", root, {0, 0.5f}, {1, 0.5f}, {0, 400});
  auto* img = bar->Get<Image>();
  img->color = Color{1, 0, 0, 1};
  img->type = Image::Type::Filled;
  img->fillAmount = 0.5f;
  // The bar is 270 pixels wide and 100 high around y 240; half filled it ends at x 135, between
  // the two samples.
  Color left = Pixel(60, 240), right = Pixel(200, 240);
  EXPECT_GT(left.r, 0.9f);
  EXPECT_LT(right.r, 0.1f);

  // A group at half opacity halves what it holds.
  bar->Add<WidgetGroup>()->alpha = 0.5f;
  EXPECT_NEAR(Pixel(60, 240).r, 0.5f, 0.02f);
  // The bar crosses the spot where the label's pixel is read next, so it is put away.
  bar->SetActive(false);

  // A green coin sprite drawn inline at text height.
  auto tex = Texture::FromPixels(8, 8, std::vector<uint32_t>(64, Texture::Pack({0, 1, 0, 1})), "coin");
  TextSprites::Register("Coins", Sprite::Whole(tex));
  auto* label = GameObject::Create("label", root);
  UIRect::Of(label)->sizeOffset = {1080, 200};
  auto* t = label->Add<Text>();
  t->text = "<sprite name=Coins>";
  t->fontSize = 160;
  EXPECT_EQ(Text::Parse("12 <sprite name=Coins> x").front().size(), 3u);
  EXPECT_EQ(Text::Parse("a\nb").size(), 2u);
  Color mid = Pixel(135, 240);
  EXPECT_GT(mid.g, 0.9f);
  EXPECT_LT(mid.r, 0.1f);

  // Wrapping at a narrow width makes more lines.
  t->text = "a few words that wrap";
  t->fontSize = 40;
  t->wrap = true;
  // Measured before the box is narrowed, while its 1080 units still hold the words on one line.
  float oneLine = t->preferredHeight();
  UIRect::Of(label)->sizeOffset = {120, 200};
  EXPECT_GT(t->preferredHeight(), 2.5f * oneLine);
}

// A text never spills out of its box: it is set smaller, down to its smallest size; past that it
// takes more lines or gets smaller still, whichever keeps it larger. One that fits is left alone.
TEST_F(UIDrawTest, ATextTooLargeForItsBoxIsSetSmallerOrOnMoreLines) {
  struct Case {
    const char* text;
    Vec2 box;
    float size, smallest;
    bool wrap;
    int lines;  // as drawn
    bool shrunk;
  };
  const Case cases[] = {
      {"Play", {400, 100}, 60, 24, false, 1, false},
      {"Nutzungsbedingungen", {300, 80}, 60, 24, false, 1, true},
      {"Schaffe zuerst Level 4", {300, 150}, 48, 40, false, 2, false},   // too wide even at 40: two lines
      {"NIVEAU 12", {128, 56}, 24, 24, true, 2, false},                  // the wrap asked for holds
      {"NIVEAU 12", {104, 56}, 24, 24, true, 2, true},                   // and holds below the smallest size
      {"Supercalifragilisticexpialidocious", {100, 40}, 24, 24, false, 1, true},  // one word: smaller still
  };
  for (const Case& c : cases) {
    auto* o = GameObject::Create(c.text, root);
    UIRect::Of(o)->sizeOffset = c.box;
    auto* t = o->Add<Text>();
    t->text = c.text;
    t->fontSize = c.size;
    t->minFontSize = c.smallest;
    t->wrap = c.wrap;
    Graphics::Render();
    Vec2 extent = t->DrawnExtent();
    EXPECT_LE(extent.x, c.box.x + 0.5f) << c.text;
    EXPECT_LE(extent.y, c.box.y + 0.5f) << c.text;
    // With wrapping off, preferredHeight gives the height of a single line. Each comma expression
    // sets a font size and then measures; the row's full size comes last because the
    // preferredWidth checks below need it left in place.
    t->wrap = false;
    const float lineAtSmallest = (t->fontSize = c.smallest, t->preferredHeight());
    const float lineAtSize = (t->fontSize = c.size, t->preferredHeight());
    // One and a half lines lies between one line and two, so the height tells them apart without
    // relying on exact line spacing.
    if (c.lines > 1) {
      EXPECT_GT(extent.y, 1.5f * lineAtSmallest) << c.text << " takes more lines, not a smaller size";
    }
    if (c.lines == 1) {
      EXPECT_LT(extent.y, 1.5f * lineAtSize) << c.text << " stays on one line";
    }
    if (!c.shrunk && c.lines == 1) {
      EXPECT_NEAR(extent.x, t->preferredWidth(), 0.5f) << c.text << " is left alone";
    }
    if (c.shrunk) {
      EXPECT_LT(extent.x, t->preferredWidth() - 1) << c.text << " is set smaller";
    }
    o->SetActive(false);
  }
}

}  // namespace
