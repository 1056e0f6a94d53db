/*
 * Turns the screen's safe area into anchors, as fractions of the screen, and writes the same pair
 * into each live registered rectangle. Init sets the virtual resolution and forces a fit; Refresh
 * later skips the work while safe area, screen size and orientation are unchanged. The last fit is
 * remembered for rectangles that register later.
 */
#include "engine/ui/NotchSaveArea.h"

#include <algorithm>

namespace engine {

void NotchSaveArea::Init(Vec2 virtualResolution) {
  instance_ = this;
  virtualResolution_ = virtualResolution;
  for (auto* r : safePanels)
    if (r) registeredTransforms_.emplace_back(r);
  Refresh(true);
}

void NotchSaveArea::RegisterRect(UIRect* rect) {
  if (!rect) return;
  registeredTransforms_.emplace_back(rect);
  // A rectangle that joins after the fit takes the current one; the refresh alone would skip it.
  if (applied_) {
    rect->anchorMin = appliedMin_;
    rect->anchorMax = appliedMax_;
  }
  Refresh(false);
}

void NotchSaveArea::Refresh(bool force) {
  if (registeredTransforms_.empty()) return;
  Rect area = Screen::safeArea();
  Vec2 size{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  int orientation = static_cast<int>(Screen::orientation());
  if (!force && area == lastSafeArea_ && size == lastScreenSize_ && orientation == lastOrientation_) return;
  lastSafeArea_ = area;
  lastScreenSize_ = size;
  lastOrientation_ = orientation;
  ApplySafeArea(area);
}

void NotchSaveArea::ApplySafeArea(Rect r) {
  float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  bool cx = instance_ ? instance_->conformX : true, cy = instance_ ? instance_->conformY : true;
  if (!cx) r.x = 0, r.w = W;
  if (!cy) r.y = 0, r.h = H;
  float banner = BannerHeight ? BannerHeight() : 0;
  if (banner > 0) {
    // Raising the bottom and cutting the height by the same amount leaves the top edge in place: y
    // 100, h 1800 with a 90 pixel banner becomes y 200, h 1700, and the top stays at 1900.
    r.y += banner + 10;
    r.h -= banner + 10;
  }
  if (W <= 0 || H <= 0) return;
  topOffset_ = (1 - (r.y + r.h) / H) * virtualResolution_.y;
  // Anchors are fractions of the parent, so these match the screen only under a parent that fills
  // it.
  Vec2 min{std::max(0.f, r.x / W), std::max(0.f, r.y / H)};
  Vec2 max{std::max(0.f, (r.x + r.w) / W), std::max(0.f, (r.y + r.h) / H)};
  applied_ = true;
  appliedMin_ = min;
  appliedMax_ = max;
  // Handles of destroyed rectangles go first, as the loop below dereferences each one unchecked.
  std::erase_if(registeredTransforms_, [](auto& h) { return !h; });
  for (auto& h : registeredTransforms_) {
    h->anchorMin = min;
    h->anchorMax = max;
  }
}

void NotchSaveArea::UnloadStatic() {
  instance_ = nullptr;
  registeredTransforms_.clear();
  lastSafeArea_ = {};
  lastScreenSize_ = {};
  lastOrientation_ = -1;
  virtualResolution_ = {};
  topOffset_ = 0;
  applied_ = false;
  BannerHeight = nullptr;
}

}  // namespace engine
