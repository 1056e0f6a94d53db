/*
 * Renders strings to white textures and draws them as tinted quads. Three shared stores back this:
 * open fonts by size and style, a list of rendered texts with the latest used first, and an index
 * of iterators into that list. TextRenderer::Draw asks TextCache::Get for a texture, which on a
 * miss takes a font from Fonts::Get and renders. Fonts::Shutdown empties all three stores.
 */
#include "engine/render/Text.h"

#include <SDL_ttf.h>

#include <list>
#include <map>
#include <tuple>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
std::map<std::pair<int, int>, TTF_Font*> g_fonts;

using Key = std::tuple<std::string, int, int, int, int>;
struct Entry {
  Key key;
  std::shared_ptr<Texture> texture;
};
std::list<Entry> g_lru;
std::map<Key, std::list<Entry>::iterator> g_index;
}  // namespace

std::string Fonts::Path(FontStyle style) {
  return style == FontStyle::Bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                  : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

TTF_Font* Fonts::Get(int px, FontStyle style) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("[Fonts]: ") + TTF_GetError());
    return nullptr;
  }
  // Clamping comes before the key is built, so requests for 600 and 512 pixels share one open
  // font.
  px = std::clamp(px, 4, 512);
  auto key = std::make_pair(px, static_cast<int>(style));
  if (auto it = g_fonts.find(key); it != g_fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(Path(style).c_str(), px);
  if (!f) {
    Log::Error("[Fonts]: cannot open " + Path(style) + ": " + TTF_GetError());
    return nullptr;
  }
  g_fonts[key] = f;
  return f;
}

void Fonts::Shutdown() {
  TextCache::Clear();
  for (auto& [k, f] : g_fonts) TTF_CloseFont(f);
  g_fonts.clear();
  if (TTF_WasInit()) TTF_Quit();
}

std::shared_ptr<Texture> TextCache::Get(const std::string& text, int px, FontStyle style, int wrapWidth,
                                        TextAlign align) {
  if (text.empty()) return nullptr;
  Key key{text, px, static_cast<int>(style), wrapWidth, static_cast<int>(align)};
  if (auto it = g_index.find(key); it != g_index.end()) {
    // Splicing moves the entry to the front without invalidating its iterator, so g_index needs no
    // update.
    g_lru.splice(g_lru.begin(), g_lru, it->second);
    return it->second->texture;
  }
  TTF_Font* font = Fonts::Get(px, style);
  if (!font) return nullptr;
  SDL_Color white{255, 255, 255, 255};
  // The font is shared by all texts of its size and style, so the alignment is set anew before
  // each render.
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
    // The index entry goes first because its key is read from the list entry about to be popped.
    // Anyone still holding the texture keeps it alive.
    g_index.erase(g_lru.back().key);
    g_lru.pop_back();
  }
  return tex;
}

Vec2 TextCache::Measure(const std::string& text, int px, FontStyle style, int wrapWidth) {
  if (text.empty()) return {};
  if (wrapWidth > 0) {
    // Wrapped text is measured by rendering it, which also puts it in the cache under the default
    // alignment.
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
  // At 100 pixels per unit and a lineHeight of 0.5, k is 50 and the font size 40.
  int px = std::max(4, static_cast<int>(k * 0.8f));
  auto tex = TextCache::Get(text, px, style);
  if (!tex) return;
  SDL_Texture* dev = tex->Device();
  // A texture as tall as the font's line skip comes out exactly lineHeight high, whatever the
  // pixel size. The width then follows from the texture's proportions.
  float h = lineHeight * tex->height() / static_cast<float>(std::max(1, TTF_FontLineSkip(Fonts::Get(px, style))));
  float w = h * tex->width() / static_cast<float>(tex->height());
  float x0 = alignment == TextAlign::Left ? 0 : alignment == TextAlign::Right ? -w : -w / 2;
  const Mat4& m = transform().LocalToWorld();
  Vec3 c[4] = {{x0, h / 2, 0}, {x0 + w, h / 2, 0}, {x0 + w, -h / 2, 0}, {x0, -h / 2, 0}};
  Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) verts_[i] = MakeVertex(cam.WorldToDevice(m.MultiplyPoint(c[i])), color, uv[i]);
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  Graphics::DrawGeometry(dev, verts_, 4, idx, 6);
}

}  // namespace engine
