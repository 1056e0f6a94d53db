/*
 * Draws its own textures pixel by pixel and places a small showcase scene with a camera, a bubble,
 * a sprite, a title, a particle burst and a box of balls. BuildDemoScene only sets things up; the
 * motion comes later from the engine's physics and particles and from the Wobble component, which
 * reshapes the bubble's mesh each frame. Gravity and the outline drawing are set on the shared
 * physics world, so they reach beyond the objects made here.
 */
#include "app/Demo.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Particles.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

using namespace engine;

namespace app {

namespace {

std::shared_ptr<Texture> MakeGlossyDisc(int n, Color base) {
  std::vector<uint32_t> px(static_cast<size_t>(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Maps pixel centres to the range -1 to 1, so the disc of radius 1 touches the picture's
      // borders at any n.
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      // (1 - d) * n / 2 is the distance to the rim in pixels, so alpha climbs from 0 to 1 over the
      // outermost pixel and the edge looks smooth. Outside the disc it clamps to 0.
      float edge = std::clamp((1 - d) * n * 0.5f, 0.f, 1.f);
      float shade = 0.75f + 0.25f * (1 - d);
      // A highlight centred at (-0.35, -0.4) that fades to nothing 0.35 away; without the max, the
      // falloff would darken the rest of the disc.
      float gloss = std::max(0.f, 1 - std::hypot(dx + 0.35f, dy + 0.4f) / 0.35f);
      Color c{base.r * shade + gloss * 0.6f, base.g * shade + gloss * 0.6f, base.b * shade + gloss * 0.6f, edge};
      px[static_cast<size_t>(y) * n + x] = Texture::Pack(c);
    }
  return Texture::FromPixels(n, n, std::move(px), "glossy-disc");
}

std::shared_ptr<Texture> MakeStar(int n) {
  std::vector<uint32_t> px(static_cast<size_t>(n) * n, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float a = std::atan2(dy, dx), r = std::sqrt(dx * dx + dy * dy);
      // The cosine has five peaks in a turn, which gives five points: the radius reaches 0.46 at
      // the tips and drops to 0.18 between them. Pixels beyond it keep the 0 they started with.
      float limit = 0.32f + 0.14f * std::cos(5 * a);
      if (r < limit) px[static_cast<size_t>(y) * n + x] = Texture::Pack(Color(1, 1, 1, 0.95f));
    }
  return Texture::FromPixels(n, n, std::move(px), "star");
}

// Rewrites its own copy of a disc each frame: a travelling bulge around the rim.
class Wobble : public Component {
 public:
  std::shared_ptr<Mesh> reference;

 protected:
  void Start() override {
    auto* r = gameObject().Get<MeshRenderer>();
    // Takes a private copy, so the reference stays the rest shape. It has to be set before Start
    // runs.
    r->mesh = std::make_shared<Mesh>(*reference);
  }
  void Update() override {
    auto* r = gameObject().Get<MeshRenderer>();
    float t = Time::time();
    for (size_t i = 0; i < reference->vertices.size(); ++i) {
      Vec3 v = reference->vertices[i];
      float a = std::atan2(v.y, v.x);
      // Three bulges swing the rim between 0.88 and 1.12 of its radius, and the last factor lets
      // the effect fade to nothing at the centre. Starting from the reference vertex each time
      // keeps the change from piling up over frames.
      float k = 1 + 0.12f * std::sin(3 * a + t * 4) * std::min(1.f, v.Length());
      r->mesh->vertices[i] = {v.x * k, v.y * k, 0};
    }
    r->properties.overlayValue = 0.25f + 0.25f * std::sin(t * 2);
  }
};

}  // namespace

void BuildDemoScene() {
  auto* camObj = GameObject::Create("Main Camera");
  camObj->transform().SetLocalPosition({0, 0, -10});
  auto* cam = camObj->Add<Camera>();
  cam->orthographicSize = 5;
  cam->backgroundColor = Color::FromRGBA8(38, 30, 58);

  auto* bubble = GameObject::Create("Bubble");
  bubble->transform().SetLocalPosition({0, 0.6f, 0});
  bubble->transform().SetLocalScale({1.4f, 1.4f, 1});
  auto* mr = bubble->Add<MeshRenderer>();
  auto disc = Mesh::Disc(1, 48, 4);
  mr->mainTexture = MakeGlossyDisc(128, Color::FromRGBA8(120, 200, 90));
  mr->properties.SetTexture("_Icon_Texture", MakeStar(128));
  mr->sortingOrder = 1;
  bubble->Add<Wobble>()->reference = disc;

  auto* spriteObj = GameObject::Create("Sprite");
  spriteObj->transform().SetLocalPosition({-1.5f, -2.6f, 0});
  spriteObj->transform().SetLocalEulerAngles({0, 0, 20});
  auto* sr = spriteObj->Add<SpriteRenderer>();
  sr->sprite = Sprite::Whole(MakeGlossyDisc(96, Color::White()), 96);
  sr->color = Color::FromRGBA8(255, 120, 160);

  auto* textObj = GameObject::Create("Title");
  textObj->transform().SetLocalPosition({0, 2.45f, 0});
  auto* text = textObj->Add<TextRenderer>();
  text->text = "Brewpop engine demo";
  text->lineHeight = 0.42f;
  text->color = Color::FromRGBA8(255, 230, 150);
  text->sortingOrder = 5;

  auto* fx = GameObject::Create("Burst");
  fx->transform().SetLocalPosition({1.5f, -2.4f, 0});
  auto* ps = fx->Add<ParticleSystem>();
  // Bursts of 40 come 0.6 apart, and the last at 1.8 leaves another 0.6 before the loop restarts
  // at 2.4, so the rhythm stays even.
  ps->settings.bursts = {{0, 40}, {0.6f, 40}, {1.2f, 40}, {1.8f, 40}};
  ps->settings.duration = 2.4f;
  ps->settings.looping = true;
  ps->settings.startLifetime = {0.9f, 1.3f};
  ps->settings.gravity = {0, -2};
  ps->settings.startColorA = Color::FromRGBA8(255, 220, 90);
  ps->settings.startColorB = Color::FromRGBA8(255, 120, 60);
  ps->settings.sizeOverLifetime = {1, 0.3f};
  ps->sortingOrder = 3;
  ps->Play();

  // A small walled box of falling balls, with the physics outlines drawn over them.
  PhysicsWorld::Get().settings.gravity = {0, -9.8f};
  PhysicsWorld::Get().SetDebugDraw(true);
  auto* box = GameObject::Create("Box");
  // The points run down the left side, along the floor and up the right side, which leaves the top
  // open.
  box->Add<EdgeCollider>()->SetPoints({{-2.6f, -1.2f}, {-2.6f, -4.8f}, {2.6f, -4.8f}, {2.6f, -1.2f}});
  auto ballSprite = Sprite::Whole(MakeGlossyDisc(64, Color::White()), 128);
  for (int i = 0; i < 6; ++i) {
    auto* ball = GameObject::Create("Ball");
    // A step of 0.6 is wider than a ball's diameter of 0.5, so the balls start without touching.
    ball->transform().SetLocalPosition({-1.5f + 0.6f * i, -1.5f - 0.3f * (i % 2), 0});
    ball->Add<SpriteRenderer>()->sprite = ballSprite;
    ball->Get<SpriteRenderer>()->color = Color::FromRGBA8(120, 190, 255);
    auto* rb = ball->Add<Body>();
    rb->SetVelocity({Random::Range(-2.f, 2.f), Random::Range(0.f, 3.f)});
    auto* col = ball->Add<CircleCollider>();
    col->SetRadius(0.25f);
    col->SetMaterial({0.3f, 0.6f});
  }
}

}  // namespace app
