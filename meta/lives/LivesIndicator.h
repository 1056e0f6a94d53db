/*
 * Holds the badge's widget links and a small layout record that can be taken from a rectangle and
 * put back on it. The component keeps two such layouts for the time text, one for when the add
 * button shows and one for when it doesn't, and applies one of them with each status.
 */
#pragma once
// The lives badge of the main menu and the game-over page.
#include <functional>

#include "core/tween/TweenCase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "meta/lives/LivesSystem.h"

namespace meta {

// A stored layout of a rectangle.
struct CachedRect {
  engine::Vec2 anchoredPosition, sizeOffset, offsetMin, offsetMax, pivot{0.5f, 0.5f};
  // The values follow the order in which the fields are declared; moving a field would silently
  // mix them up.
  static CachedRect Of(const engine::UIRect& r) {
    return {r.anchoredPosition, r.sizeOffset, r.offsetMin(), r.offsetMax(), r.pivot};
  }
  void Apply(engine::UIRect& r) const {
    r.pivot = pivot;
    r.anchoredPosition = anchoredPosition;
    r.sizeOffset = sizeOffset;
  }
};

class LivesIndicator : public engine::Component {
 public:
  engine::Text* livesCountText = nullptr;
  engine::Image* infinityImage = nullptr;
  engine::Text* durationText = nullptr;
  engine::Button* addButton = nullptr;  // may be absent
  CachedRect defaultTransformData, fullTransformData;
  engine::UIRect* durationRect = nullptr;

  void Show();
  void Hide();
  void Apply(const LivesStatus& status);
  bool AddButtonEnabled() const { return addButtonEnabled_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::WidgetGroup* group_ = nullptr;
  core::TweenHandle fade_;
  // Set in Start when the add-lives page exists; while it is false, Apply leaves the button alone.
  bool addButtonEnabled_ = false;
  int subscription_ = 0;
};

}  // namespace meta
