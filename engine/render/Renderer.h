#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;

// Anything drawn in the world. Registered with the device while active and enabled.
class Renderer : public Component {
 public:
  int sortingOrder = 0;
  virtual void Draw(const Camera& camera) = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Graphics;
  uint64_t registrationSeq_ = 0;
};

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false, flipY = false;
  void Draw(const Camera& camera) override;

 private:
  SDL_Vertex verts_[4];
};

struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  std::vector<Color> colors;  // empty: white
  std::vector<int> indices;
  // A disc of `rings` rings and `segments` segments around a centre vertex; uv maps its bounds.
  static std::shared_ptr<Mesh> Disc(float radius, int segments, int rings = 1);
  static std::shared_ptr<Mesh> Quad(float w, float h);
};

// Per-object values of the mesh material, read each time the mesh is drawn.
struct MaterialProperties {
  std::shared_ptr<Texture> iconTexture;  // "_Icon_Texture", drawn over the main texture
  Color color = Color::White();         // "_Color", tints the main texture
  float overlayValue = 0;               // "_OverlayValue": 0 none .. 1 full white

  void SetTexture(const std::string& name, std::shared_ptr<Texture> t);
  void SetColor(const std::string& name, Color c);
  void SetFloat(const std::string& name, float v);
  Color GetColor(const std::string& name) const;
  float GetFloat(const std::string& name) const;
};

class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> mesh;            // may be this renderer's own copy, rewritten each frame
  std::shared_ptr<Texture> mainTexture;  // the material's picture; white when none
  MaterialProperties properties;
  // While set, the mesh is drawn as this rectangle (local units) with its textures whole instead
  // of its triangles: for a shape at rest that the pictures themselves outline. Upright and
  // unrotated it is a plain copy of pixels, far cheaper than many small triangles.
  std::optional<Rect> asQuad;
  void Draw(const Camera& camera) override;

 private:
  std::vector<SDL_Vertex> verts_;
  int quadW_ = 0, quadH_ = 0;  // the quad's size in whole device pixels in the frame before
};

// Device vertex from a device-space position, a colour and a texture coordinate.
inline SDL_Vertex MakeVertex(Vec2 p, Color c, Vec2 uv) {
  return SDL_Vertex{{p.x, p.y}, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}, {uv.x, uv.y}};
}

}  // namespace engine
