#pragma once
// Fits registered rectangles into the screen's safe area, and above the advertising banner.
#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/platform/Screen.h"
#include "engine/scene/StaticState.h"
#include "engine/ui/UIRect.h"

namespace engine {

class NotchSaveArea {
 public:
  std::vector<UIRect*> safePanels;  // authored
  bool conformX = true, conformY = true;

  void Init(Vec2 virtualResolution);
  static void RegisterRect(UIRect* rect);
  static void Refresh(bool force = false);
  static float TopOffset() { return topOffset_; }
  // The banner's height in pixels; the advertising service sets this source.
  static inline std::function<float()> BannerHeight;
  static size_t RegisteredCount() { return registeredTransforms_.size(); }
  static void UnloadStatic();
  static inline const bool resetRegistered_ = StaticState::Register(&UnloadStatic);

 private:
  static void ApplySafeArea(Rect area);
  static inline NotchSaveArea* instance_ = nullptr;
  static inline std::vector<Handle<UIRect>> registeredTransforms_;
  static inline Rect lastSafeArea_{};
  static inline Vec2 lastScreenSize_{};
  // Starts on a value no screen has, so the first refresh always applies.
  static inline int lastOrientation_ = -1;
  static inline Vec2 virtualResolution_{};
  static inline float topOffset_ = 0;
  static inline bool applied_ = false;
  static inline Vec2 appliedMin_{}, appliedMax_{};
};

}  // namespace engine
