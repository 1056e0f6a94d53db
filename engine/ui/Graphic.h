#pragma once
// Drawable widgets: the base with colour and hit flag, and images (sprite or plain colour).
#include <memory>
#include <span>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/UIRect.h"

struct SDL_Texture;

namespace engine {

// What a widget draws with: its rect's map to pixels and the opacity of the groups above it.
struct UIDrawContext {
  Affine2 toScreen;  // local units to pixels, y up
  Rect rect;         // local
  float alpha = 1;
  float screenHeight = 0;
  // Triangles in local units; converted to the device's top-left pixels here. Callers pass
  // arrays of their own: a frame draws without touching the heap.
  void DrawTriangles(SDL_Texture* texture, std::span<const Vec2> local, std::span<const Vec2> uv, Color c,
                     std::span<const int> indices) const;
  void DrawQuad(SDL_Texture* texture, Rect local, Rect uv, Color c) const;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool hitTarget = true;

  UIRect* uiRect() { return UIRect::Of(&gameObject()); }
  // Set by a button's transition; multiplies the colour when drawn.
  void SetStateTint(Color c) { stateTint_ = c; }
  Color stateTint() const { return stateTint_; }
  virtual void Draw(const UIDrawContext& ctx) = 0;
  // Hit test in local units; the rectangle by default.
  virtual bool HitTest(Vec2 local, const Rect& rect) const { return rect.Contains(local); }

 protected:
  void Awake() override { UIRect::Of(&gameObject()); }
  Color stateTint_ = Color::White();
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  std::shared_ptr<Sprite> sprite;  // plain colour when none
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;
  float pixelsPerUnitMultiplier = 1;

  void SetNativeSize();  // the sprite's size in canvas units
  void Draw(const UIDrawContext& ctx) override;

 private:
  Rect DrawRect(const Rect& r) const;
  void DrawSliced(const UIDrawContext& ctx, SDL_Texture* tex, Rect r, Color c);
  void DrawFilled(const UIDrawContext& ctx, SDL_Texture* tex, Rect r, Rect uv, Color c);
};

}  // namespace engine
