#pragma once
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Renderer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class FontStyle { Regular, Bold };
enum class TextAlign { Left, Center, Right };

// DejaVu fonts by pixel size, opened once.
class Fonts {
 public:
  static TTF_Font* Get(int pixelSize, FontStyle style = FontStyle::Regular);
  static void Shutdown();
  static std::string Path(FontStyle style);
};

// Rendered lines of text as white textures, tinted when drawn; least recently used go first.
class TextCache {
 public:
  static std::shared_ptr<Texture> Get(const std::string& text, int pixelSize, FontStyle style = FontStyle::Regular,
                                      int wrapWidth = 0, TextAlign align = TextAlign::Center);
  static Vec2 Measure(const std::string& text, int pixelSize, FontStyle style = FontStyle::Regular,
                      int wrapWidth = 0);
  static size_t Size();
  static void Clear();
  static constexpr size_t kCapacity = 256;
};

// A line of text placed in the world.
class TextRenderer : public Renderer {
 public:
  std::string text;
  float lineHeight = 0.5f;  // world units
  Color color = Color::White();
  FontStyle style = FontStyle::Bold;
  TextAlign alignment = TextAlign::Center;
  void Draw(const Camera& camera) override;

 private:
  SDL_Vertex verts_[4];
};

}  // namespace engine
