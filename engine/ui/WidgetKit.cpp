/*
 * Builds ready-made widget objects out of UIRect, Image, Text and Button. MakeButton stacks the
 * other builders: Panel supplies the object and its rounded background, Label the stretched text
 * on top. Panels made with rounding draw on RoundedSprite, whose default picture is painted once
 * and shared, while the tap feedback is one callback shared by every button made here.
 */
#include "engine/ui/WidgetKit.h"

#include <cmath>

#include "engine/scene/StaticState.h"

namespace engine {

namespace {
std::function<void()> buttonFeedback;
const bool feedbackReset [[maybe_unused]] = StaticState::Register([] { buttonFeedback = nullptr; });
}  // namespace

void SetButtonFeedback(std::function<void()> feedback) { buttonFeedback = std::move(feedback); }

// Needs radius * 2 <= size, since the clamps below take radius as their lower bound and size -
// radius as the upper.
std::shared_ptr<Sprite> RoundedSprite(int size, int radius) {
  static std::shared_ptr<Sprite> cached;
  static const bool reset [[maybe_unused]] = StaticState::Register([] { cached.reset(); });
  // Only the default 48/16 picture is kept; another size or radius is painted anew on each call.
  if (cached && size == 48 && radius == 16) return cached;
  std::vector<uint32_t> px(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // (cx, cy) is the nearest point of the inner rectangle, so alpha falls off only at the
      // rounded corners. With 48/16, pixel (4, 4) lies 16.26 from (16, 16) and gets alpha 0.24,
      // while pixel (0, 24) lies 15.5 away and stays opaque.
      float cx = std::clamp(x + 0.5f, static_cast<float>(radius), static_cast<float>(size - radius));
      float cy = std::clamp(y + 0.5f, static_cast<float>(radius), static_cast<float>(size - radius));
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      px[static_cast<size_t>(y) * size + x] = Texture::Pack(Color::White().WithAlpha(std::clamp(radius - d + 0.5f, 0.f, 1.f)));
    }
  auto s = Sprite::Whole(Texture::FromPixels(size, size, std::move(px), "rounded"));
  for (float& b : s->border) b = static_cast<float>(radius);
  if (size == 48 && radius == 16) cached = s;
  return s;
}

GameObject* Panel(const std::string& name, GameObject* parent, Color color, bool rounded) {
  auto* o = GameObject::Create(name, parent);
  auto* img = o->Add<Image>();
  img->color = color;
  if (rounded) {
    img->sprite = RoundedSprite();
    img->type = Image::Type::Sliced;
  }
  return o;
}

Text* Label(GameObject* parent, const std::string& s, float size, TextAlign align) {
  auto* o = GameObject::Create("Text", parent);
  UIRect::Of(o)->Stretch();
  auto* t = o->Add<Text>();
  t->text = s;
  t->fontSize = size;
  t->alignment = align;
  return t;
}

Button* MakeButton(GameObject* parent, const std::string& label, Color color, std::function<void()> onClick,
                           Vec2 size) {
  auto* o = Panel("Button " + label, parent, color);
  UIRect::Of(o)->sizeOffset = size;
  auto* b = o->Add<Button>();
  b->AddListener([onClick = std::move(onClick)] {
    // Read at the tap, not when the button is made, so a later SetButtonFeedback also reaches
    // existing buttons.
    if (buttonFeedback) buttonFeedback();
    if (onClick) onClick();
  });
  Label(o, label, size.y * 0.4f)->color = Color::FromRGBA8(28, 20, 44);
  return b;
}

void Place(GameObject* o, Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 size, Vec2 pos) {
  auto* r = UIRect::Of(o);
  r->anchorMin = amin;
  r->anchorMax = amax;
  r->pivot = pivot;
  r->sizeOffset = size;
  r->anchoredPosition = pos;
}

}  // namespace engine
