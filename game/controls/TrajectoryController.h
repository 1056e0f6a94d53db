#pragma once
// The aiming display: points along the shot and lights its arrows with the strength.
#include <memory>
#include <vector>

#include "core/tween/TweenCase.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticState.h"

namespace game {

class BubbleBehavior;

struct ArrowData {
  engine::SpriteRenderer* arrowSprite = nullptr;
  float startValue = 0, endValue = 1;
  float vibrationStartValue = 0.5f;
  engine::Color defaultColor, alphaColor, tutorialColor;
  bool isVibrationActivate = false;

  void Init();
  void UpdateState(float state);
  void UpdateTutorialState(float state);
  void ResetVibration() { isVibrationActivate = false; }
};

class TrajectoryController : public engine::Component {
 public:
  engine::GameObject* trajectoryObject = nullptr;
  engine::SpriteRenderer* trajectorySprite = nullptr;
  std::vector<ArrowData> arrows;
  float trajectoryMinDistance = 0.5f;
  float trajectoryMaxDistance = 2.5f;
  float appearDuration = 0.5f;
  // The aim guide (a setting, off by default): dots along the launch's path to its first bounce.
  std::vector<engine::SpriteRenderer*> guideDots;
  static constexpr float kGuideSpacing = 0.35f, kGuideReach = 30.f;
  static bool GuideEnabled();
  static void SetGuideEnabled(bool on);
  // Dots shown now, and the distance to the bounce they lead to (0 without one).
  int VisibleGuideDots() const;
  float GuideLength() const { return guideLength_; }

  void Init();
  static TrajectoryController* Instance() { return instance_; }
  static void BeginDrag(BubbleBehavior* bubble);
  static void Drag(engine::Vec3 characterPosition, engine::Vec3 direction, float force);
  static void EndDrag();
  // The shot value `Drag` expects for a launch `fraction` of the way from the weakest to the strongest.
  static float ShotValue(float fraction);
  static void OnBubblePoped(BubbleBehavior* bubble);
  static void BeginTutorialDrag(engine::GameObject* target, engine::Vec3 direction);
  static void TutorialDrag(float state);
  static void EndTutorialDrag();
  static bool IsDragging() { return isDragging_; }
  static BubbleBehavior* CurrentCharacter();
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

  // The display of the game: a dashed base and a column of arrows along its local down axis.
  static TrajectoryController* Build(engine::GameObject* host, int arrowCount = 4);

 protected:
  void OnDestroy() override;

 private:
  void Show();
  void Turn(engine::Vec3 direction);
  void PlaceGuide(engine::Vec3 from, engine::Vec3 direction);
  void HideGuide();
  float guideLength_ = 0;
  core::TweenHandle fade_;
  static inline TrajectoryController* instance_ = nullptr;
  static inline bool enableTrajectory_ = false, isDragging_ = false;
  static inline engine::Handle<BubbleBehavior> currentCharacter_;
};

}  // namespace game
