#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

// RGBA pixels kept beside the device texture, so derived textures (the white mask of the
// overlay pass) can be made later and tests can read what was drawn into it. It owns its device
// textures, so it moves but never copies: two owners would free them twice.
class Texture {
 public:
  Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;
  static std::shared_ptr<Texture> FromPixels(int w, int h, std::vector<uint32_t> rgba, std::string name = "");
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name = "");
  static std::shared_ptr<Texture> FromFile(const std::string& path);
  static std::shared_ptr<Texture> White();  // 1x1 white
  ~Texture();
  int width() const { return w_; }
  int height() const { return h_; }
  const std::string& name() const { return name_; }
  const std::vector<uint32_t>& pixels() const { return pixels_; }
  SDL_Texture* Device();       // created on first use by the current device
  SDL_Texture* MaskDevice();   // white, with this texture's alpha
  // The picture (or its mask) resampled once to w x h device pixels. Drawn at exactly that size
  // it is a plain copy of pixels, where a scaled draw of it resamples the picture anew on a
  // scratch surface from the heap every time. The last few sizes asked for are kept; nullptr
  // when it cannot be made.
  SDL_Texture* SizedDevice(int w, int h, bool mask = false);
  static uint32_t Pack(Color c);  // to the RGBA8888 layout of pixels()
  // A surface over pixels(), not a copy: the caller frees it before the texture goes.
  SDL_Surface* ViewSurface() const;

 private:
  int w_ = 0, h_ = 0;
  std::string name_;
  std::vector<uint32_t> pixels_;
  SDL_Texture* tex_ = nullptr;
  SDL_Texture* mask_ = nullptr;
  struct SizedCopy {
    int w = 0, h = 0;
    bool mask = false;
    SDL_Texture* device = nullptr;
    uint64_t lastUse = 0;
  };
  static constexpr size_t kSizedCopies = 6;
  std::vector<SizedCopy> sized_;
  uint64_t sizedUses_ = 0;
  uint32_t deviceGeneration_ = 0;

  void ReleaseDevice();
};

struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect rect;                    // pixels within the texture
  Vec2 pivot{0.5f, 0.5f};       // 0..1 within rect
  float pixelsPerUnit = 100;
  std::string name;
  float border[4] = {0, 0, 0, 0};  // left, bottom, right, top in pixels, for nine-slicing
  Vec2 SizeInUnits() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
  static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture> t, float ppu = 100, std::string name = "");
};

// Packs many pictures into one texture at run time (shelf packing, 2 px gutters).
class SpriteAtlas {
 public:
  struct Input {
    std::string name;
    int w = 0, h = 0;
    std::vector<uint32_t> rgba;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
  };
  static std::unique_ptr<SpriteAtlas> Build(const std::vector<Input>& pictures, int maxWidth = 2048);
  std::shared_ptr<Sprite> Get(const std::string& name) const;
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  size_t size() const { return sprites_.size(); }

 private:
  std::shared_ptr<Texture> texture_;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
