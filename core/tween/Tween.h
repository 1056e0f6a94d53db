#pragma once
#include <array>
#include <memory>
#include <type_traits>
#include <utility>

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
  // The same with the setter's own type kept: each step calls it directly, not through a std::function.
  template <class Setter>
    requires std::is_invocable_v<std::decay_t<Setter>&, float>
  static TweenHandle DoFloat(float start, float result, float time, Setter&& setter, float delay = 0,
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

// Whether a setter can be called: an empty std::function or a null pointer cannot.
template <class F>
bool Callable(const F& f) {
  if constexpr (std::is_constructible_v<bool, const F&>) return static_cast<bool>(f);
  else return true;
}

namespace SystemTweenCases {

// A float from start to result, handed to a setter of any callable type each step.
template <class Setter>
class Float : public TweenCase {
 public:
  Float(float start, float result, Setter setter) : start_(start), result_(result), setter_(std::move(setter)) {
    needsValidation_ = false;
  }
  bool Validate() override { return true; }
  void Invoke(float) override {
    if (Callable(setter_)) setter_(start_ + (result_ - start_) * Interpolate(state));
  }
  void DefaultComplete() override {
    if (Callable(setter_)) setter_(result_);
  }

 private:
  float start_, result_;
  Setter setter_;
};

}  // namespace SystemTweenCases

template <class Setter>
  requires std::is_invocable_v<std::decay_t<Setter>&, float>
TweenHandle Tween::DoFloat(float start, float result, float time, Setter&& setter, float delay, bool unscaledTime,
                           UpdateMethod method) {
  return StartCase(std::make_shared<SystemTweenCases::Float<std::decay_t<Setter>>>(start, result, std::forward<Setter>(setter)),
                   time, delay, unscaledTime, method);
}

}  // namespace core
