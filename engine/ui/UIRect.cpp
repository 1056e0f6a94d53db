/*
 * Resolves anchored rectangles into local rects and screen transforms. Both climb the parents
 * until a root canvas, whose rect is the screen divided by its scale factor and centred on zero,
 * or until an object with no parent rect. Nothing is cached, so a changed anchor or offset shows
 * in the next query, at the cost of a climb per call.
 */
#include "engine/ui/UIRect.h"

#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

Affine2 Affine2::Rotate(float degrees) {
  float r = degrees * 3.14159265f / 180.f, cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

bool Affine2::Invert(Affine2& out) const {
  float det = a * d - b * c;
  // A zero scale flattens the map and cannot be undone; out is then left untouched.
  if (std::fabs(det) < 1e-12f) return false;
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  out = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  return true;
}

void UIRect::SetOffsetMin(Vec2 v) {
  // The opposite corner is read before sizeOffset changes, since it is derived from it; this moves
  // one corner and holds the other.
  Vec2 max = offsetMax();
  sizeOffset = max - v;
  anchoredPosition = v + Vec2{sizeOffset.x * pivot.x, sizeOffset.y * pivot.y};
}

void UIRect::SetOffsetMax(Vec2 v) {
  Vec2 min = offsetMin();
  sizeOffset = v - min;
  anchoredPosition = min + Vec2{sizeOffset.x * pivot.x, sizeOffset.y * pivot.y};
}

void UIRect::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeOffset = {0, 0};
  anchoredPosition = {0, 0};
  // With insets 10 left and 30 right and a centred pivot, sizeOffset.x ends at -40 and
  // anchoredPosition.x at -10.
  SetOffsetMin({left, bottom});
  SetOffsetMax({-right, -top});
}

UIRect* UIRect::parentRect() const {
  GameObject* p = gameObject().parent();
  return p ? p->Get<UIRect>() : nullptr;
}

namespace {
const Canvas* RootCanvasHere(const GameObject& o) {
  const Canvas* c = o.Get<Canvas>();
  return c && c->isRootCanvas() ? c : nullptr;
}
Rect ScreenRectOf(const Canvas& c) {
  float sf = c.scaleFactor();
  float w = static_cast<float>(Screen::width()) / sf, h = static_cast<float>(Screen::height()) / sf;
  return {-w / 2, -h / 2, w, h};
}
}  // namespace

Rect UIRect::ChildRect(const UIRect& ch, Rect pr) {
  Vec2 span{(ch.anchorMax.x - ch.anchorMin.x) * pr.w, (ch.anchorMax.y - ch.anchorMin.y) * pr.h};
  Vec2 s = span + ch.sizeOffset;
  // The origin is the pivot: under a 400 wide parent, anchors 0 to 1 and sizeOffset -40 give width
  // 360, and pivot 0.5 puts x at -180.
  return {-ch.pivot.x * s.x, -ch.pivot.y * s.y, s.x, s.y};
}

Affine2 UIRect::ChildLocal(const UIRect& ch, Rect pr) {
  Vec2 refMin{pr.x + ch.anchorMin.x * pr.w, pr.y + ch.anchorMin.y * pr.h};
  Vec2 refMax{pr.x + ch.anchorMax.x * pr.w, pr.y + ch.anchorMax.y * pr.h};
  Vec2 at{refMin.x + (refMax.x - refMin.x) * ch.pivot.x + ch.anchoredPosition.x,
          refMin.y + (refMax.y - refMin.y) * ch.pivot.y + ch.anchoredPosition.y};
  const Transform& t = ch.transform();
  Vec3 s = t.localScale();
  float z = t.localEulerAngles().z;
  // The child's origin lands on its pivot, and the map scales first, then rotates, then moves, so
  // both act about the pivot.
  Affine2 m = Affine2::Translate(at);
  if (std::fabs(z) > 1e-4f) m = m * Affine2::Rotate(z);
  return m * Affine2::Scale({s.x, s.y});
}

Rect UIRect::rect() const {
  if (const Canvas* c = RootCanvasHere(gameObject())) return ScreenRectOf(*c);
  UIRect* p = parentRect();
  return ChildRect(*this, p ? p->rect() : Rect{});
}

Affine2 UIRect::LocalToScreen() const {
  if (const Canvas* c = RootCanvasHere(gameObject())) {
    float sf = c->scaleFactor();
    return Affine2::Translate({Screen::width() / 2.f, Screen::height() / 2.f}) * Affine2::Scale({sf, sf});
  }
  UIRect* p = parentRect();
  if (!p) return ChildLocal(*this, Rect{});
  return p->LocalToScreen() * ChildLocal(*this, p->rect());
}

void UIRect::GetWorldCorners(Vec2 out[4]) const {
  Rect r = rect();
  Affine2 m = LocalToScreen();
  out[0] = m * Vec2{r.x, r.y};
  out[1] = m * Vec2{r.x, r.y + r.h};
  out[2] = m * Vec2{r.x + r.w, r.y + r.h};
  out[3] = m * Vec2{r.x + r.w, r.y};
}

Rect UIRect::ScreenBounds() const {
  Vec2 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x), y0 = std::min(y0, c[i].y);
    x1 = std::max(x1, c[i].x), y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool UIRect::ContainsScreenPoint(Vec2 p) const {
  Affine2 inv;
  // The point goes into local units instead of the rect going to the screen, so a rotated
  // rectangle is tested exactly and not by its bounds.
  if (!LocalToScreen().Invert(inv)) return false;
  return rect().Contains(inv * p);
}

UIRect* UIRect::Of(GameObject* o) {
  if (!o) return nullptr;
  if (auto* r = o->Get<UIRect>()) return r;
  return o->Add<UIRect>();
}

}  // namespace engine
