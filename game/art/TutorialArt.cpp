#include "game/art/TutorialArt.h"

#include <cmath>

#include "engine/render/Painter.h"
#include "engine/render/Particles.h"
#include "engine/scene/GameObject.h"
#include "game/playfield/HighlightedPair.h"

namespace game {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kSize = 256;
constexpr double kTipX = 92, kTipY = 14;  // pixels, top left origin

std::shared_ptr<engine::Sprite>& handCache() {
  static std::shared_ptr<engine::Sprite> s;
  return s;
}
std::shared_ptr<engine::Sprite>& ringCache() {
  static std::shared_ptr<engine::Sprite> s;
  return s;
}

void Capsule(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

// The hand's parts, each drawn once for the outline (wider) and once for the fill.
void Hand(cairo_t* cr, double grow) {
  Capsule(cr, kTipX, kTipY + 18, kTipX, 132, 36 + grow);       // the raised finger
  Capsule(cr, 64, 168, 40, 128, 30 + grow);                    // the thumb
  for (auto [x, y] : {std::pair{128.0, 122.0}, {156.0, 128.0}, {182.0, 140.0}}) {
    cairo_arc(cr, x, y, 19 + grow / 2, 0, 2 * kPi);              // the curled fingers' knuckles
    cairo_fill(cr);
  }
  engine::RoundedRect(cr, 70 - grow / 2, 118 - grow / 2, 130 + grow, 100 + grow, 34 + grow / 2);  // the palm
  cairo_fill(cr);
}

}  // namespace

std::shared_ptr<engine::Sprite> TutorialArt::HandPointer() {
  auto& s = handCache();
  if (s) return s;
  auto tex = engine::Paint(kSize, kSize, "tutorial/hand", [](cairo_t* cr) {
    engine::SetColor(cr, engine::Color::FromRGBA8(34, 22, 52));
    Hand(cr, 14);
    engine::SetColor(cr, engine::Color::FromRGBA8(255, 250, 242));
    Hand(cr, 0);
    // Creases between the curled fingers and a cuff, so it reads as a hand at a glance.
    engine::SetColor(cr, engine::Color::FromRGBA8(34, 22, 52, 150));
    cairo_set_line_width(cr, 5);
    for (double x : {142.0, 169.0}) {
      cairo_move_to(cr, x, 118);
      cairo_line_to(cr, x, 146);
      cairo_stroke(cr);
    }
    engine::SetColor(cr, engine::Color::FromRGBA8(34, 22, 52));
    engine::RoundedRect(cr, 80, 206, 112, 44, 12);
    cairo_fill(cr);
    engine::SetColor(cr, engine::Color::FromRGBA8(96, 190, 255));
    engine::RoundedRect(cr, 87, 212, 98, 32, 8);
    cairo_fill(cr);
  });
  s = engine::Sprite::Whole(tex, kSize, "tutorial/hand");
  return s;
}

engine::Vec2 TutorialArt::FingertipOffset() {
  return {static_cast<float>((kTipX - kSize / 2.0) / kSize), static_cast<float>((kSize / 2.0 - kTipY) / kSize)};
}

std::shared_ptr<engine::Sprite> TutorialArt::HintRing() {
  auto& s = ringCache();
  if (s) return s;
  auto tex = engine::Paint(kSize, kSize, "tutorial/ring", [](cairo_t* cr) {
    const double c = kSize / 2.0, r = kSize * 0.42;
    // A dark rim under a white dashed ring: seen on light and dark backdrops alike, and unlike
    // any of the game's own effects, which are solid and warm.
    cairo_set_line_width(cr, 22);
    engine::SetColor(cr, engine::Color::FromRGBA8(20, 12, 36, 170));
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_stroke(cr);
    double dash[] = {26, 14};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 12);
    engine::SetColor(cr, engine::Color::White());
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_stroke(cr);
  });
  s = engine::Sprite::Whole(tex, kSize, "tutorial/ring");
  return s;
}

core::Particle TutorialArt::TutorialHighlight() {
  core::Particle p;
  p.particleName = HighlightedPair::PARTICLE_NAME;
  p.effect = {p.particleName, [](engine::GameObject* parent) {
                auto* o = engine::GameObject::Create(HighlightedPair::PARTICLE_NAME, parent);
                auto* ps = o->Add<engine::ParticleSystem>();
                ps->settings.looping = true;
                ps->settings.duration = 1;
                ps->settings.rateOverTime = 1.1f;  // one ripple at a time, about a second each
                ps->settings.bursts = {{0, 1}};
                ps->settings.startLifetime = {0.9f, 0.9f};
                ps->settings.startSpeed = {0, 0};
                ps->settings.startSize = {1.15f, 1.15f};
                ps->settings.sizeOverLifetime = {1, 1.45f};
                ps->settings.colorOverLifetime = engine::Gradient::Fade(engine::Color::White(), engine::Color::White().WithAlpha(0));
                ps->settings.worldSpace = false;  // the ripples travel with their bubble
                ps->settings.texture = HintRing()->texture;
                ps->sortingOrder = 28;
                return o;
              }};
  return p;
}

void TutorialArt::UnloadStatic() {
  handCache().reset();
  ringCache().reset();
}

}  // namespace game
