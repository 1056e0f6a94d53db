/*
 * Parses text into paragraphs of word and sprite runs, breaks them into lines at a whole pixel
 * size, and draws or measures those lines. Draw first follows the current language, then has
 * Fitted choose a size and wrapping for the rectangle, and Lines lay the text out at the matching
 * screen pixel size. The preferred sizes use the font size as set and ignore that shrinking. Fits,
 * lines and preferred sizes are cached with the inputs they came from, so a changed field is
 * noticed on the next call.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Language.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<Sprite>>& sprites() {
  static std::map<std::string, std::shared_ptr<Sprite>> m;
  return m;
}

using Line = Text::Line;

// Keeps the sprite's proportions: a 64x32 sprite at height 20 is 40 wide. One without a height
// counts as square.
float SpriteWidth(const Sprite& s, float height) { return s.rect.h > 0 ? height * s.rect.w / s.rect.h : height; }

// Splits paragraphs into lines no wider than wrapPx (0: no wrapping), merging neighbouring words.
std::vector<Line> Layout(const std::vector<std::vector<Text::Run>>& paragraphs, int px, FontStyle style, float wrapPx) {
  std::vector<Line> lines;
  float spriteH = static_cast<float>(px);
  for (const auto& para : paragraphs) {
    // Tokens: each word keeps its trailing spaces; sprites stand alone.
    std::vector<Text::Run> tokens;
    for (const auto& run : para) {
      if (run.sprite) {
        tokens.push_back(run);
        continue;
      }
      size_t i = 0;
      while (i < run.text.size()) {
        size_t end = run.text.find(' ', i);
        // The token ends where the next word starts, so "ab  cd" gives "ab  " and "cd", and
        // joining the tokens restores the text exactly.
        end = end == std::string::npos ? run.text.size() : run.text.find_first_not_of(' ', end);
        if (end == std::string::npos) end = run.text.size();
        tokens.push_back({run.text.substr(i, end - i), nullptr});
        i = end;
      }
    }
    Line line;
    auto flush = [&] {
      lines.push_back(std::move(line));
      line = Line{};
    };
    for (auto& tok : tokens) {
      float w = tok.sprite ? SpriteWidth(*tok.sprite, spriteH) : TextCache::Measure(tok.text, px, style).x;
      // A line breaks only when it already holds something, so a word wider than wrapPx gets a
      // line to itself without an empty line before it.
      if (wrapPx > 0 && line.width > 0 && line.width + w > wrapPx) flush();
      if (!tok.sprite && !line.runs.empty() && !line.runs.back().sprite) {
        line.runs.back().text += tok.text;
        // The joined run is measured as a whole because Draw renders it as one texture, and the
        // sum of separate word widths may differ from that.
        line.widths.back() = TextCache::Measure(line.runs.back().text, px, style).x;
      } else {
        line.runs.push_back(tok);
        line.widths.push_back(w);
      }
      line.width = 0;
      for (float x : line.widths) line.width += x;
    }
    // Runs for an empty paragraph too, so a blank line in the text keeps its height.
    flush();
  }
  return lines;
}

float LineHeight(int px, FontStyle style) { return TextCache::Measure("Ag", px, style).y; }
}  // namespace

void TextSprites::Register(const std::string& name, std::shared_ptr<Sprite> sprite) { sprites()[name] = std::move(sprite); }
std::shared_ptr<Sprite> TextSprites::Get(const std::string& name) {
  auto it = sprites().find(name);
  return it == sprites().end() ? nullptr : it->second;
}
void TextSprites::UnloadStatic() { sprites().clear(); }

std::vector<std::vector<Text::Run>> Text::Parse(const std::string& text) {
  std::vector<std::vector<Run>> out(1);
  size_t i = 0;
  std::string plain;
  auto pushPlain = [&] {
    if (!plain.empty()) out.back().push_back({plain, nullptr});
    plain.clear();
  };
  while (i < text.size()) {
    if (text[i] == '\n') {
      pushPlain();
      out.emplace_back();
      ++i;
      continue;
    }
    if (text.compare(i, 8, "<sprite ") == 0) {
      size_t close = text.find('>', i);
      size_t at = text.find("name=", i);
      // A tag counts only if name= comes before its own closing bracket; otherwise its characters
      // fall through and show as plain text.
      if (close != std::string::npos && at != std::string::npos && at < close) {
        std::string name = text.substr(at + 5, close - at - 5);
        std::erase(name, '"');
        pushPlain();
        if (auto s = TextSprites::Get(name)) out.back().push_back({"", s});
        i = close + 1;
        continue;
      }
    }
    plain += text[i++];
  }
  pushPlain();
  return out;
}

template <class F>
float Text::Remeasured(Measured& m, int px, float wrapPx, F&& measure) {
  // The numbers are compared before the text, which leaves the string comparison for when the rest
  // matches. The stored px starts at -1 and real sizes are at least 1, so the first call measures.
  if (m.px != px || m.wrap != wrapPx || m.style != style || m.text != text) {
    m.value = measure();
    m.text = text;
    m.px = px;
    m.wrap = wrapPx;
    m.style = style;
  }
  return m.value;
}

Text::Text() : language_(Language::Generation()) { hitTarget = false; }

void Text::FollowLanguage() {
  if (language_ == Language::Generation()) return;
  language_ = Language::Generation();
  text = Retranslated(text);
}

float Text::preferredWidth() {
  FollowLanguage();
  int px = std::max(1, static_cast<int>(std::lround(fontSize)));
  float w = Remeasured(preferredW_, px, 0, [&] {
    float widest = 0;
    for (auto& l : Layout(Parse(text), px, style, 0)) widest = std::max(widest, l.width);
    return widest;
  });
  // Measured at the rounded size, then scaled to the exact one: a fontSize of 36.4 is measured at
  // 36 and multiplied by 36.4 / 36.
  return w * fontSize / px;
}

float Text::preferredHeight() {
  FollowLanguage();
  int px = std::max(1, static_cast<int>(std::lround(fontSize)));
  float wrapW = wrap ? uiRect()->rect().w * px / fontSize : 0;
  float h = Remeasured(preferredH_, px, wrapW, [&] {
    return Layout(Parse(text), px, style, wrapW).size() * LineHeight(px, style);
  });
  return h * fontSize / px;
}

Vec2 Text::DrawnExtent() {
  FollowLanguage();
  Rect r = uiRect()->rect();
  const Fit& fit = Fitted(r);
  int px = std::max(1, static_cast<int>(std::lround(fit.size)));
  float k = fit.size / px;
  auto lines = Layout(Parse(text), px, style, fit.wraps ? r.w / k : 0);
  float w = 0;
  for (auto& l : lines) w = std::max(w, l.width);
  return {w * k, lines.size() * LineHeight(px, style) * k};
}

const Text::Fit& Text::Fitted(Rect r) {
  if (fit_.text == text && fit_.fontSize == fontSize && fit_.minFontSize == minFontSize && fit_.w == r.w &&
      fit_.h == r.h && fit_.style == style && fit_.wrap == wrap)
    return fit_;
  auto paragraphs = Parse(text);
  auto fits = [&](float size, bool wraps) {
    int px = std::max(1, static_cast<int>(std::lround(size)));
    float k = size / px;
    auto lines = Layout(paragraphs, px, style, wraps ? r.w / k : 0);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    // The half unit of slack keeps rounding from shrinking a text whose rectangle was sized to it
    // exactly.
    return w * k <= r.w + 0.5f && lines.size() * LineHeight(px, style) * k <= r.h + 0.5f;
  };
  // Steps of 5 percent, but at least 1 so small sizes still move: 40 goes to 38, 10 to 9.
  auto smaller = [](float size) { return size - std::max(1.f, size * 0.05f); };
  auto largest = [&](float from, float floor, bool wraps) {
    float size = from;
    while (size > floor && !fits(size, wraps)) size = std::max(floor, smaller(size));
    // The floor comes back even if it was not seen to fit, hence the second test of the result
    // below.
    return size;
  };
  float size = fontSize;
  bool wraps = wrap;
  // A rectangle with no room (not laid out yet) is no reason to shrink.
  if (r.w > 1 && r.h > 1 && !text.empty()) {
    size = largest(fontSize, std::min(minFontSize, fontSize), wraps);
    if (!fits(size, wraps)) {
      // Below the smallest size asked for, the text takes more lines if that keeps it larger.
      float one = largest(size, 1, wraps), more = wraps ? one : largest(size, 1, true);
      // Ties keep the text's own lines: wrapping is switched on only if it gives a strictly larger
      // size, as with 20 against 12.
      wraps = wraps || more > one;
      size = std::max(one, more);
    }
  }
  fit_ = {text, fontSize, minFontSize, r.w, r.h, size, style, wrap, wraps};
  return fit_;
}

const std::vector<Text::Line>& Text::Lines(int px, float wrapPx) {
  if (px != cachedPx_ || wrapPx != cachedWrap_ || style != cachedStyle_ || text != cachedText_) {
    cachedLines_ = Layout(Parse(text), px, style, wrapPx);
    cachedText_ = text;
    cachedPx_ = px;
    cachedWrap_ = wrapPx;
    cachedStyle_ = style;
    cachedLineHeight_ = LineHeight(px, style);
  }
  return cachedLines_;
}

void Text::Draw(const UIDrawContext& ctx) {
  FollowLanguage();
  if (text.empty()) return;
  Color c = color * stateTint_;
  c.a *= ctx.alpha;
  if (c.a <= 0.001f) return;
  float pixelsPerUnit = ctx.toScreen.ScaleY();
  if (pixelsPerUnit <= 1e-4f) return;
  const Rect& r = ctx.rect;
  const Fit& fit = Fitted(r);
  float size = fit.size;
  // Glyphs are rendered at their size on screen to stay sharp: 36 units at 2 pixels per unit give
  // px 72, and toLocal 0.5 brings widths and heights back to units.
  int px = std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit)));
  float toLocal = 1.f / pixelsPerUnit;  // pixels of the rendered text to local units
  const std::vector<Line>& lines = Lines(px, fit.wraps ? r.w * pixelsPerUnit : 0);
  float lineH = cachedLineHeight_ * toLocal;
  float total = lines.size() * lineH;
  // y points up, so top is the upper edge of the first line: with r.y -50, r.h 100 and total 60,
  // Middle gives 30 and Bottom 10.
  float top = verticalAlignment == VAlign::Top      ? r.y + r.h
              : verticalAlignment == VAlign::Bottom ? r.y + total
                                                    : r.y + r.h / 2 + total / 2;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float w = line.width * toLocal;
    float x = alignment == TextAlign::Left ? r.x : alignment == TextAlign::Right ? r.x + r.w - w : r.x + (r.w - w) / 2;
    float yTop = top - li * lineH;
    for (size_t k = 0; k < line.runs.size(); ++k) {
      const Run& run = line.runs[k];
      float rw = line.widths[k] * toLocal;
      if (run.sprite && run.sprite->texture) {
        const Sprite& s = *run.sprite;
        float sh = size, sw = SpriteWidth(s, sh);
        float tw = static_cast<float>(s.texture->width()), th = static_cast<float>(s.texture->height());
        Color sc = Color::White().WithAlpha(c.a);  // sprites keep their own colours
        ctx.DrawQuad(s.texture->Device(), {x, yTop - lineH / 2 - sh / 2, sw, sh},
                     {s.rect.x / tw, s.rect.y / th, s.rect.w / tw, s.rect.h / th}, sc);
      } else if (!run.text.empty()) {
        auto tex = TextCache::Get(run.text, px, style, 0, alignment);
        if (tex) {
          float tw = tex->width() * toLocal, th = tex->height() * toLocal;
          ctx.DrawQuad(tex->Device(), {x, yTop - th, tw, th}, {0, 0, 1, 1}, c);
        }
      }
      // Advances by the laid-out width, even for a run that drew nothing, so the later runs stay
      // where the alignment put them.
      x += rw;
    }
  }
}

}  // namespace engine
