/*
 * Turns widgets into textured triangles. Image::Draw settles the colour, texture and rectangle,
 * then picks a plain quad, a nine-part sliced grid or a partial fill. All three end in
 * DrawTriangles, which maps local points to device pixels. Geometry is built in fixed arrays on
 * the stack, so the vertex limit has to cover the largest shape.
 */
#include "engine/ui/Graphic.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// The most vertices one widget draws at once: a radial fill's fan.
constexpr size_t kMaxFan = 64;
// A full fan has a centre and 65 rim points, since 64 slices need both a first and a last edge: 66
// in all.
constexpr size_t kMaxVertices = kMaxFan + 2;
}  // namespace

void UIDrawContext::DrawTriangles(SDL_Texture* texture, std::span<const Vec2> local, std::span<const Vec2> uv, Color c,
                                  std::span<const int> indices) const {
  if (local.empty() || indices.empty() || uv.size() < local.size()) return;
  SDL_Vertex verts[kMaxVertices];
  // Vertices past the limit are dropped but indices pass through as given, so callers must keep
  // every index below the vertex count.
  size_t n = std::min(local.size(), kMaxVertices);
  for (size_t i = 0; i < n; ++i) {
    Vec2 p = toScreen * local[i];
    // toScreen yields pixels with y up while the device counts from the top, hence the flip.
    verts[i] = MakeVertex({p.x, screenHeight - p.y}, c, uv[i]);
  }
  Graphics::DrawGeometry(texture, verts, static_cast<int>(n), indices.data(), static_cast<int>(indices.size()));
}

void UIDrawContext::DrawQuad(SDL_Texture* texture, Rect r, Rect uv, Color c) const {
  // uv.y is the top of the picture; local y goes up.
  const Vec2 pos[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  const Vec2 tuv[4] = {{uv.x, uv.y + uv.h}, {uv.x + uv.w, uv.y + uv.h}, {uv.x + uv.w, uv.y}, {uv.x, uv.y}};
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(texture, pos, tuv, c, kIdx);
}

namespace {
Rect SpriteUV(const Sprite& s) {
  float tw = static_cast<float>(s.texture->width()), th = static_cast<float>(s.texture->height());
  return {s.rect.x / tw, s.rect.y / th, s.rect.w / tw, s.rect.h / th};
}
}  // namespace

void Image::SetNativeSize() {
  if (!sprite) return;
  // At 100 pixels per unit one sprite pixel is one canvas unit; a sprite 200 pixels wide at 50
  // pixels per unit becomes 400 units wide.
  float k = 100.f / sprite->pixelsPerUnit;
  auto* rt = uiRect();
  rt->anchorMax = rt->anchorMin;
  rt->sizeOffset = {sprite->rect.w * k, sprite->rect.h * k};
}

// Fits the sprite's proportions inside r and centres it. A 200x100 sprite in a 300x300 rect has
// want = 2 and have = 1, so it keeps the width, gets a height of 150 and moves up by 75.
Rect Image::DrawRect(const Rect& r) const {
  if (!preserveAspect || !sprite || sprite->rect.h <= 0 || r.h <= 0) return r;
  float want = sprite->rect.w / sprite->rect.h, have = r.w / r.h;
  if (have > want) {
    float w = r.h * want;
    return {r.x + (r.w - w) / 2, r.y, w, r.h};
  }
  float h = r.w / want;
  return {r.x, r.y + (r.h - h) / 2, r.w, h};
}

void Image::Draw(const UIDrawContext& ctx) {
  Color c = color * stateTint_;
  c.a *= ctx.alpha;
  if (c.a <= 0.001f) return;
  // Without a sprite the white texture leaves just the colour. The shared pointer keeps the
  // texture alive until the draw call is done.
  std::shared_ptr<Texture> tex = sprite && sprite->texture ? sprite->texture : Texture::White();
  Rect uv = sprite && sprite->texture ? SpriteUV(*sprite) : Rect{0, 0, 1, 1};
  Rect r = DrawRect(ctx.rect);
  // Slicing needs the sprite's borders, so a Sliced image without a sprite falls through to the
  // plain quad.
  if (type == Type::Sliced && sprite) DrawSliced(ctx, tex->Device(), r, c);
  else if (type == Type::Filled) DrawFilled(ctx, tex->Device(), r, uv, c);
  else ctx.DrawQuad(tex->Device(), r, uv, c);
}

void Image::DrawSliced(const UIDrawContext& ctx, SDL_Texture* tex, Rect r, Color c) {
  const Sprite& s = *sprite;
  // A larger multiplier makes the borders thinner: 2 halves them. The lower bound keeps the
  // division away from zero.
  float k = 100.f / s.pixelsPerUnit / std::max(pixelsPerUnitMultiplier, 1e-3f);
  // Borders in local units; shrunk together when the rect is smaller than both.
  float l = s.border[0] * k, b = s.border[1] * k, rr = s.border[2] * k, t = s.border[3] * k;
  // Borders of 20 and 40 in a rect 30 wide are scaled by 0.5 to 10 and 20, which leaves a middle
  // column of zero width instead of crossing edges.
  if (l + rr > r.w && l + rr > 0) {
    float f = r.w / (l + rr);
    l *= f, rr *= f;
  }
  if (b + t > r.h && b + t > 0) {
    float f = r.h / (b + t);
    b *= f, t *= f;
  }
  Rect uv = SpriteUV(s);
  float tw = static_cast<float>(s.texture->width()), th = static_cast<float>(s.texture->height());
  float xs[4] = {r.x, r.x + l, r.x + r.w - rr, r.x + r.w};
  float ys[4] = {r.y, r.y + b, r.y + r.h - t, r.y + r.h};
  // Texture cuts use the unscaled borders, so shrunken corners still show their whole picture,
  // squeezed.
  float us[4] = {uv.x, uv.x + s.border[0] / tw, uv.x + uv.w - s.border[2] / tw, uv.x + uv.w};
  // v grows downward in the texture: the bottom of the sprite is uv.y + uv.h.
  float vs[4] = {uv.y + uv.h, uv.y + uv.h - s.border[1] / th, uv.y + s.border[3] / th, uv.y};
  Vec2 pos[16], tuv[16];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      pos[j * 4 + i] = {xs[i], ys[j]};
      tuv[j * 4 + i] = {us[i], vs[j]};
    }
  // Nine cells of two triangles make 54 indices, built once at compile time. The points lie four
  // to a row, so a + 4 is the point above a, and a + 5 the one diagonally across.
  static constexpr auto kIdx = [] {
    std::array<int, 54> idx{};
    size_t at = 0;
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        int a = j * 4 + i;
        for (int v : {a, a + 1, a + 5, a, a + 5, a + 4}) idx[at++] = v;
      }
    return idx;
  }();
  ctx.DrawTriangles(tex, pos, tuv, c, kIdx);
}

void Image::DrawFilled(const UIDrawContext& ctx, SDL_Texture* tex, Rect r, Rect uv, Color c) {
  float f = std::clamp(fillAmount, 0.f, 1.f);
  if (f <= 0) return;
  // Maps a local point to its place in the picture, flipping v because local y goes up. Parts of
  // the picture therefore stay where the full image would show them: a fill reveals it and does
  // not squeeze it.
  auto uvAt = [&](Vec2 p) {
    float u = r.w > 0 ? (p.x - r.x) / r.w : 0, v = r.h > 0 ? (p.y - r.y) / r.h : 0;
    return Vec2{uv.x + u * uv.w, uv.y + (1 - v) * uv.h};
  };
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect part = r;
    if (fillMethod == FillMethod::Horizontal) {
      part.w = r.w * f;
      // Filling from the right moves the left edge: a quarter of a 200 wide rect is 50 wide and
      // starts 150 in.
      if (fillOrigin == 1) part.x = r.x + r.w - part.w;
    } else {
      part.h = r.h * f;
      if (fillOrigin == 1) part.y = r.y + r.h - part.h;
    }
    // Top-left and bottom-right corners, because DrawQuad takes uv.y as the top of the picture.
    Vec2 a = uvAt({part.x, part.y + part.h}), b = uvAt({part.x + part.w, part.y});
    ctx.DrawQuad(tex, part, {a.x, a.y, b.x - a.x, b.y - a.y}, c);
    return;
  }
  // Radial: a fan from the centre, swept from the origin side by fill x 360 degrees.
  static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  float start = kStart[std::clamp(fillOrigin, 0, 3)] * 3.14159265f / 180.f;
  // Angles grow counter-clockwise with y up, so clockwise is negative. From the bottom, a
  // clockwise fill of 0.25 sweeps from -90 to -180 degrees and ends at the left.
  float sweep = f * 2 * 3.14159265f * (fillClockwise ? -1.f : 1.f);
  Vec2 centre = r.center();
  // The slice count follows the fill, so 0.25 takes 16 slices; at least 4 keep a small fill in
  // shape, and the upper bound keeps the arrays from overflowing.
  int steps = std::clamp(static_cast<int>(std::ceil(f * kMaxFan)), 4, static_cast<int>(kMaxFan));
  Vec2 pos[kMaxVertices], tuv[kMaxVertices];
  int idx[3 * kMaxFan];
  pos[0] = centre;
  tuv[0] = uvAt(centre);
  size_t n = 1, ni = 0;
  for (int i = 0; i <= steps; ++i) {
    float ang = start + sweep * static_cast<float>(i) / steps;
    Vec2 d{std::cos(ang), std::sin(ang)};
    // Out to the rectangle's edge along d.
    float tx = std::fabs(d.x) > 1e-6f ? (r.w / 2) / std::fabs(d.x) : 1e9f;
    float ty = std::fabs(d.y) > 1e-6f ? (r.h / 2) / std::fabs(d.y) : 1e9f;
    // The nearer edge ends the ray. In a 100x60 rect at 45 degrees tx is about 70.7 and ty about
    // 42.4, so the point lies on the top edge. A ray parallel to an edge pair gets 1e9 there and
    // the other distance wins.
    Vec2 p = centre + d * std::min(tx, ty);
    pos[n] = p;
    tuv[n++] = uvAt(p);
    // Rim point i is vertex i + 1, so each slice joins the centre, the previous rim point and the
    // newest; the first point has no previous one.
    if (i > 0)
      for (int v : {0, i, i + 1}) idx[ni++] = v;
  }
  ctx.DrawTriangles(tex, {pos, n}, {tuv, n}, c, {idx, ni});
}

}  // namespace engine
