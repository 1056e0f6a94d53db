#pragma once
// The tutorial layer over the field: it shows the pointer at a world position.
#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/render/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/StaticState.h"

namespace ui {

class TutorialCanvasController : public engine::Component {
 public:
  engine::Animator* pointerAnimator = nullptr;  // authored: the pointer's animation controller

  static int POINTER_DEFAULT();
  static int POINTER_TOPDOWN();

  // Wires the instance and switches its layer off.
  static void Init(TutorialCanvasController* instance);
  static TutorialCanvasController* Instance() { return instance_.Get(); }
  static void ActivatePointer(engine::Vec3 position, int animationState);
  static void ResetPointer();
  // The tutorial's line, centred above a field whose top is at `fieldTop`; it goes with the pointer.
  static void ShowLine(float fieldTop);
  static engine::TextRenderer* Line();
  static constexpr float kLineAboveField = 0.32f;  // world units from the field's top to the line's middle
  static bool IsLayerOn();
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

  // The tutorial layer of the game: the surface, the hand pointer with its demonstration.
  static TutorialCanvasController* Build(engine::GameObject* parent);

 private:
  static inline engine::Handle<TutorialCanvasController> instance_;
  static inline engine::Handle<engine::GameObject> tutorialCanvas_;  // the layer's surface
  engine::TextRenderer* line_ = nullptr;
};

}  // namespace ui
