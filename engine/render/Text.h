#pragma once
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/StaticState.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class FontStyle { Regular, Bold };
enum class TextAlign { Left, Center, Right };

// The typefaces text is drawn in, by pixel size, each opened once. A style draws from the file it
// was given, else from the system font configuration's best match for a family pattern, looked up
// when the style is first drawn; unless told otherwise "sans-serif", bold for Bold.
class Fonts {
 public:
  static TTF_Font* Get(int pixelSize, FontStyle style = FontStyle::Regular);
  // Draws `style` from `file`; an empty one looks `family` up instead (the default when both are
  // empty). Sizes of that style opened before close.
  static void Use(FontStyle style, const std::string& file, const std::string& family = "");
  // The file `style` draws from; empty, with the pattern logged, when the system has no match.
  static std::string Path(FontStyle style);
  // The file of the system's best match for a pattern such as "Sans:bold"; empty when none.
  static std::string FindFamily(const std::string& pattern);
  static std::string DefaultFamily(FontStyle style);
  // Closes every font and returns each style to its default.
  static void Shutdown();
  // The same, keeping the font library open: a new runtime starts from the defaults.
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);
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
