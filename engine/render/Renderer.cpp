/*
 * Turns sprites and meshes into device-space vertices for Graphics::DrawGeometry. A renderer is
 * registered with Graphics while enabled, and its Draw takes local points through the object's
 * matrix and then the camera. MeshRenderer draws the same vertices in up to three passes, changing
 * their colours in between: main texture, icon, white overlay. Mesh::Disc and Mesh::Quad build
 * shapes whose texture coordinates put the picture's top row at the largest y.
 */
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"

namespace engine {

void Renderer::OnEnable() { Graphics::Register(this); }
void Renderer::OnDisable() { Graphics::Unregister(this); }

void SpriteRenderer::Draw(const Camera& cam) {
  if (!sprite || !sprite->texture) return;
  SDL_Texture* tex = sprite->texture->Device();
  if (!tex) return;
  const Sprite& s = *sprite;
  Vec2 size = s.SizeInUnits();
  // The pivot is a fraction of the size measured from the bottom left: 0.5 on a sprite 2 units
  // wide puts the left edge at -1.
  float x0 = -s.pivot.x * size.x, y0 = -s.pivot.y * size.y;
  float tw = static_cast<float>(s.texture->width()), th = static_cast<float>(s.texture->height());
  // From texture pixels to 0..1: a rect at x 32, 32 wide, in a texture of 128 spans 0.25 to 0.5.
  float u0 = s.rect.x / tw, u1 = (s.rect.x + s.rect.w) / tw;
  float v0 = s.rect.y / th, v1 = (s.rect.y + s.rect.h) / th;  // v0 is the top row of the picture
  // Flipping swaps texture coordinates and leaves the corners alone, so the sprite mirrors inside
  // the same rectangle even with an off-centre pivot.
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  const Mat4& m = transform().LocalToWorld();
  Vec3 corners[4] = {{x0, y0 + size.y, 0}, {x0 + size.x, y0 + size.y, 0}, {x0 + size.x, y0, 0}, {x0, y0, 0}};
  Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int i = 0; i < 4; ++i) verts_[i] = MakeVertex(cam.WorldToDevice(m.MultiplyPoint(corners[i])), color, uvs[i]);
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  Graphics::DrawGeometry(tex, verts_, 4, idx, 6);
}

// Vertex 0 is the centre and ring r starts at 1 + (r - 1) * segments; the index arithmetic below
// relies on that layout. With 8 segments and 2 rings there are 17 vertices and 8 + 16 = 24
// triangles. The radius must not be zero, as the texture coordinates divide by it.
std::shared_ptr<Mesh> Mesh::Disc(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  if (segments < 3) segments = 3;
  if (rings < 1) rings = 1;
  m->vertices.push_back({0, 0, 0});
  m->uv.push_back({0.5f, 0.5f});
  for (int r = 1; r <= rings; ++r) {
    float rr = radius * r / rings;
    for (int s = 0; s < segments; ++s) {
      float a = 2 * kPi * s / segments;
      Vec3 p{std::cos(a) * rr, std::sin(a) * rr, 0};
      m->vertices.push_back(p);
      m->uv.push_back({0.5f + p.x / (2 * radius), 0.5f - p.y / (2 * radius)});
    }
  }
  for (int s = 0; s < segments; ++s) {
    // The modulo closes the fan: with 8 segments the last triangle is 0, 8, 1.
    m->indices.insert(m->indices.end(), {0, 1 + s, 1 + (s + 1) % segments});
  }
  for (int r = 1; r < rings; ++r) {
    int inner = 1 + (r - 1) * segments, outer = 1 + r * segments;
    for (int s = 0; s < segments; ++s) {
      int s1 = (s + 1) % segments;
      // Two triangles fill each cell between neighbouring rings, wrapping at the last segment as
      // the fan does.
      m->indices.insert(m->indices.end(), {inner + s, outer + s, outer + s1, inner + s, outer + s1, inner + s1});
    }
  }
  return m;
}

std::shared_ptr<Mesh> Mesh::Quad(float w, float h) {
  auto m = std::make_shared<Mesh>();
  m->vertices = {{-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}, {-w / 2, -h / 2, 0}};
  m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

void MaterialProperties::SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
  // Other names are ignored without an error, here and in the setters below; the getters answer
  // them with white or 0.
  if (name == "_Icon_Texture") iconTexture = std::move(t);
}
void MaterialProperties::SetColor(const std::string& name, Color c) {
  if (name == "_Color") color = c;
}
void MaterialProperties::SetFloat(const std::string& name, float v) {
  if (name == "_OverlayValue") overlayValue = std::clamp(v, 0.f, 1.f);
}
Color MaterialProperties::GetColor(const std::string& name) const {
  return name == "_Color" ? color : Color::White();
}
float MaterialProperties::GetFloat(const std::string& name) const {
  return name == "_OverlayValue" ? overlayValue : 0.f;
}

void MeshRenderer::Draw(const Camera& cam) {
  if (!mesh || mesh->vertices.empty()) return;
  const Mesh& m = *mesh;
  const Mat4& w = transform().LocalToWorld();
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  const int* idx = m.indices.empty() ? nullptr : m.indices.data();
  int ni = static_cast<int>(m.indices.size());
  size_t n = m.vertices.size();
  // The quad upright and unrotated on the device, at the same whole-pixel size as the frame
  // before: drawn from copies of the pictures made at that size (a size that changes every
  // frame, as in a grow-in, would only churn them).
  bool sized = false;
  if (asQuad) {
    const Rect& q = *asQuad;
    const Vec3 corners[4] = {{q.x, q.y + q.h, 0}, {q.x + q.w, q.y + q.h, 0}, {q.x + q.w, q.y, 0}, {q.x, q.y, 0}};
    Vec2 d[4];
    for (int i = 0; i < 4; ++i) d[i] = cam.WorldToDevice(w.MultiplyPoint(corners[i]));
    // The top edge must be level and the right edge vertical within a thousandth of a pixel, and
    // the quad must run left to right and top to bottom, so a mirrored one does not count.
    const bool upright = std::abs(d[0].y - d[1].y) < 1e-3f && std::abs(d[1].x - d[2].x) < 1e-3f && d[1].x > d[0].x && d[3].y > d[0].y;
    const int qw = static_cast<int>(std::lround(d[1].x - d[0].x)), qh = static_cast<int>(std::lround(d[3].y - d[0].y));
    // Compare before storing: the members still hold the last frame's size. A quad settling at 64
    // by 64 is drawn from the full textures in its first frame and from sized copies in the
    // second.
    sized = upright && qw == quadW_ && qh == quadH_;
    quadW_ = upright ? qw : 0;
    quadH_ = upright ? qh : 0;
    if (sized) {
      // Whole pixels, so the drawing copies the picture pixel for pixel.
      const float x0 = std::round(d[0].x), y0 = std::round(d[0].y);
      d[0] = {x0, y0};
      d[1] = {x0 + static_cast<float>(qw), y0};
      d[2] = {x0 + static_cast<float>(qw), y0 + static_cast<float>(qh)};
      d[3] = {x0, y0 + static_cast<float>(qh)};
    }
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    n = 4;
    verts_.resize(n);
    for (size_t i = 0; i < n; ++i) verts_[i] = MakeVertex(d[i], properties.color, uvs[i]);
    idx = kQuad;
    ni = 6;
  } else {
    // Forgets the size, so a return to quad drawing starts the comparison afresh.
    quadW_ = quadH_ = 0;
    verts_.resize(n);
    // Colours and texture coordinates count when there is exactly one per vertex; otherwise the
    // material colour alone and a zero coordinate are used.
    bool hasColors = m.colors.size() == n;
    bool hasUv = m.uv.size() == n;
    for (size_t i = 0; i < n; ++i) {
      Color c = hasColors ? m.colors[i] * properties.color : properties.color;
      verts_[i] = MakeVertex(cam.WorldToDevice(w.MultiplyPoint(m.vertices[i])), c, hasUv ? m.uv[i] : Vec2{});
    }
  }
  auto device = [&](Texture& t, bool mask) {
    // SizedDevice may return null, for instance above its size limit; the full-size texture then
    // stands in.
    SDL_Texture* copy = sized ? t.SizedDevice(quadW_, quadH_, mask) : nullptr;
    return copy ? copy : mask ? t.MaskDevice() : t.Device();
  };
  Texture& main = mainTexture ? *mainTexture : *Texture::White();
  Graphics::DrawGeometry(device(main, false), verts_.data(), static_cast<int>(n), idx, ni);
  if (properties.iconTexture) {
    // The icon keeps the alpha of each vertex but drops the tint.
    for (size_t i = 0; i < n; ++i) verts_[i].color = {255, 255, 255, verts_[i].color.a};
    Graphics::DrawGeometry(device(*properties.iconTexture, false), verts_.data(), static_cast<int>(n), idx, ni);
  }
  if (properties.overlayValue > 0) {
    Uint8 a = ToByte(properties.overlayValue);
    // The overlay's strength replaces the vertex alpha, while the mask keeps the main texture's
    // outline. This overwrites the colours, so it comes after the other passes.
    for (size_t i = 0; i < n; ++i) verts_[i].color = {255, 255, 255, a};
    Graphics::DrawGeometry(device(main, true), verts_.data(), static_cast<int>(n), idx, ni);
  }
}

}  // namespace engine
