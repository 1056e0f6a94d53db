#pragma once
// Icons that fly from the field to their recipe slot on the game page.
#include <functional>
#include <memory>
#include <vector>

#include "core/pool/Pool.h"
#include "core/tween/Ease.h"
#include "core/util/Bounce.h"
#include "core/util/Curve.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticState.h"
#include "game/levels/LevelData.h"

namespace game {
class RequirementBehavior;
}

namespace ui {

// A kind of flying icon: which family it serves and the template of one icon, with its pool.
struct ObjectData {
  game::Branch branch = game::Branch::Bat;
  core::ObjectTemplate flyingObjectTemplate;
  std::shared_ptr<core::Pool> pool;
};

class FlyingObjectBehavior : public engine::Component {
 public:
  void Init(ObjectData* objectData, game::RequirementBehavior* requirementBehavior, std::function<void()> onCompleted);
  virtual void Activate(std::shared_ptr<engine::Sprite> icon) = 0;
  virtual void Clear() {}

 protected:
  ObjectData* objectData_ = nullptr;
  engine::Handle<game::RequirementBehavior> requirementBehavior_;
  std::function<void()> onCompleted_;
};

class DefaultFlyingObjectBehavior : public FlyingObjectBehavior {
 public:
  engine::SpriteRenderer* iconImage = nullptr;
  core::JuicyBounce juicyBounce;
  float duration = 1, delay = 0.05f;
  core::Ease::Type easing = core::Ease::Type::SineInOut;
  float scale = 0.4f, scaleDuration = 1.1f;
  core::Curve scaleCurve = core::Curve::Linear(0, 0, 1, 1);
  void Activate(std::shared_ptr<engine::Sprite> icon) override;
  void Clear() override;

 protected:
  void OnDisable() override { Clear(); }

 private:
  core::TweenHandle move_, scale_, arrival_;
};

class FlyingObjects : public engine::Component {
 public:
  engine::GameObject* containerTransform = nullptr;
  ObjectData defaultCase;
  std::vector<ObjectData> customCases;

  void Init();
  // Flies `icon` from a world position to the slot; `onComplete` runs 0.1 s after it arrives.
  void Activate(engine::Vec3 position, std::shared_ptr<engine::Sprite> icon, game::RequirementBehavior* requirement,
                std::function<void()> onComplete);
  // Puts every icon in flight away; their completions never run.
  void Clear();
  static FlyingObjects* Instance() { return instance_; }
  static void UnloadStatic() { instance_ = nullptr; }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);
  // The game's own icon: a sprite that bounces and shrinks on its way.
  static core::ObjectTemplate DefaultTemplate();

 protected:
  void Awake() override { instance_ = this; }
  void OnDestroy() override;

 private:
  std::vector<core::TweenHandle> unseenArrivals_;
  static inline FlyingObjects* instance_ = nullptr;
};

// Where a slot of the page lies in the world, for things that fly to it over the field.
bool SlotWorldPosition(game::RequirementBehavior* slot, engine::Vec3& out);

}  // namespace ui
