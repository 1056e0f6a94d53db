/*
 * Builds the game's common widgets and paints their pictures in code, so they need no image files.
 * The pictures are painted on first use, one pixel at a time or with cairo, and kept in function
 * statics that a handler registered with StaticState empties. Panel makes an object with an Image.
 * MakeButton builds on it, adding a Button and a Label, while Place sets the whole rect of a
 * widget that already exists.
 */
#include "ui/WidgetKit.h"

#include <cmath>

#include "core/audio/AudioController.h"
#include "engine/render/Painter.h"
#include "engine/scene/StaticState.h"

namespace ui {

using engine::Color;

std::shared_ptr<engine::Sprite> RoundedSprite(int size, int radius) {
  static std::shared_ptr<engine::Sprite> cached;
  // Registered once, on the first call. The handler drops just this reference: widgets that hold
  // the sprite keep it alive, and the next call paints a new one.
  static const bool reset [[maybe_unused]] = engine::StaticState::Register([] { cached.reset(); });
  // Just the default 48/16 pair is cached; another size or radius is painted anew on each call, so
  // keep the result if it is needed often.
  if (cached && size == 48 && radius == 16) return cached;
  std::vector<uint32_t> px(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The nearest point of the square inset by the radius: pixels inside it get d = 0, and only
      // those near a corner get a round falloff. With 48 and 16, pixel (0, 0) clamps to (16, 16),
      // so d is about 21.9 and alpha 0; pixel (24, 0) has d = 15.5 and alpha 1. The radius must
      // not exceed half the size, or std::clamp's bounds would cross.
      float cx = std::clamp(x + 0.5f, static_cast<float>(radius), static_cast<float>(size - radius));
      float cy = std::clamp(y + 0.5f, static_cast<float>(radius), static_cast<float>(size - radius));
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      px[static_cast<size_t>(y) * size + x] = engine::Texture::Pack(Color::White().WithAlpha(std::clamp(radius - d + 0.5f, 0.f, 1.f)));
    }
  auto s = engine::Sprite::Whole(engine::Texture::FromPixels(size, size, std::move(px), "rounded"));
  for (float& b : s->border) b = static_cast<float>(radius);
  if (size == 48 && radius == 16) cached = s;
  return s;
}

std::shared_ptr<engine::Sprite> CoinSprite() {
  static std::shared_ptr<engine::Sprite> coin;
  static const bool reset [[maybe_unused]] = engine::StaticState::Register([] { coin.reset(); });
  if (coin) return coin;
  const int n = 64;
  std::vector<uint32_t> px(static_cast<size_t>(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Pixel centres are mapped to -1..1, so the coin's edge lies at d = 1. Multiplying 1 - d by
      // n / 2 turns it back into pixels, which gives an edge one pixel soft.
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1, d = std::hypot(dx, dy);
      float edge = std::clamp((1 - d) * n * 0.5f, 0.f, 1.f);
      bool rim = d > 0.78f, mark = std::fabs(dx) < 0.14f && std::fabs(dy) < 0.45f;
      Color c = rim ? Color::FromRGBA8(214, 140, 30) : mark ? Color::FromRGBA8(255, 236, 150) : Color::FromRGBA8(250, 196, 50);
      // A highlight centred up and to the left: it adds 0.35 to each channel at its centre and
      // fades to nothing 0.5 away.
      float shine = std::max(0.f, 1 - std::hypot(dx + 0.35f, dy + 0.35f) / 0.5f) * 0.35f;
      px[static_cast<size_t>(y) * n + x] = engine::Texture::Pack({c.r + shine, c.g + shine, c.b + shine, edge});
    }
  coin = engine::Sprite::Whole(engine::Texture::FromPixels(n, n, std::move(px), "coin"));
  return coin;
}

void RegisterTextSprites() { engine::TextSprites::Register("Coins", CoinSprite()); }

std::shared_ptr<engine::Sprite> HeartSprite() {
  static std::shared_ptr<engine::Sprite> heart;
  static const bool reset [[maybe_unused]] = engine::StaticState::Register([] { heart.reset(); });
  if (heart) return heart;
  auto tex = engine::Paint(64, 64, "heart", [](cairo_t* cr) {
    cairo_move_to(cr, 32, 56);
    cairo_curve_to(cr, 6, 38, 2, 22, 10, 13);
    cairo_curve_to(cr, 18, 4, 30, 8, 32, 18);
    cairo_curve_to(cr, 34, 8, 46, 4, 54, 13);
    cairo_curve_to(cr, 62, 22, 58, 38, 32, 56);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.93, 0.27, 0.36, 1);
    // Preserving the path lets the stroke below outline the same heart; a plain fill would consume
    // it.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0.55, 0.08, 0.16, 1);
    cairo_stroke(cr);
    cairo_arc(cr, 20, 20, 5, 0, 6.2832);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
  });
  heart = engine::Sprite::Whole(tex);
  return heart;
}

engine::GameObject* Panel(const std::string& name, engine::GameObject* parent, Color color, bool rounded) {
  auto* o = engine::GameObject::Create(name, parent);
  auto* img = o->Add<engine::Image>();
  img->color = color;
  if (rounded) {
    img->sprite = RoundedSprite();
    img->type = engine::Image::Type::Sliced;
  }
  return o;
}

engine::Text* Label(engine::GameObject* parent, const std::string& s, float size, engine::TextAlign align) {
  auto* o = engine::GameObject::Create("Text", parent);
  engine::UIRect::Of(o)->Stretch();
  auto* t = o->Add<engine::Text>();
  t->text = s;
  t->fontSize = size;
  t->alignment = align;
  return t;
}

engine::Button* MakeButton(engine::GameObject* parent, const std::string& label, Color color, std::function<void()> onClick,
                           engine::Vec2 size) {
  auto* o = Panel("Button " + label, parent, color);
  engine::UIRect::Of(o)->sizeOffset = size;
  auto* b = o->Add<engine::Button>();
  // The click sound comes first, then the callback. An empty callback is allowed and leaves a
  // button that just clicks.
  b->AddListener([onClick = std::move(onClick)] {
    core::AudioController::PlayNamed(&core::AudioClips::buttonSound);
    if (onClick) onClick();
  });
  // The text scales with the button: the default height of 120 gives a font size of 48.
  Label(o, label, size.y * 0.4f)->color = Color::FromRGBA8(28, 20, 44);
  return b;
}

void Place(engine::GameObject* o, engine::Vec2 amin, engine::Vec2 amax, engine::Vec2 pivot, engine::Vec2 size, engine::Vec2 pos) {
  auto* r = engine::UIRect::Of(o);
  r->anchorMin = amin;
  r->anchorMax = amax;
  r->pivot = pivot;
  r->sizeOffset = size;
  r->anchoredPosition = pos;
}

}  // namespace ui
