#pragma once
// Text widgets: size, colour, alignment, wrapping, preferred size and inline sprites.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Text.h"
#include "engine/scene/StaticState.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Sprites that texts name with <sprite name=X>.
class TextSprites {
 public:
  static void Register(const std::string& name, std::shared_ptr<Sprite> sprite);
  static std::shared_ptr<Sprite> Get(const std::string& name);
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);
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
  // A text never spills out of its rectangle: one too large for it is drawn smaller, down to
  // minFontSize (12 px at 540x960); one that does not fit there either takes more lines or is
  // set smaller still, whichever keeps it larger.
  float minFontSize = 24;

  Text();
  void SetText(std::string t) { text = std::move(t); }
  // In canvas units, for the font size as set (and the rect's width when wrapping).
  float preferredWidth();
  float preferredHeight();
  // The room the text takes in its rectangle as drawn, in canvas units: its widest line and the
  // height of its lines, at the size it is drawn at.
  Vec2 DrawnExtent();
  void Draw(const UIDrawContext& ctx) override;

  // A run of the laid-out text: words or a sprite.
  struct Run {
    std::string text;
    std::shared_ptr<Sprite> sprite;
  };
  // Lines of runs; unknown sprite names are dropped.
  static std::vector<std::vector<Run>> Parse(const std::string& text);
  // A laid-out line: runs with their widths in pixels.
  struct Line {
    std::vector<Run> runs;
    std::vector<float> widths;
    float width = 0;
  };

 private:
  // A text written in another language than the current one is shown again in the current one.
  void FollowLanguage();
  unsigned language_ = 0;
  // The lines at a pixel size and wrap width, laid out again only when one of them or the text changes.
  const std::vector<Line>& Lines(int px, float wrapPx);
  std::string cachedText_;
  int cachedPx_ = -1;
  float cachedWrap_ = -1;
  FontStyle cachedStyle_ = FontStyle::Regular;
  std::vector<Line> cachedLines_;
  float cachedLineHeight_ = 0;  // pixels, for cachedPx_ and cachedStyle_
  Vec2 MeasureRuns(const std::vector<std::vector<Run>>& lines, int pixelSize) const;
  // The size and wrapping that fit a rect, searched again only when the text, its sizes or the rect change.
  struct Fit {
    std::string text;
    float fontSize = -1, minFontSize = -1, w = -1, h = -1, size = 0;
    FontStyle style = FontStyle::Regular;
    bool wrap = false;
    bool wraps = false;  // set on more lines than the text's own
  } fit_;
  const Fit& Fitted(Rect r);
  // A preferred size, measured again only when the text, its pixel size or the wrap width change.
  struct Measured {
    std::string text;
    int px = -1;
    float wrap = -1;
    FontStyle style = FontStyle::Regular;
    float value = 0;
  };
  Measured preferredW_, preferredH_;
  template <class F>
  float Remeasured(Measured& m, int px, float wrap, F&& measure);
};

}  // namespace engine
