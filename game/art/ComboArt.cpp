/*
 * Supplies the pictures of the combo effects: sprites painted with cairo and builders that
 * assemble them into object trees. ComboArt::Bind makes a table of builders from the database's
 * settings, then gives each object template the builder registered under its name. Nothing is
 * painted at that point; when a builder runs, it asks for its sprites, and each is painted once
 * and kept in a shared cache. The effect roots come out inactive, with a ComboPicture holding the
 * animation values.
 */
#include "game/art/ComboArt.h"

#include <cmath>
#include <functional>
#include <map>

#include "engine/render/Particles.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/render/Painter.h"
#include "game/combos/ComboPicture.h"
#include "game/combos/ComboText.h"

namespace game {

using engine::Color;
using engine::GameObject;

namespace {

constexpr double kPi = 3.14159265358979;
// Serves as both the picture's side in pixels and its pixels per unit, which is what makes a
// sprite one unit wide.
constexpr int kSize = 256;
// Effect layers add at most 4 to their base, reaching 49, so combo text at 55 and 56 stays in
// front.
constexpr int kEffectOrder = 45, kTextOrder = 55;

std::map<std::string, std::shared_ptr<engine::Sprite>>& cache() {
  static std::map<std::string, std::shared_ptr<engine::Sprite>> c;
  return c;
}

// One picture per name, painted at first use, one unit wide at scale 1.
std::shared_ptr<engine::Sprite> Cached(const std::string& name, const std::function<void(cairo_t*, double)>& draw) {
  auto& c = cache();
  // The name alone is the key: two drawings under one name would both yield whichever was painted
  // first.
  if (auto it = c.find(name); it != c.end()) return it->second;
  // The draw callback gets half the side, 128, which serves as both the centre coordinate and the
  // largest radius that fits.
  auto tex = engine::Paint(kSize, kSize, name, [&](cairo_t* cr) { draw(cr, kSize / 2.0); });
  auto s = engine::Sprite::Whole(tex, kSize, name);
  c[name] = s;
  return s;
}

// Fills a disc of radius r centred at (r, r). Stops run from 0 at the centre to 1 at the rim, so a
// last stop with alpha 0 leaves no visible edge.
void Radial(cairo_t* cr, double r, std::initializer_list<std::pair<double, Color>> stops) {
  cairo_pattern_t* g = cairo_pattern_create_radial(r, r, 0, r, r, r);
  for (auto& [at, c] : stops) cairo_pattern_add_color_stop_rgba(g, at, c.r, c.g, c.b, c.a);
  cairo_set_source(cr, g);
  cairo_arc(cr, r, r, r, 0, 2 * kPi);
  cairo_fill(cr);
  // Drops only this function's reference; the context holds its own while the pattern is its
  // source.
  cairo_pattern_destroy(g);
}

// Leaves a closed path for the caller to fill or stroke. Outer and inner corners alternate, so 8
// points make 16 corners 22.5 degrees apart.
void StarPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner) {
  for (int i = 0; i < points * 2; ++i) {
    // Cairo's y axis points down, so starting at -90 degrees puts the first tip at the top.
    double a = -kPi / 2 + i * kPi / points;
    double rr = i % 2 ? inner : outer;
    double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

GameObject* SpriteChild(GameObject* parent, const char* name, std::shared_ptr<engine::Sprite> sprite, Color color, int order,
                        float scale = 1) {
  auto* o = GameObject::Create(name, parent);
  auto* r = o->Add<engine::SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->color = color;
  r->sortingOrder = order;
  o->transform().SetLocalScale({scale, scale, 1});
  return o;
}

engine::ParticleSystem* Sparks(GameObject* parent, int count, engine::FloatRange speed, Color a, Color b, float life) {
  auto* o = GameObject::Create("Sparks", parent);
  auto* ps = o->Add<engine::ParticleSystem>();
  ps->settings.duration = 0.1f;
  // One burst of the whole count at time 0, rather than a steady rate.
  ps->settings.bursts = {{0, count}};
  // Lifetimes spread over 60 to 100 percent of `life`, so the sparks don't all vanish together:
  // 0.55 gives 0.33 to 0.55.
  ps->settings.startLifetime = {life * 0.6f, life};
  ps->settings.startSpeed = speed;
  ps->settings.startSize = {0.08f, 0.2f};
  ps->settings.startColorA = a;
  ps->settings.startColorB = b;
  ps->settings.drag = 2.2f;
  ps->settings.sizeOverLifetime = {1, 0.15f};
  // Above the glow, ring and star layers at +0 and +1, below the raise mark at +4.
  ps->sortingOrder = kEffectOrder + 2;
  return ps;
}

// The root of an effect picture: inactive until the pool hands it out.
GameObject* PictureRoot(GameObject* parent, const char* name) {
  auto* root = GameObject::Create(name, parent);
  // Switched off before the caller adds anything, so the whole picture is assembled under an
  // inactive root.
  root->SetActive(false);
  return root;
}

// Only hands the values to a ComboPicture on the root. `body` is the part to animate and may be
// null, as for the projectile.
ComboPicture* Animate(GameObject* root, GameObject* body, float life, float from, float to, float spin = 0,
                      float fadeStart = 0.3f) {
  auto* p = root->Add<ComboPicture>();
  p->body = body;
  p->lifetime = life;
  p->fromScale = from;
  p->toScale = to;
  p->spin = spin;
  p->fadeStart = fadeStart;
  return p;
}

using Builder = std::function<GameObject*(GameObject*)>;

// The builders capture these values by copy. Changing the durations or radius in the database
// later has no effect on them until Bind runs again.
std::map<std::string, Builder> Builders(const ComboDatabase& db) {
  const Color gold = Color::FromRGBA8(255, 214, 92), ember = Color::FromRGBA8(255, 140, 60);
  const Color cream = Color::FromRGBA8(255, 246, 214), plum = Color::FromRGBA8(54, 18, 72);
  const auto& ex = db.explosionSettings;
  const auto& nl = db.nextLevelSettings;
  // The lower bounds keep a zero or tiny setting from making an effect too brief or small to see.
  // Sprites are one unit wide, so the end scale is the diameter: a radius of 1.2 gives 2.4.
  float blastLife = std::max(0.2f, ex.explosionDuration), blastSize = std::max(0.5f, ex.explosionRadius * 2);
  float launchLife = std::max(0.2f, nl.initialParticleDuraion), hitLife = std::max(0.2f, nl.hitParticleDuraion);
  return {
      {"ComboText",
       [=](GameObject* parent) {
         auto* root = GameObject::Create("ComboText", parent);
         root->SetActive(false);
         // Zero width and height hide the text even when the root is active, until something
         // scales it up.
         root->transform().SetLocalScale({0, 0, 1});
         // Eight dark copies around the bright one read as an outline on any backdrop.
         for (int i = 0; i < 8; ++i) {
           auto* o = GameObject::Create("Outline", root);
           // The copies sit 45 degrees apart on a circle of 0.035 units.
           double a = i * kPi / 4;
           o->transform().SetLocalPosition({0.035f * static_cast<float>(std::cos(a)), 0.035f * static_cast<float>(std::sin(a)), 0});
           auto* t = o->Add<engine::TextRenderer>();
           t->lineHeight = 0.5f;
           t->color = plum;
           t->sortingOrder = kTextOrder;
         }
         auto* t = root->Add<engine::TextRenderer>();
         t->lineHeight = 0.5f;
         t->color = Color::FromRGBA8(255, 236, 120);
         // One step above the outlines, which would otherwise compete with the bright text at
         // equal order.
         t->sortingOrder = kTextOrder + 1;
         root->Add<ComboText>();
         return root;
       }},
      {"ComboBlast",
       [=](GameObject* parent) {
         auto* root = PictureRoot(parent, "ComboBlast");
         auto* body = GameObject::Create("Body", root);
         SpriteChild(body, "Flash", ComboArt::Flash(), cream.WithAlpha(0.9f), kEffectOrder, 0.6f);
         SpriteChild(body, "Ring", ComboArt::ShockRing(), ember, kEffectOrder + 1);
         // The sparks hang from the root, not from the body, so the body's own scale and spin
         // don't carry over to them.
         Sparks(root, 34, {3.5f, 7.5f}, gold, ember, 0.55f);
         Animate(root, body, blastLife, 0.25f, blastSize, 0, 0.25f);
         return root;
       }},
      {"ComboLaunch",
       [=](GameObject* parent) {
         auto* root = PictureRoot(parent, "ComboLaunch");
         auto* body = GameObject::Create("Body", root);
         SpriteChild(body, "Glow", ComboArt::Flash(), gold.WithAlpha(0.8f), kEffectOrder, 1.4f);
         SpriteChild(body, "Star", ComboArt::Star(), gold, kEffectOrder + 1);
         Sparks(root, 22, {1.5f, 3.5f}, gold, cream, 0.5f);
         Animate(root, body, launchLife, 0.4f, 1.5f, 160, 0.4f);
         return root;
       }},
      {"ComboProjectile",
       [=](GameObject* parent) {
         auto* root = PictureRoot(parent, "ComboProjectile");
         SpriteChild(root, "Orb", ComboArt::Orb(), Color::White(), kEffectOrder + 3, 0.55f);
         auto* trail = GameObject::Create("Trail", root)->Add<engine::ParticleSystem>();
         // The trail emits steadily instead of in one burst, so it uses its own settings rather
         // than Sparks.
         trail->settings.looping = true;
         trail->settings.rateOverTime = 60;
         trail->settings.startLifetime = {0.2f, 0.35f};
         trail->settings.startSpeed = {0.1f, 0.5f};
         trail->settings.startSize = {0.12f, 0.24f};
         trail->settings.startColorA = gold;
         trail->settings.startColorB = cream;
         trail->settings.sizeOverLifetime = {1, 0.1f};
         trail->sortingOrder = kEffectOrder + 2;
         Animate(root, nullptr, 1e6f, 1, 1, 0, 1);  // keeps its size; only restarts the trail on reuse
         return root;
       }},
      {"ComboHit",
       [=](GameObject* parent) {
         auto* root = PictureRoot(parent, "ComboHit");
         auto* body = GameObject::Create("Body", root);
         SpriteChild(body, "Glow", ComboArt::Flash(), gold.WithAlpha(0.7f), kEffectOrder, 1.2f);
         // Topmost layer of the hit, so neither glow nor sparks cover the mark.
         SpriteChild(body, "Raise", ComboArt::RaiseMark(), Color::White(), kEffectOrder + 4, 0.8f);
         Sparks(root, 16, {1.2f, 2.8f}, gold, cream, 0.45f);
         Animate(root, body, hitLife, 0.6f, 1.3f, 0, 0.45f);
         return root;
       }},
  };
}

// Looks the builder up by the template's own name and copies it, so the table can be dropped
// afterwards. An unknown name throws with the database field in the message; templates bound
// before it keep their builders.
void BindOne(core::ObjectTemplate& t, const std::map<std::string, Builder>& builders, const char* field) {
  auto it = builders.find(t.name);
  if (it == builders.end()) throw core::ContentError(std::string("field '") + field + "': no picture template is named '" + t.name + "'");
  t.build = it->second;
}

}  // namespace

void ComboArt::Bind(ComboDatabase& db) {
  // Reads the settings now, so they must hold their final values before Bind is called.
  auto builders = Builders(db);
  BindOne(db.comboTextTemplate, builders, "comboTextTemplate");
  BindOne(db.explosionSettings.explosionTemplate, builders, "explosionSettings.explosionTemplate");
  BindOne(db.nextLevelSettings.initialParticleTemplate, builders, "nextLevelSettings.initialParticleTemplate");
  BindOne(db.nextLevelSettings.projectileTemplate, builders, "nextLevelSettings.projectileTemplate");
  BindOne(db.nextLevelSettings.hitParticleTemplate, builders, "nextLevelSettings.hitParticleTemplate");
  auto& jk = db.jokerSettings;
  // The joker's templates are optional: one without a name is skipped and its `build` left alone,
  // whereas the five above throw if their name isn't in the table.
  if (!jk.initialParticleTemplate.name.empty()) BindOne(jk.initialParticleTemplate, builders, "jokerSettings.initialParticleTemplate");
  if (!jk.projectileTemplate.name.empty()) BindOne(jk.projectileTemplate, builders, "jokerSettings.projectileTemplate");
  if (!jk.hitParticleTemplate.name.empty()) BindOne(jk.hitParticleTemplate, builders, "jokerSettings.hitParticleTemplate");
}

std::shared_ptr<engine::Sprite> ComboArt::ShockRing() {
  return Cached("combo/ring", [](cairo_t* cr, double r) {
    // Nearly clear in the middle and brightest at 0.82 of the radius. It is painted white so that
    // the renderer's colour decides the tint.
    Radial(cr, r, {{0, Color(1, 1, 1, 0)}, {0.55, Color(1, 1, 1, 0.05)}, {0.82, Color(1, 1, 1, 0.95)}, {0.9, Color(1, 1, 1, 0.7)},
                   {1, Color(1, 1, 1, 0)}});
  });
}

std::shared_ptr<engine::Sprite> ComboArt::Flash() {
  return Cached("combo/flash", [](cairo_t* cr, double r) {
    Radial(cr, r, {{0, Color(1, 1, 1, 1)}, {0.35, Color(1, 1, 1, 0.6)}, {1, Color(1, 1, 1, 0)}});
  });
}

std::shared_ptr<engine::Sprite> ComboArt::Star() {
  return Cached("combo/star", [](cairo_t* cr, double r) {
    StarPath(cr, r, r, 8, r * 0.95, r * 0.38);
    cairo_set_source_rgba(cr, 1, 0.93, 0.6, 1);
    // Keeps the path so the same outline can be stroked next; a plain fill would clear it.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, r * 0.06);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_stroke(cr);
    // A second, smaller star in solid white makes the bright core.
    StarPath(cr, r, r, 8, r * 0.5, r * 0.22);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
  });
}

std::shared_ptr<engine::Sprite> ComboArt::Orb() {
  return Cached("combo/orb", [](cairo_t* cr, double r) {
    // The warm colours are painted in, so the orb is drawn with a white tint to keep them.
    Radial(cr, r, {{0, Color(1, 1, 1, 1)}, {0.3, Color(1, 0.95, 0.7, 1)}, {0.55, Color(1, 0.78, 0.3, 0.75)}, {1, Color(1, 0.6, 0.2, 0)}});
  });
}

std::shared_ptr<engine::Sprite> ComboArt::RaiseMark() {
  // Two stacked chevrons pointing up: "one stage higher".
  return Cached("combo/raise", [](cairo_t* cr, double r) {
    auto chevron = [&](double y) {
      // `y` is the chevron's reference height, with the tip above it and the arms below. For r =
      // 128 and y = 96 the tip is at 70.4 and the arms end at 140.8.
      cairo_move_to(cr, r * 0.45, y + r * 0.35);
      cairo_line_to(cr, r, y - r * 0.2);
      cairo_line_to(cr, r * 1.55, y + r * 0.35);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (double y : {r * 0.75, r * 1.25}) {
      chevron(y);
      cairo_set_line_width(cr, r * 0.32);
      cairo_set_source_rgba(cr, 0.3, 0.1, 0.35, 0.9);
      cairo_stroke(cr);
      // The first stroke consumed the path, so it is laid again. The narrower bright line over the
      // wide dark one leaves a border of 0.07 r, about 9 pixels, on each side.
      chevron(y);
      cairo_set_line_width(cr, r * 0.18);
      cairo_set_source_rgba(cr, 1, 0.9, 0.45, 1);
      cairo_stroke(cr);
    }
  });
}

// Sprites still held elsewhere live on through their shared pointers; the next request for a
// picture paints it afresh.
void ComboArt::UnloadStatic() { cache().clear(); }

}  // namespace game
