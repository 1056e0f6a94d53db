#include "ui/game/FlyingObjects.h"

#include "core/tween/Tween.h"

namespace ui {

void FlyingObjects::Activate(engine::Vec3, std::shared_ptr<engine::Sprite>, game::RequirementBehavior*,
                             std::function<void()> onComplete) {
  // Without the page's flight the icon arrives after the flight's usual time.
  core::Tween::DelayedCall(0.6f, [onComplete] {
    if (onComplete) onComplete();
  });
}

}  // namespace ui
