/*
 * Supplies the walls and backdrops of the levels as templates that build their objects on demand.
 * BindDatabase swaps the named templates in the level database for ones from Walls and Backdrop,
 * and gives the branches their slot templates. Walls makes the colliders and a painted frame from
 * one box chosen by name, so what is seen and what is solid agree. Textures are painted on first
 * build, then shared by later builds until the static state is reset.
 */
#include "game/art/FieldArt.h"

#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Painter.h"
#include "engine/scene/StaticState.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/playfield/RequirementBehavior.h"

namespace game {

using engine::Color;
using engine::Paint;
using engine::RoundedRect;
using engine::SetColor;
using engine::Vec2;

namespace {

struct Box {
  float left, right, bottom, top;
};

// In world units with y upwards. Any name but "Tutorial" gets the larger box, 6.1 by 8.5 against
// 5.2 by 7.7.
Box BoxOf(const std::string& name) {
  if (name == "Tutorial") return {-2.6f, 2.6f, -3.6f, 4.1f};
  return {-3.05f, 3.05f, -4.05f, 4.45f};
}

std::shared_ptr<engine::Texture> FramePicture(int w, int h, Color rim) {
  return Paint(w, h, "field frame", [w, h, rim](cairo_t* cr) {
    // The 6 pixel inset leaves room for the rim: a stroke 9 wide reaches 4.5 outwards, so 1.5
    // pixels stay free at the edge.
    RoundedRect(cr, 6, 6, w - 12, h - 12, 28);
    cairo_set_source_rgba(cr, 0.06, 0.04, 0.12, 0.5);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 9);
    SetColor(cr, rim);
    // One path serves the fill and both strokes, so it is preserved until the last, thin highlight
    // is drawn on the rim.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_stroke(cr);
  });
}

std::shared_ptr<engine::Texture> BackPicture(Color top, Color bottom, uint64_t seed) {
  return Paint(270, 480, "backdrop", [=](cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 480);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Faint bubbles rising in the brew; their own sequence, so drawing never moves the game's random source.
    uint64_t s = seed;
    auto next = [&s] {
      // Unsigned arithmetic wraps, which the generator relies on. The top 53 bits divided by 2^53
      // give a value from 0 up to but not including 1, exact in a double.
      s = s * 6364136223846793005ull + 1442695040888963407ull;
      return static_cast<double>(s >> 11) / static_cast<double>(1ull << 53);
    };
    for (int i = 0; i < 46; ++i) {
      // The order of the draws is part of the picture: the same seed gives the same bubbles only
      // while x, y, radius and opacity are taken in this sequence.
      double x = next() * 270, y = next() * 480, r = 2 + next() * 8;
      cairo_arc(cr, x, y, r, 0, 6.2832);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.04 + 0.04 * next());
      cairo_fill(cr);
    }
  });
}

}  // namespace

ObjectTemplateRef FieldArt::Walls(const std::string& name) {
  Box b = BoxOf(name);
  Color rim = name == "Tutorial" ? Color::FromRGBA8(255, 214, 120) : Color::FromRGBA8(190, 160, 255);
  // The builder may run long after this call, so box, rim and name are captured by value.
  return {name, [b, rim, name](engine::GameObject* parent) {
            auto* root = engine::GameObject::Create("Walls " + name, parent);
            root->SetLayer(PhysicsHelper::LAYER_WALL);
            auto* edges = root->AddComponent<engine::EdgeCollider>();
            edges->SetPoints({{b.left, b.bottom}, {b.right, b.bottom}, {b.right, b.top}, {b.left, b.top}}, true);
            edges->SetMaterial({0.1f, 0.6f});
            // Solid ground around the box, so no spawn point is ever chosen outside the walls.
            const float far = 8;
            struct Block {
              engine::Vec2 centre, size;
            };
            // Each block's inner face lies exactly on a wall: the right one is centred at 3.05 + 4
            // = 7.05 and spans 3.05 to 11.05. A length of 40 makes neighbours overlap, closing the
            // corners.
            for (Block k : {Block{{b.left - far / 2, 0}, {far, 40}}, Block{{b.right + far / 2, 0}, {far, 40}},
                            Block{{0, b.bottom - far / 2}, {40, far}}, Block{{0, b.top + far / 2}, {40, far}}}) {
              auto* block = engine::GameObject::Create("Outside", root);
              // Set again for each block, since the colliders sit on child objects of their own.
              block->SetLayer(PhysicsHelper::LAYER_WALL);
              block->transform().SetLocalPosition({k.centre.x, k.centre.y, 0});
              block->AddComponent<engine::BoxCollider>()->SetSize(k.size);
            }
            auto* frame = engine::GameObject::Create("Frame", root);
            frame->transform().SetLocalPosition({(b.left + b.right) / 2, (b.bottom + b.top) / 2, 0});
            auto* r = frame->AddComponent<engine::SpriteRenderer>();
            // The picture reaches 0.15 beyond the box on each side, so the rim falls about on the
            // wall line.
            float w = b.right - b.left + 0.3f, h = b.top - b.bottom + 0.3f;
            static std::map<std::string, std::shared_ptr<engine::Texture>> cache;
            static const bool reset [[maybe_unused]] = engine::StaticState::Register([] { cache.clear(); });
            // Size and rim both follow from the name, so it suffices as the key.
            auto& tex = cache[name];
            if (!tex) tex = FramePicture(static_cast<int>(w * 60), static_cast<int>(h * 60), rim);
            // 60 pixels per unit must match the factor used for painting, or the frame would no
            // longer fit the box.
            r->sprite = engine::Sprite::Whole(tex, 60);
            r->sortingOrder = -5;
            return root;
          }};
}

ObjectTemplateRef FieldArt::Backdrop(const std::string& name) {
  // Any name other than "GreenBack" gives the blue picture.
  bool green = name == "GreenBack";
  return {name, [green](engine::GameObject* parent) {
            auto* o = engine::GameObject::Create(green ? "Backdrop Green" : "Backdrop Blue", parent);
            o->transform().SetLocalPosition({0, 0.2f, 0});
            auto* r = o->AddComponent<engine::SpriteRenderer>();
            static std::shared_ptr<engine::Texture> pics[2];
            static const bool reset [[maybe_unused]] = engine::StaticState::Register([] { pics[0].reset(), pics[1].reset(); });
            auto& tex = pics[green ? 1 : 0];
            if (!tex)
              tex = green ? BackPicture(Color::FromRGBA8(22, 60, 52), Color::FromRGBA8(14, 30, 38), 7)
                          : BackPicture(Color::FromRGBA8(40, 30, 78), Color::FromRGBA8(18, 36, 64), 5);
            // Scales the 480 pixel height to 13 units, which makes the 270 pixel width about 7.3
            // units.
            r->sprite = engine::Sprite::Whole(tex, 480 / 13.f);
            // Behind the frame at -5, whose half-transparent fill darkens the backdrop inside the
            // field.
            r->sortingOrder = -10;
            return o;
          }};
}

void FieldArt::BindDatabase(LevelDatabase& db) {
  // Each new template carries the old one's name, so binding the database a second time gives the
  // same result.
  for (auto& s : db.levelShapes) s.templ = Walls(s.templ.name);
  for (auto& b : db.levelBackgrounds) b.templ = Backdrop(b.templ.name);
  for (auto& f : db.branches) f.requirementUITemplate = RequirementBehavior::SlotTemplate(f.backgroundColor);
}

}  // namespace game
