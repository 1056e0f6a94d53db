/*
 * Paints the walled field's frames and backdrops with cairo and builds the objects that show them.
 * Walls and Backdrop return templates that do their work when a parent asks for an instance, and
 * BindDatabase puts them into the level database by name. The picture, the colliders and the
 * frame's box all start from the same FieldShapes outline, so what is drawn and what is solid stay
 * in step. Pictures are painted on first use, shared by later instances through function statics,
 * and dropped by the resets registered with StaticState.
 */
#include "game/art/FieldArt.h"

#include <map>
#include <utility>

#include "game/art/FieldShapes.h"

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

// The frame and the solid pieces, painted at 60 pixels a unit over the box and a small margin.
constexpr double kFrameMargin = 0.15;  // world units the frame's pictures reach past the walls

// The field's floor (a dark tint inside the rim) or its walls (the rim and the shape's solids): two
// pictures, so what lies on the floor can be drawn under the walls.
std::shared_ptr<engine::Texture> FramePicture(const FieldOutline& o, bool floor) {
  const double ppu = 60, margin = kFrameMargin;
  // The plain box is 6.1 by 8.5 units, so with a margin on both sides its picture is about 384 by
  // 528 pixels.
  int w = static_cast<int>((o.right - o.left + 2 * margin) * ppu), h = static_cast<int>((o.top - o.bottom + 2 * margin) * ppu);
  Color rim = Color::FromRGBA8((o.rim >> 16) & 255, (o.rim >> 8) & 255, o.rim & 255);
  return Paint(w, h, floor ? "field floor" : "field frame", [&](cairo_t* cr) {
    RoundedRect(cr, 6, 6, w - 12, h - 12, 28);
    if (floor) {
      cairo_set_source_rgba(cr, 0.06, 0.04, 0.12, 0.5);
      cairo_fill(cr);
      return;
    }
    // The wall line lies 9 pixels in (0.15 units at 60 pixels each). A 9 pixel stroke on a path
    // inset by 6 covers 1.5 to 10.5, so the rim hides that line; the thin white stroke then runs
    // along its middle.
    cairo_set_line_width(cr, 9);
    SetColor(cr, rim);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_stroke(cr);
    if (o.solids.empty()) return;
    // The solids join the rim: clipped to the frame, so pieces against a wall read as one wall.
    RoundedRect(cr, 6, 6, w - 12, h - 12, 28);
    cairo_clip(cr);
    auto path = [&](const std::vector<Vec2>& piece) {
      for (size_t i = 0; i < piece.size(); ++i) {
        // World y points up and cairo's down, so y is measured from the top edge. The box's upper
        // left corner lands at pixel (9, 9).
        double x = (piece[i].x - o.left + margin) * ppu, y = (o.top + margin - piece[i].y) * ppu;
        i ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
      }
      cairo_close_path(cr);
    };
    // Wide strokes under the fill give one outline around pieces that touch: no seams between them.
    auto all = [&] {
      // Puts every piece into one path. Stroking or filling consumes that path, so it is rebuilt
      // before each pass that did not preserve it.
      for (const auto& piece : o.solids) path(piece);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    all();
    // Half of each stroke falls outside a piece: 7 pixels of white here against 4.5 of rim colour
    // next, which leaves a pale edge 2.5 pixels wide.
    cairo_set_line_width(cr, 14);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_stroke(cr);
    all();
    cairo_set_line_width(cr, 9);
    SetColor(cr, rim);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w * 0.3, h);
    cairo_pattern_add_color_stop_rgba(g, 0, rim.r * 0.55, rim.g * 0.55, rim.b * 0.55, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, rim.r * 0.3, rim.g * 0.3, rim.b * 0.35, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Veins and facets, clipped to the pieces.
    if (o.lines.empty()) return;
    all();
    // This clip narrows the frame's clip further, and neither is undone, so the lines must stay
    // the last thing drawn.
    cairo_clip(cr);
    for (const auto& line : o.lines)
      for (size_t i = 0; i < line.size(); ++i) {
        double x = (line[i].x - o.left + margin) * ppu, y = (o.top + margin - line[i].y) * ppu;
        i ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
      }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 4);
    SetColor(cr, rim.WithAlpha(0.8f));
    cairo_stroke(cr);
  });
}

// The seed alone fixes where the bubbles sit, so the same colours and seed give the same picture
// each time.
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
      // A linear congruential step that wraps at 64 bits. The top 53 bits, as many as a double
      // holds exactly, become a value from 0 up to but not including 1.
      s = s * 6364136223846793005ull + 1442695040888963407ull;
      return static_cast<double>(s >> 11) / static_cast<double>(1ull << 53);
    };
    for (int i = 0; i < 46; ++i) {
      // Separate declarators are evaluated left to right, so the sequence is used in a fixed
      // order. Merging them into one call's arguments could change the picture.
      double x = next() * 270, y = next() * 480, r = 2 + next() * 8;
      cairo_arc(cr, x, y, r, 0, 6.2832);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.04 + 0.04 * next());
      cairo_fill(cr);
    }
  });
}

}  // namespace

// The builder runs later, so it holds its own copy of the name and looks the outline up again for
// each instance.
ObjectTemplateRef FieldArt::Walls(const std::string& name) {
  return {name, [name](engine::GameObject* parent) {
            const FieldOutline o = FieldShapes::Outline(name);
            auto* root = engine::GameObject::Create("Walls " + name, parent);
            root->SetLayer(PhysicsHelper::LAYER_WALL);
            const engine::Material material{0.1f, 0.6f};
            auto* edges = root->Add<engine::EdgeCollider>();
            edges->SetPoints({{o.left, o.bottom}, {o.right, o.bottom}, {o.right, o.top}, {o.left, o.top}}, true);
            edges->SetMaterial(material);
            // Solid ground around the box, so no spawn point is ever chosen outside the walls.
            const float far = 8;
            struct Block {
              engine::Vec2 centre, size;
            };
            // Each block is pushed out by half its depth, so its inner face lies on the wall. With
            // the left wall at -3.05 the centre is -7.05 and the block spans -11.05 to -3.05. The
            // length of 40 makes neighbouring blocks overlap at the corners.
            for (Block k : {Block{{o.left - far / 2, 0}, {far, 40}}, Block{{o.right + far / 2, 0}, {far, 40}},
                            Block{{0, o.bottom - far / 2}, {40, far}}, Block{{0, o.top + far / 2}, {40, far}}}) {
              auto* block = engine::GameObject::Create("Outside", root);
              block->SetLayer(PhysicsHelper::LAYER_WALL);
              block->transform().SetLocalPosition({k.centre.x, k.centre.y, 0});
              block->Add<engine::BoxCollider>()->SetSize(k.size);
            }
            // The shape's own walls are solid too: spawn points and aiming lines see them.
            for (const auto& piece : o.solids) {
              auto* solid = engine::GameObject::Create("Wall", root);
              solid->SetLayer(PhysicsHelper::LAYER_WALL);
              auto* poly = solid->Add<engine::PolygonCollider>();
              poly->SetPoints(piece);
              poly->SetMaterial(material);
            }
            // Keyed by shape name and by floor or frame, so each picture is painted once however
            // often the walls are built.
            static std::map<std::pair<std::string, bool>, std::shared_ptr<engine::Texture>> cache;
            static const bool reset [[maybe_unused]] = engine::StaticState::Register([] { cache.clear(); });
            for (bool floor : {true, false}) {
              auto* frame = engine::GameObject::Create(floor ? "Floor" : "Frame", root);
              // The sprite is centred on the box, not on the origin: the plain box runs from -4.05
              // to 4.45, so its centre is at y 0.2.
              frame->transform().SetLocalPosition({(o.left + o.right) / 2, (o.bottom + o.top) / 2, 0});
              auto* r = frame->Add<engine::SpriteRenderer>();
              auto& tex = cache[{name, floor}];
              if (!tex) tex = FramePicture(o, floor);
              // Must equal the pixels per unit used in FramePicture, or the drawn walls would
              // drift off the colliders.
              r->sprite = engine::Sprite::Whole(tex, 60);
              r->sortingOrder = floor ? kFloorOrder : kWallsOrder;
            }
            return root;
          }};
}

// Uses the margin FramePicture paints with, so both must change together. The plain box gives
// -3.2, -4.2 and a size of 6.4 by 8.8.
engine::Rect FieldArt::FrameBox(const std::string& name) {
  const FieldOutline o = FieldShapes::Outline(name);
  const float m = static_cast<float>(kFrameMargin);
  return {o.left - m, o.bottom - m, o.right - o.left + 2 * m, o.top - o.bottom + 2 * m};
}

// Any name other than GreenBack gets the blue picture, while the template keeps the name it was
// asked for.
ObjectTemplateRef FieldArt::Backdrop(const std::string& name) {
  bool green = name == "GreenBack";
  return {name, [green](engine::GameObject* parent) {
            auto* o = engine::GameObject::Create(green ? "Backdrop Green" : "Backdrop Blue", parent);
            o->transform().SetLocalPosition({0, 0.2f, 0});
            auto* r = o->Add<engine::SpriteRenderer>();
            static std::shared_ptr<engine::Texture> pics[2];
            static const bool reset [[maybe_unused]] = engine::StaticState::Register([] { pics[0].reset(), pics[1].reset(); });
            auto& tex = pics[green ? 1 : 0];
            if (!tex)
              tex = green ? BackPicture(Color::FromRGBA8(22, 60, 52), Color::FromRGBA8(14, 30, 38), 7)
                          : BackPicture(Color::FromRGBA8(40, 30, 78), Color::FromRGBA8(18, 36, 64), 5);
            // 480 pixels shown over 13 units, so the backdrop is 13 units tall and about 7.3 wide.
            r->sprite = engine::Sprite::Whole(tex, 480 / 13.f);
            r->sortingOrder = kBackdropOrder;
            return o;
          }};
}

// Reads each template's name before replacing it. The new template carries the same name, so
// binding a second time gives the same result.
void FieldArt::BindDatabase(LevelDatabase& db) {
  for (auto& s : db.levelShapes) s.templ = Walls(s.templ.name);
  for (auto& b : db.levelBackgrounds) b.templ = Backdrop(b.templ.name);
  for (auto& f : db.branches) f.requirementUITemplate = RequirementBehavior::SlotTemplate(f.backgroundColor);
}

}  // namespace game
