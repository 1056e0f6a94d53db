#pragma once
#include <array>
#include <memory>

#include "core/tween/TweenCase.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/StaticState.h"

namespace core {

// The engine component: advances the three lanes from the frame loop (fixed step, frame
// update, after update). One exists for the life of the game.
class Tween : public engine::Component {
 public:
  static constexpr int TWEEN_UPDATE = 0, TWEEN_FIXED_STEP = 1, TWEEN_AFTER_UPDATE = 2;

  // Makes the persistent engine object and initialises it (what the start-up module does).
  static Tween* Create(int updateCount = 300, int fixedCount = 50, int afterUpdateCount = 50);
  void Init(int updateCount, int fixedCount, int afterUpdateCount, bool verbose = false);
  static Tween* instance() { return instance_; }

  static void AddTween(const TweenHandle& tween);
  static void MarkForKilling(TweenCase* tween);
  static void Pause(UpdateMethod method);
  static void Resume(UpdateMethod method);
  static void PauseAll();
  static void ResumeAll();
  static void Remove(UpdateMethod method);
  static void RemoveAll();
  static TweenCollectionHandle BeginTweenCaseCollection();
  static void EndTweenCaseCollection();
  static TweensHolder* Holder(UpdateMethod method);

  static TweenHandle DelayedCall(float delay, SimpleCallback callback, bool unscaledTime = false,
                                 UpdateMethod method = UpdateMethod::Update);
  static TweenHandle DoFloat(float start, float result, float time, SimpleFloatCallback callback, float delay = 0,
                             bool unscaledTime = false, UpdateMethod method = UpdateMethod::Update);
  static TweenHandle DoWaitForCondition(std::function<void(TweenCase*)> callback, bool unscaledTime = false,
                                        UpdateMethod method = UpdateMethod::Update);
  static TweenHandle NextFrame(SimpleCallback callback, int framesOffset = 0, bool unscaledTime = false,
                               UpdateMethod method = UpdateMethod::Update);
  // A routine hosted by the engine: `step` runs every frame until it returns false or is
  // stopped. None when no engine exists.
  static TweenHandle InvokeSequence(std::function<bool()> step, bool unscaledTime = false);
  static void StopCustomSequence(const TweenHandle& sequence);

  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static inline Tween* instance_ = nullptr;
  static inline std::array<std::unique_ptr<TweensHolder>, 3> tweens_;
  static inline TweenCollectionHandle activeTweenCaseCollection_;
  static inline bool isActiveTweenCaseCollectionEnabled_ = false;
  std::vector<engine::Runtime::HookId> hooks_;
};

// Starts a case made by a factory: delay, lane and time mode from the arguments.
template <class T>
std::shared_ptr<T> StartCase(std::shared_ptr<T> c, float time, float delay, bool unscaled, UpdateMethod method) {
  c->SetDelay(delay)->SetDuration(time)->SetUnscaledMode(unscaled)->SetUpdateMethod(method);
  c->StartTween();
  return c;
}

}  // namespace core
