#pragma once
// Icons that fly from the field to the recipe on the game page.
#include <functional>
#include <memory>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace game {
class RequirementBehavior;
}

namespace ui {

class FlyingObjects : public engine::Component {
 public:
  // Flies `icon` from a world position to the requirement's slot; `onComplete` runs on arrival.
  virtual void Activate(engine::Vec3 position, std::shared_ptr<engine::Sprite> icon, game::RequirementBehavior* requirement,
                        std::function<void()> onComplete);
  static FlyingObjects* Instance() { return instance_; }
  static void UnloadStatic() { instance_ = nullptr; }

 protected:
  void Awake() override { instance_ = this; }
  void OnDestroy() override;

 private:
  static inline FlyingObjects* instance_ = nullptr;
};

}  // namespace ui
