// Once its texts and pictures are made, drawing a frame of widgets takes nothing from the heap:
// quads, slices and fills are built in place, text metrics and layouts are kept between frames.
#include "bench/AllocationCount.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/support/TestKit.h"

using namespace engine;

namespace {

class DrawAllocationTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(1080, 1920);
    OpenGraphics(270, 480);
    GameObject::Create("cam")->Add<Camera>();
    root = GameObject::Create("Canvas");
    root->Add<Canvas>();
    root->Add<CanvasFit>();
  }
  GameObject* Widget(const std::string& name, GameObject* parent, Vec2 size) {
    auto* o = GameObject::Create(name, parent);
    UIRect::Of(o)->sizeOffset = size;
    return o;
  }
  long AllocationsOfOneFrame() {
    long before = g_allocs;
    Graphics::Render();
    return g_allocs - before;
  }
  GameObject* root = nullptr;
};

TEST_F(DrawAllocationTest, AWarmFrameOfEveryKindOfWidgetAllocatesNothing) {
  auto tex = Texture::FromPixels(16, 16, std::vector<uint32_t>(256, Texture::Pack({1, 1, 1, 1})), "panel");
  auto sliced = Sprite::Whole(tex);
  for (float& b : sliced->border) b = 4;
  auto* list = Widget("list", root, {600, 1200});
  list->Add<VerticalLayout>()->spacing = 10;
  struct Kind {
    Image::Type type;
    Image::FillMethod fill;
  };
  for (Kind k : {Kind{Image::Type::Simple, Image::FillMethod::Horizontal}, Kind{Image::Type::Sliced, Image::FillMethod::Horizontal},
                 Kind{Image::Type::Filled, Image::FillMethod::Horizontal}, Kind{Image::Type::Filled, Image::FillMethod::Radial360}}) {
    auto* img = Widget("image", list, {300, 100})->Add<Image>();
    img->sprite = sliced;
    img->type = k.type;
    img->fillMethod = k.fill;
    img->fillAmount = 0.7f;
  }
  auto* fitted = Widget("fitted", list, {300, 80})->Add<Text>();
  fitted->text = "a label long enough to leave the small-string room";
  fitted->fontSize = 60;
  auto* wrapped = Widget("wrapped", list, {300, 200})->Add<Text>();
  wrapped->text = "several words that wrap onto more than one line";
  wrapped->wrap = true;
  wrapped->fontSize = 40;

  // The texts' pictures are made here; a wrapped text's height follows the width its layout
  // gave it in the frame before.
  Graphics::Render();
  Graphics::Render();
  EXPECT_EQ(AllocationsOfOneFrame(), 0);
  EXPECT_EQ(AllocationsOfOneFrame(), 0);

  // What changes is laid out again, and the frame after that is quiet again.
  fitted->text = "another label, also longer than the small-string room";
  UIRect::Of(&wrapped->gameObject())->sizeOffset = {200, 200};
  Graphics::Render();
  Graphics::Render();
  EXPECT_EQ(AllocationsOfOneFrame(), 0);
  EXPECT_EQ(AllocationsOfOneFrame(), 0);
}

// A shape at rest drawn as one quad of a picture larger than it is drawn: from a copy made at
// the drawn size, so no frame resamples the picture on a scratch surface from the heap.
TEST_F(DrawAllocationTest, AQuadOfAScaledPictureAllocatesNothingOnceWarmAndShowsThePicture) {
  std::vector<uint32_t> px(64 * 64, Texture::Pack({1, 1, 1, 1}));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) px[static_cast<size_t>(y) * 64 + x] = Texture::Pack({1, 0, 0, 1});  // red above, white below
  auto* o = GameObject::Create("disc");
  auto* view = o->Add<MeshRenderer>();
  view->mesh = Mesh::Disc(0.5f, 48, 6);
  view->mainTexture = Texture::FromPixels(64, 64, px, "picture");
  view->properties.iconTexture = Texture::FromPixels(64, 64, std::vector<uint32_t>(64 * 64, 0), "clear");
  view->properties.SetFloat("_OverlayValue", 0.25f);
  view->asQuad = Rect{-0.5f, -0.5f, 1, 1};  // 48 px on the 270 x 480 view, from a 64 px picture
  Graphics::Render();
  Graphics::Render();
  EXPECT_EQ(AllocationsOfOneFrame(), 0);
  EXPECT_EQ(Graphics::LastFrameStats().triangles, 3 * 2) << "two triangles a layer";
  // The view's middle is (135, 240); the picture's top half is red, overlaid with a quarter of white.
  Color top = Pixel(135, 240 - 12), bottom = Pixel(135, 240 + 12);
  EXPECT_NEAR(top.r, 1, 0.02);
  EXPECT_NEAR(top.g, 0.25, 0.05);
  EXPECT_NEAR(bottom.g, 1, 0.02);
}

}  // namespace
