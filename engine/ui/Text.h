#pragma once
// Text widgets: size, colour, alignment, wrapping, preferred size and inline sprites.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Text.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Sprites that texts name with <sprite name=X>.
class TextSprites {
 public:
  static void Register(const std::string& name, std::shared_ptr<Sprite> sprite);
  static std::shared_ptr<Sprite> Get(const std::string& name);
  static void UnloadStatic();
};

class Text : public Graphic {
 public:
  enum class VAlign { Top, Middle, Bottom };
  std::string text;
  float fontSize = 36;  // canvas units
  FontStyle style = FontStyle::Bold;
  TextAlign alignment = TextAlign::Center;
  VAlign verticalAlignment = VAlign::Middle;
  bool wrap = false;
  bool autoSize = false;  // shrink down to minFontSize to fit the rectangle
  float minFontSize = 18;

  Text() { raycastTarget = false; }
  void SetText(std::string t) { text = std::move(t); }
  // In canvas units, for the font size as set (and the rect's width when wrapping).
  float preferredWidth();
  float preferredHeight();
  void Draw(const UIDrawContext& ctx) override;

  // A run of the laid-out text: words or a sprite.
  struct Run {
    std::string text;
    std::shared_ptr<Sprite> sprite;
  };
  // Lines of runs; unknown sprite names are dropped.
  static std::vector<std::vector<Run>> Parse(const std::string& text);

 private:
  Vec2 MeasureRuns(const std::vector<std::vector<Run>>& lines, int pixelSize) const;
  float FittedSize(Rect r);
};

}  // namespace engine
