#pragma once
// Coin flights: a cloud of icons bursts from a point of a page, hangs a moment and streams into a
// counter, which bumps for each icon that lands. Kinds are registered by name; clouds run side by side.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/AudioController.h"
#include "core/pool/Pool.h"
#include "core/tween/TweenCase.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticState.h"

namespace engine {
class UIRect;
}

namespace ui {

struct FloatingCloudSettings {
  static constexpr float DEFAULT_RADIUS = 200;
  std::string name;
  float cloudRadius = DEFAULT_RADIUS;
  core::ObjectTemplate elementTemplate;
  std::shared_ptr<engine::Sprite> sprite;
  core::ClipRef appearAudioClip, collectAudioClip;

  FloatingCloudSettings(std::string name, core::ObjectTemplate elementTemplate);
  // Builds its own element: an image of the picture at the given size.
  FloatingCloudSettings(std::string name, std::shared_ptr<engine::Sprite> sprite, engine::Vec2 size);
  FloatingCloudSettings& SetAudio(core::ClipRef appear, core::ClipRef collect);
  FloatingCloudSettings& SetRadius(float radius);
};

class FloatingCloud : public engine::Component {
 public:
  struct Data {
    std::string name;
    core::ObjectTemplate elementTemplate;
    core::ClipRef appearAudioClip, collectAudioClip;
    float cloudRadius = FloatingCloudSettings::DEFAULT_RADIUS;
    std::unique_ptr<core::Pool> pool;  // "FloatingCloud_" + name
  };
  struct Animation;

  std::vector<FloatingCloudSettings> floatingCloudCases;  // authored

  void Init();
  static void RegisterCase(const FloatingCloudSettings& settings);
  static void RegisterCase(Data data);
  static void SpawnCurrency(const std::string& name, engine::UIRect* spawnRect, engine::UIRect* targetRect,
                            int elementsAmount, const std::string& text, core::SimpleCallback onCurrencyHittedTarget);
  static void SpawnCurrency(int32_t hash, engine::UIRect* spawnRect, engine::UIRect* targetRect,
                            int elementsAmount, const std::string& text, core::SimpleCallback onCurrencyHittedTarget);
  static void Clear();
  static size_t RunningCount() { return animations_.size(); }
  static bool IsRegistered(const std::string& name);
  static void UnloadStatic() { Clear(); }

 protected:
  void OnDestroy() override { Clear(); }

 private:
  static void OnAnimationFinished(Animation* animation);
  static inline std::map<int32_t, std::unique_ptr<Data>> registry_;
  static inline std::vector<std::shared_ptr<Animation>> animations_;
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);
};

}  // namespace ui
