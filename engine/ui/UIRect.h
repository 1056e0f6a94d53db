#pragma once
// Anchored rectangles: the layout of every widget, in canvas units relative to its parent.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 operator*(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
            b * o.tx + d * o.ty + ty};
  }
  static Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2 Rotate(float degrees);
  float ScaleY() const { return std::sqrt(c * c + d * d); }
  bool Invert(Affine2& out) const;
};

class UIRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};  // of the pivot from the anchors' reference point
  Vec2 sizeOffset{100, 100};     // size beyond the anchors' span

  // Edges as offsets from the anchors: lower-left and upper-right corners.
  Vec2 offsetMin() const { return anchoredPosition - Vec2{sizeOffset.x * pivot.x, sizeOffset.y * pivot.y}; }
  Vec2 offsetMax() const { return anchoredPosition + Vec2{sizeOffset.x * (1 - pivot.x), sizeOffset.y * (1 - pivot.y)}; }
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Fills the parent, with optional insets (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  UIRect* parentRect() const;
  // The rectangle in its own units, relative to the pivot.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // From this rectangle's units to screen pixels (origin bottom left, y up).
  Affine2 LocalToScreen() const;
  // Lower left, upper left, upper right, lower right, in screen pixels.
  void GetWorldCorners(Vec2 out[4]) const;
  Rect ScreenBounds() const;
  bool ContainsScreenPoint(Vec2 p) const;

  // The rect of `o`, added when it has none.
  static UIRect* Of(GameObject* o);

  // Layout arithmetic shared by the walkers: a child's rect and its placement in the parent's units.
  static Rect ChildRect(const UIRect& child, Rect parentRect);
  static Affine2 ChildLocal(const UIRect& child, Rect parentRect);
};

}  // namespace engine
