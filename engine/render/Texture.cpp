/*
 * Keeps pictures as packed pixels in memory and makes device textures from them when first asked.
 * Device, MaskDevice and SizedDevice compare the stored device generation with the current one,
 * drop handles of a lost device and upload again from the pixels. The texture owns those handles,
 * and moving it passes them on. SpriteAtlas packs many pictures into one such texture and hands
 * out sprites that share it.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Painter.h"

namespace engine {

// Red sits in the highest byte and alpha in the lowest, as SDL_PIXELFORMAT_RGBA8888 defines its
// 32-bit value: opaque red is 0xFF0000FF.
uint32_t Texture::Pack(Color c) {
  return (uint32_t(ToByte(c.r)) << 24) | (uint32_t(ToByte(c.g)) << 16) | (uint32_t(ToByte(c.b)) << 8) |
         uint32_t(ToByte(c.a));
}

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, std::vector<uint32_t> rgba, std::string name) {
  // Uploads and resizing later read w * h pixels without checking, so a buffer of another length
  // is refused here.
  if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * h) return nullptr;
  auto t = std::make_shared<Texture>();
  t->w_ = w;
  t->h_ = h;
  t->pixels_ = std::move(rgba);
  t->name_ = std::move(name);
  return t;
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
  if (!surface) return nullptr;
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA8888, 0);
  if (!conv) return nullptr;
  std::vector<uint32_t> px(static_cast<size_t>(conv->w) * conv->h);
  SDL_LockSurface(conv);
  // Row by row, because a surface's pitch may be larger than its width times 4.
  for (int y = 0; y < conv->h; ++y)
    std::memcpy(&px[static_cast<size_t>(y) * conv->w], static_cast<uint8_t*>(conv->pixels) + y * conv->pitch,
                conv->w * 4);
  SDL_UnlockSurface(conv);
  int w = conv->w, h = conv->h;
  // Frees the converted copy; the surface passed in remains the caller's.
  SDL_FreeSurface(conv);
  return FromPixels(w, h, std::move(px), std::move(name));
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    Log::Error("[Graphics]: cannot read " + path + ": " + IMG_GetError());
    return nullptr;
  }
  auto t = FromSurface(s, path);
  SDL_FreeSurface(s);
  return t;
}

std::shared_ptr<Texture> Texture::White() {
  static std::shared_ptr<Texture> white = FromPixels(1, 1, {0xFFFFFFFFu}, "white");
  return white;
}

// The handles are taken out of the source, so its destructor has none left to destroy a second
// time.
Texture::Texture(Texture&& other) noexcept
    : w_(other.w_), h_(other.h_), name_(std::move(other.name_)), pixels_(std::move(other.pixels_)),
      tex_(std::exchange(other.tex_, nullptr)), mask_(std::exchange(other.mask_, nullptr)),
      sized_(std::exchange(other.sized_, {})), sizedUses_(other.sizedUses_), deviceGeneration_(other.deviceGeneration_) {
  other.w_ = other.h_ = 0;
}

Texture& Texture::operator=(Texture&& other) noexcept {
  // Without this check a self-assignment would release its own device textures.
  if (this == &other) return *this;
  ReleaseDevice();
  w_ = std::exchange(other.w_, 0);
  h_ = std::exchange(other.h_, 0);
  name_ = std::move(other.name_);
  pixels_ = std::move(other.pixels_);
  tex_ = std::exchange(other.tex_, nullptr);
  mask_ = std::exchange(other.mask_, nullptr);
  sized_ = std::exchange(other.sized_, {});
  sizedUses_ = other.sizedUses_;
  deviceGeneration_ = other.deviceGeneration_;
  return *this;
}

Texture::~Texture() { ReleaseDevice(); }

void Texture::ReleaseDevice() {
  // Textures of an earlier device went with it; only the current one's are ours to free.
  if (deviceGeneration_ == Graphics::DeviceGeneration()) {
    if (tex_) SDL_DestroyTexture(tex_);
    if (mask_) SDL_DestroyTexture(mask_);
    for (SizedCopy& c : sized_) SDL_DestroyTexture(c.device);
  }
  tex_ = mask_ = nullptr;
  sized_.clear();
}

// The caller owns the result. Null when there is no device or the texture cannot be created;
// callers keep no handle then, so a later request tries again.
static SDL_Texture* Upload(const std::vector<uint32_t>& px, int w, int h) {
  SDL_Renderer* r = Graphics::Device();
  if (!r) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

SDL_Texture* Texture::Device() {
  if (deviceGeneration_ != Graphics::DeviceGeneration()) {
    tex_ = mask_ = nullptr;  // the old device took its textures with it
    sized_.clear();
    deviceGeneration_ = Graphics::DeviceGeneration();
  }
  if (!tex_) tex_ = Upload(pixels_, w_, h_);
  return tex_;
}

SDL_Texture* Texture::MaskDevice() {
  // Called for its generation check, which clears a mask left from an earlier device before the
  // test below.
  Device();
  if (!mask_) {
    std::vector<uint32_t> m(pixels_.size());
    // White with the picture's own alpha: 0x33669980 becomes 0xFFFFFF80.
    for (size_t i = 0; i < m.size(); ++i) m[i] = 0xFFFFFF00u | (pixels_[i] & 0xFFu);
    mask_ = Upload(m, w_, h_);
  }
  return mask_;
}

SDL_Texture* Texture::SizedDevice(int w, int h, bool mask) {
  // Device() also drops stale sized copies here, before they are searched. A null answer tells the
  // caller to use the full-size texture.
  if (!Device() || w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
  // Serves as a clock for finding the least recently used copy.
  ++sizedUses_;
  for (SizedCopy& c : sized_)
    if (c.w == w && c.h == h && c.mask == mask) {
      c.lastUse = sizedUses_;
      return c.device;
    }
  // Premultiplied and filtered over every source pixel a target pixel covers: thin lines of a
  // large picture drawn small stay, faintly, where sampling would drop or keep them by chance.
  cairo_surface_t* from = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w_, h_);
  unsigned char* data = cairo_image_surface_get_data(from);
  const int stride = cairo_image_surface_get_stride(from);
  for (int y = 0; y < h_; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w_; ++x) {
      uint32_t v = pixels_[static_cast<size_t>(y) * w_ + x], a = v & 255;
      // Cairo's ARGB32 wants colours multiplied by alpha. Adding 127 rounds to nearest: colour 200
      // at alpha 128 gives 25727 / 255 = 100.
      auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pre((v >> 24) & 255) << 16) | (pre((v >> 16) & 255) << 8) | pre((v >> 8) & 255);
    }
  }
  // Cairo has to be told that its pixels were written directly.
  cairo_surface_mark_dirty(from);
  std::shared_ptr<Texture> resized = Paint(w, h, name_, [&](cairo_t* cr) {
    cairo_scale(cr, static_cast<double>(w) / w_, static_cast<double>(h) / h_);
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
  });
  cairo_surface_destroy(from);
  if (!resized) return nullptr;
  std::vector<uint32_t> px = resized->pixels();
  // The colours are dropped after resizing, so the mask has the same smoothed edges as the
  // picture's copy.
  if (mask)
    for (uint32_t& p : px) p = 0xFFFFFF00u | (p & 0xFFu);
  SDL_Texture* device = Upload(px, w, h);
  if (!device) return nullptr;
  // Room is made once the new upload has succeeded, so a failure costs no existing copy. The
  // evicted handle is destroyed, so callers should ask again for each draw instead of storing the
  // pointer.
  if (sized_.size() >= kSizedCopies) {
    auto oldest = std::min_element(sized_.begin(), sized_.end(), [](auto& a, auto& b) { return a.lastUse < b.lastUse; });
    SDL_DestroyTexture(oldest->device);
    sized_.erase(oldest);
  }
  sized_.push_back({w, h, mask, device, sizedUses_});
  return device;
}

SDL_Surface* Texture::ViewSurface() const {
  // The surface borrows the pixels without copying: this texture must outlive it and keep its
  // pixel buffer. The caller frees the surface, which leaves the pixels alone.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels_.data()), w_, h_, 32, w_ * 4,
                                            SDL_PIXELFORMAT_RGBA8888);
}

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture> t, float ppu, std::string name) {
  auto s = std::make_shared<Sprite>();
  // The size is read before t is moved from; t must not be null.
  s->rect = {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
  s->texture = std::move(t);
  s->pixelsPerUnit = ppu;
  s->name = std::move(name);
  return s;
}

// Packs pictures on shelves, left to right and then downwards. Returns null when a picture is too
// wide for maxWidth or its pixel count does not match its size. With no pictures the atlas is a
// transparent texture of 1 by 4.
std::unique_ptr<SpriteAtlas> SpriteAtlas::Build(const std::vector<Input>& pictures, int maxWidth) {
  // Transparent space between pictures, so that linear filtering at an edge does not pick up a
  // neighbour.
  const int gutter = 2;
  std::vector<size_t> order(pictures.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Tallest first, so the first picture on a shelf sets its height and less space is wasted.
  // Indices are sorted, which leaves the input order for the loops below.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pictures[a].h > pictures[b].h; });
  struct Place {
    int x, y;
  };
  std::vector<Place> at(pictures.size());
  int x = gutter, y = gutter, shelf = 0, width = 0;
  for (size_t i : order) {
    const auto& p = pictures[i];
    if (p.w + 2 * gutter > maxWidth) return nullptr;
    // With maxWidth 64 and two pictures 30 wide and 20 high, the first sits at x = 2; the second
    // would need 34 + 30 + 2 = 66, so it starts a shelf at y = 2 + 20 + 2 = 24.
    if (x + p.w + gutter > maxWidth) {
      x = gutter;
      y += shelf + gutter;
      shelf = 0;
    }
    at[i] = {x, y};
    x += p.w + gutter;
    width = std::max(width, x);
    shelf = std::max(shelf, p.h);
  }
  int height = y + shelf + gutter;
  width = std::max(width, 1);
  std::vector<uint32_t> px(static_cast<size_t>(width) * height, 0);
  auto atlas = std::make_unique<SpriteAtlas>();
  for (size_t i = 0; i < pictures.size(); ++i) {
    const auto& p = pictures[i];
    if (p.rgba.size() != static_cast<size_t>(p.w) * p.h) return nullptr;
    for (int row = 0; row < p.h; ++row)
      std::copy_n(&p.rgba[static_cast<size_t>(row) * p.w], p.w, &px[static_cast<size_t>(at[i].y + row) * width + at[i].x]);
  }
  atlas->texture_ = Texture::FromPixels(width, height, std::move(px), "atlas");
  for (size_t i = 0; i < pictures.size(); ++i) {
    auto s = std::make_shared<Sprite>();
    s->texture = atlas->texture_;
    s->rect = {static_cast<float>(at[i].x), static_cast<float>(at[i].y), static_cast<float>(pictures[i].w),
               static_cast<float>(pictures[i].h)};
    s->pivot = pictures[i].pivot;
    s->pixelsPerUnit = pictures[i].pixelsPerUnit;
    s->name = pictures[i].name;
    // Of pictures with the same name, the last one is kept.
    atlas->sprites_[s->name] = s;
  }
  return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::Get(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second;
}

}  // namespace engine
