/*
 * Draws small scenes in a 200 by 400 pixel view and checks single pixels, then checks textures,
 * text, fonts and particles on the same fixture. The fixture opens the graphics and places a
 * camera whose orthographic size of 5 is half the view's height, so 10 world units span 400
 * pixels, 40 pixels to a unit. While the camera stays at the origin, the world origin is at pixel
 * (100, 200), and the positions read below follow from that.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <type_traits>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Particles.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestKit.h"

using namespace engine;

namespace {

class RenderTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    OpenGraphics(200, 400);
    auto* c = GameObject::Create("cam");
    cam = c->Add<Camera>();
    cam->orthographicSize = 5;
    cam->backgroundColor = Color::Black();
  }
  Camera* cam = nullptr;
};

TEST_F(RenderTest, CameraRoundTripsAndMapsTheVisibleArea) {
  cam->transform().SetLocalPosition({3, -2, -10});
  for (Vec3 w : {Vec3{0, 0, 0}, Vec3{3, -2, 0}, Vec3{-1.5f, 4.25f, 0}, Vec3{7, 7, 0}}) {
    Vec3 s = cam->WorldToScreen(w);
    // The depth of 10 is the way from the camera at z -10 to the plane z 0, where the points lie.
    Vec3 back = cam->ScreenToWorld({s.x, s.y, 10});
    EXPECT_NEAR(back.x, w.x, 1e-4);
    EXPECT_NEAR(back.y, w.y, 1e-4);
  }
  Vec3 centre = cam->WorldToScreen({3, -2, 0});
  EXPECT_FLOAT_EQ(centre.x, 100);
  EXPECT_FLOAT_EQ(centre.y, 200);
  Vec3 top = cam->WorldToScreen({3, 3, 0});  // orthographic size 5 above the centre
  EXPECT_FLOAT_EQ(top.y, 400);
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
}

TEST_F(RenderTest, SortingOrderTintAndOverlay) {
  // Each quad sits at the origin and covers 80 by 80 pixels, so they overlap at the pixel read
  // below.
  auto make = [&](Color c, int order) {
    auto* o = GameObject::Create("m");
    auto* r = o->Add<MeshRenderer>();
    r->mesh = Mesh::Quad(2, 2);
    r->properties.SetColor("_Color", c);
    r->sortingOrder = order;
    return r;
  };
  // The one with the higher order is made first, so order of creation alone would draw it
  // underneath.
  auto* top = make(Color(1, 0, 0), 5);
  make(Color(0, 0, 1), 1);
  Color c = Pixel(100, 200);
  EXPECT_GT(c.r, 0.95f);
  EXPECT_LT(c.b, 0.05f);
  top->properties.SetFloat("_OverlayValue", 1);
  c = Pixel(100, 200);
  EXPECT_GT(c.g, 0.95f) << "full overlay is white";
  top->properties.SetFloat("_OverlayValue", 0.5f);
  c = Pixel(100, 200);
  EXPECT_NEAR(c.g, 0.5f, 0.03f);
  top->gameObject().SetActive(false);
  c = Pixel(100, 200);
  EXPECT_GT(c.b, 0.95f) << "an inactive renderer draws nothing";
}

TEST_F(RenderTest, RewrittenMeshVerticesAreDrawnWhereTheyAre) {
  auto* o = GameObject::Create("m");
  auto* r = o->Add<MeshRenderer>();
  r->mesh = Mesh::Disc(0.5f, 24);
  r->properties.color = Color(0, 1, 0);
  EXPECT_LT(Pixel(100 + 80, 200).g, 0.1f);  // 2 world units (80 px) right of the centre
  // The disc, 20 pixels in radius, moves from x 80..120 to 160..200 although its object stays put.
  // The mesh has been drawn once already, so vertices kept from that draw would fail the next
  // check.
  for (auto& v : r->mesh->vertices) v.x += 2;
  EXPECT_GT(Pixel(100 + 80, 200).g, 0.9f);
}

TEST_F(RenderTest, SpriteUsesItsColourAndAtlasRegion) {
  SpriteAtlas::Input red{"red", 8, 8, std::vector<uint32_t>(64, Texture::Pack(Color(1, 0, 0))), 8};
  SpriteAtlas::Input white{"white", 4, 4, std::vector<uint32_t>(16, Texture::Pack(Color::White())), 4};
  auto atlas = SpriteAtlas::Build({red, white});
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->size(), 2u);
  auto* o = GameObject::Create("s");
  auto* sr = o->Add<SpriteRenderer>();
  // White tinted blue is blue, while the red region under the same tint would leave no blue to
  // read.
  sr->sprite = atlas->Get("white");
  sr->color = Color(0, 0, 1);
  Color c = Pixel(100, 200);
  EXPECT_GT(c.b, 0.95f);
  EXPECT_LT(c.r, 0.05f);
}

// A texture owns its device textures: it moves them to one new owner, which frees them once.
static_assert(!std::is_copy_constructible_v<Texture> && !std::is_copy_assignable_v<Texture>);
static_assert(std::is_nothrow_move_constructible_v<Texture> && std::is_nothrow_move_assignable_v<Texture>);

TEST_F(RenderTest, AMovedTextureHandsOverItsDeviceTexture) {
  auto made = Texture::FromPixels(2, 2, std::vector<uint32_t>(4, Texture::Pack(Color::White())), "w");
  ASSERT_TRUE(made);
  SDL_Texture* device = made->Device();
  ASSERT_NE(device, nullptr);
  // made still holds a Texture after this, only an emptied one, which the checks below look at.
  Texture moved(std::move(*made));
  EXPECT_EQ(moved.Device(), device) << "the same device texture, not a new upload";
  EXPECT_EQ(moved.width(), 2);
  EXPECT_EQ(made->width(), 0);
  EXPECT_EQ(made->Device(), nullptr) << "the emptied one has nothing to free";
  Texture other;
  other = std::move(moved);
  EXPECT_EQ(other.Device(), device);
  EXPECT_EQ(moved.Device(), nullptr);
  made.reset();  // freeing the emptied owners leaves the device texture alone
  int w = 0;
  // SDL answers 0 for a texture that is still valid, so neither the moves nor the reset freed it.
  EXPECT_EQ(SDL_QueryTexture(other.Device(), nullptr, nullptr, &w, nullptr), 0);
  EXPECT_EQ(w, 2);
}

TEST_F(RenderTest, TextIsCachedAndDrawn) {
  auto* o = GameObject::Create("t");
  auto* t = o->Add<TextRenderer>();
  t->text = "HELLO";
  t->lineHeight = 2;
  Graphics::Render();
  // The first render has filled the cache; the second draws the same text at the same size and
  // must add nothing.
  size_t n = TextCache::Size();
  Graphics::Render();
  EXPECT_EQ(TextCache::Size(), n);
  EXPECT_GT(TextCache::Measure("HELLO", 20).x, TextCache::Measure("HI", 20).x);
}

// Text draws from a file found at run time, or one it is given; a file that is no font draws
// nothing and says so, and a shutdown returns to the defaults.
TEST_F(RenderTest, FontsComeFromTheSystemOrAGivenFile) {
  for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
    std::string found = Fonts::Path(style);
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(found)) << found;
    EXPECT_EQ(found, Fonts::FindFamily(Fonts::DefaultFamily(style)));
    EXPECT_NE(Fonts::Get(20, style), nullptr);
  }
  std::string regular = Fonts::Path(FontStyle::Regular);
  Fonts::Use(FontStyle::Bold, regular);
  EXPECT_EQ(Fonts::Path(FontStyle::Bold), regular);
  EXPECT_GT(TextCache::Measure("HELLO", 20, FontStyle::Bold).x, 0);

  // The file exists, so it is its content that fails when the font is opened, not its path.
  std::string notAFont = dir->File("not-a-font.ttf");
  std::ofstream(notAFont) << "plain text";
  Fonts::Use(FontStyle::Bold, notAFont);
  EXPECT_EQ(Fonts::Get(20, FontStyle::Bold), nullptr);
  EXPECT_EQ(TextCache::Get("HELLO", 20, FontStyle::Bold), nullptr);
  EXPECT_NE(TextCache::Get("HELLO", 20, FontStyle::Regular), nullptr) << "the other style is untouched";

  Fonts::Shutdown();
  EXPECT_EQ(Fonts::Path(FontStyle::Bold), Fonts::FindFamily(Fonts::DefaultFamily(FontStyle::Bold)));
}

TEST_F(RenderTest, ParticlesLiveWhileAnyParticleLives) {
  auto* o = GameObject::Create("p");
  auto* ps = o->Add<ParticleSystem>();
  ps->settings.bursts = {{0, 20}};
  ps->settings.duration = 0.1f;
  ps->settings.startLifetime = {0.5f, 0.5f};
  ps->Play();
  Step(1, 0.02f);
  EXPECT_EQ(ps->particleCount(), 20u);
  // 11 steps come to 0.22 s: past the 0.1 s duration, so the system stops playing, but short of
  // the 0.5 s lifetime.
  Step(10, 0.02f);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  // 31 steps, 0.62 s, outlast the lifetime.
  Step(20, 0.02f);
  EXPECT_FALSE(ps->IsAlive());
  auto* target = GameObject::Create("target");
  target->transform().SetLocalPosition({2, 3, 0});
  ps->followTarget = target;
  // The object follows its target even though the system is not playing.
  Step(1);
  EXPECT_FLOAT_EQ(o->transform().position().x, 2);
  ps->settings.rateOverTime = 100;
  ps->settings.looping = true;
  ps->Play();
  // 0.2 s holds two loops of 0.1 s, hence 40 from bursts plus 20 from the rate; none is old enough
  // to die.
  Step(10, 0.02f);
  EXPECT_NEAR(static_cast<float>(ps->particleCount()), 2 * 20 + 100 * 0.2f, 2);  // two bursts and the rate
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0u);
}

}  // namespace
