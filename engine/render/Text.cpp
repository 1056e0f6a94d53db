/*
 * Finds font files, opens them by size and style, and renders strings into white textures that are
 * tinted when drawn. A text missing from the cache leads from TextCache::Get through Fonts::Get to
 * Fonts::Path, which asks fontconfig if the style has no file yet. Fonts and cached texts sit in
 * global containers without a lock. Whatever closes a font also clears the text cache, so the two
 * stay in step.
 */
#include "engine/render/Text.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <list>
#include <map>
#include <string_view>
#include <tuple>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Keyed by pixel size and style. The map owns the fonts: a pointer from Fonts::Get is valid until
// Use for that style or Shutdown closes it.
std::map<std::pair<int, int>, TTF_Font*> g_fonts;

struct Choice {
  std::string file, family;
  // Set after a failed lookup too, with file left empty, so the search and its error message are
  // not repeated for every text.
  bool resolved = false;
};
Choice g_choice[2];
Choice& ChoiceFor(FontStyle style) { return g_choice[style == FontStyle::Bold ? 1 : 0]; }

using Key = std::tuple<std::string, int, int, int, int>;
struct Entry {
  // Kept here as well so that eviction from the list can find the index entry.
  Key key;
  std::shared_ptr<Texture> texture;
};
// Most recently used at the front. List iterators survive splicing and the removal of other
// entries, which lets g_index store them.
std::list<Entry> g_lru;
// Looked up by a view of the text: drawing a cached text copies nothing. Keys are compared as
// views, so no comparison across the two tuple types is needed (clang's library has none).
using KeyView = std::tuple<std::string_view, int, int, int, int>;
struct KeyLess {
  using is_transparent = void;
  static KeyView View(const Key& k) { return std::apply([](auto&... f) { return KeyView{f...}; }, k); }
  static const KeyView& View(const KeyView& k) { return k; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return View(a) < View(b);
  }
};
std::map<Key, std::list<Entry>::iterator, KeyLess> g_index;
}  // namespace

std::string Fonts::DefaultFamily(FontStyle style) { return style == FontStyle::Bold ? "sans-serif:bold" : "sans-serif"; }

std::string Fonts::FindFamily(const std::string& pattern) {
  // A configuration of our own, destroyed after: nothing of the library's stays behind.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return "";
  std::string file;
  if (FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()))) {
    // Both substitutions must come before the match: they apply the configuration's rules and fill
    // in what the pattern leaves open.
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, wanted, &result)) {
      FcChar8* found = nullptr;
      // The string belongs to the match, so it is copied before the pattern is destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &found) == FcResultMatch && found) file = reinterpret_cast<char*>(found);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(wanted);
  }
  FcConfigDestroy(config);
  return file;
}

void Fonts::Use(FontStyle style, const std::string& file, const std::string& family) {
  Choice& c = ChoiceFor(style);
  // A given file counts as resolved at once. With a family alone, or neither, the lookup waits for
  // Path: Bold with two empty strings becomes "sans-serif:bold", unresolved.
  c = {file, file.empty() && family.empty() ? DefaultFamily(style) : family, !file.empty()};
  for (auto it = g_fonts.begin(); it != g_fonts.end();) {
    if (it->first.second == static_cast<int>(style)) {
      TTF_CloseFont(it->second);
      it = g_fonts.erase(it);
    } else {
      ++it;
    }
  }
  // Cached texts show the old typeface. Textures that callers still hold live on through their
  // shared pointers.
  TextCache::Clear();
}

std::string Fonts::Path(FontStyle style) {
  Choice& c = ChoiceFor(style);
  if (!c.resolved) {
    if (c.family.empty()) c.family = DefaultFamily(style);
    c.file = FindFamily(c.family);
    c.resolved = true;
    if (c.file.empty()) Log::Error("[Fonts]: no font on this system matches '" + c.family + "'");
  }
  return c.file;
}

TTF_Font* Fonts::Get(int px, FontStyle style) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("[Fonts]: ") + TTF_GetError());
    return nullptr;
  }
  // Sizes outside the range share the font at its limit: 2 opens as 4, 600 as 512.
  px = std::clamp(px, 4, 512);
  auto key = std::make_pair(px, static_cast<int>(style));
  if (auto it = g_fonts.find(key); it != g_fonts.end()) return it->second;
  std::string path = Path(style);
  if (path.empty()) return nullptr;
  TTF_Font* f = TTF_OpenFont(path.c_str(), px);
  if (!f) {
    Log::Error("[Fonts]: cannot open " + path + ": " + TTF_GetError());
    return nullptr;
  }
  g_fonts[key] = f;
  return f;
}

void Fonts::UnloadStatic() {
  for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) Use(style, "");
}

void Fonts::Shutdown() {
  // Fonts have to be closed before TTF_Quit ends the library.
  TextCache::Clear();
  for (auto& [k, f] : g_fonts) TTF_CloseFont(f);
  g_fonts.clear();
  for (Choice& c : g_choice) c = {};
  if (TTF_WasInit()) TTF_Quit();
}

std::shared_ptr<Texture> TextCache::Get(const std::string& text, int px, FontStyle style, int wrapWidth,
                                        TextAlign align) {
  if (text.empty()) return nullptr;
  KeyView view{text, px, static_cast<int>(style), wrapWidth, static_cast<int>(align)};
  if (auto it = g_index.find(view); it != g_index.end()) {
    // A hit moves its node to the front without copying; the iterator in the index stays valid.
    g_lru.splice(g_lru.begin(), g_lru, it->second);
    return it->second->texture;
  }
  Key key{text, px, static_cast<int>(style), wrapWidth, static_cast<int>(align)};
  TTF_Font* font = Fonts::Get(px, style);
  if (!font) return nullptr;
  SDL_Color white{255, 255, 255, 255};
  // The alignment is a state of the shared font, so it is set before each rendering.
  TTF_SetFontWrappedAlign(font, align == TextAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
                                : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, wrapWidth)
                                 : TTF_RenderUTF8_Blended(font, text.c_str(), white);
  if (!s) return nullptr;
  auto tex = Texture::FromSurface(s, text);
  SDL_FreeSurface(s);
  g_lru.push_front({key, tex});
  g_index[key] = g_lru.begin();
  while (g_lru.size() > kCapacity) {
    // The index entry goes first, because its key is read from the list node that pop_back
    // destroys.
    g_index.erase(g_lru.back().key);
    g_lru.pop_back();
  }
  return tex;
}

Vec2 TextCache::Measure(const std::string& text, int px, FontStyle style, int wrapWidth) {
  if (text.empty()) return {};
  if (wrapWidth > 0) {
    // Measuring wrapped text renders it and leaves it in the cache, with the default centre
    // alignment; a single line is measured without rendering.
    auto t = Get(text, px, style, wrapWidth);
    return t ? Vec2{static_cast<float>(t->width()), static_cast<float>(t->height())} : Vec2{};
  }
  TTF_Font* font = Fonts::Get(px, style);
  int w = 0, h = 0;
  if (font) TTF_SizeUTF8(font, text.c_str(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

size_t TextCache::Size() { return g_lru.size(); }
void TextCache::Clear() {
  g_lru.clear();
  g_index.clear();
}

void TextRenderer::Draw(const Camera& cam) {
  float k = cam.UnitsToPixels() * lineHeight;
  // The font size is 80% of the line height in pixels: 0.5 units at 100 pixels per unit gives k =
  // 50 and px = 40.
  int px = std::max(4, static_cast<int>(k * 0.8f));
  auto tex = TextCache::Get(text, px, style);
  if (!tex) return;
  SDL_Texture* dev = tex->Device();
  // Scales the texture so that one line skip equals lineHeight: with a skip of 50, a texture 200
  // by 50 and lineHeight 0.5, the text is 2 by 0.5 units. Dividing by the real skip also holds
  // where the font size was clamped.
  float h = lineHeight * tex->height() / static_cast<float>(std::max(1, TTF_FontLineSkip(Fonts::Get(px, style))));
  float w = h * tex->width() / static_cast<float>(tex->height());
  // The object's position is the left end, right end or middle of the text, and its middle
  // vertically.
  float x0 = alignment == TextAlign::Left ? 0 : alignment == TextAlign::Right ? -w : -w / 2;
  const Mat4& m = transform().LocalToWorld();
  Vec3 c[4] = {{x0, h / 2, 0}, {x0 + w, h / 2, 0}, {x0 + w, -h / 2, 0}, {x0, -h / 2, 0}};
  Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) verts_[i] = MakeVertex(cam.WorldToDevice(m.MultiplyPoint(c[i])), color, uv[i]);
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  Graphics::DrawGeometry(dev, verts_, 4, idx, 6);
}

}  // namespace engine
