#pragma once
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "core/tween/Ease.h"
#include "engine/scene/GameObject.h"

namespace core {

using SimpleCallback = std::function<void()>;
using SimpleIntCallback = std::function<void(int)>;
using SimpleBoolCallback = std::function<void(bool)>;
using SimpleFloatCallback = std::function<void(float)>;
using SimpleStringCallback = std::function<void(const std::string&)>;
using SimpleVector2Callback = std::function<void(engine::Vec2)>;

enum class UpdateMethod : int32_t { Update = 0, FixedStep = 1, AfterUpdate = 2 };

class TweenCase;
using TweenHandle = std::shared_ptr<TweenCase>;

// One running animation: drives a value from its start to its result over `duration`,
// shaped by an easing, then runs its completion actions. Made by the factories, owned by
// its lane while registered; holding a handle after it ends is harmless.
class TweenCase : public std::enable_shared_from_this<TweenCase> {
 public:
  virtual ~TweenCase() = default;

  int ActiveID = -1;
  bool IsActive = false;

  float Delay() const { return delay; }
  float CurrentDelay() const { return currentDelay; }
  float State() const { return state; }
  int UpdateMethodIndex() const { return updateMethodIndex; }
  UpdateMethod GetUpdateMethod() const { return static_cast<UpdateMethod>(updateMethodIndex); }
  float Duration() const { return duration; }
  bool IsPaused() const { return isPaused; }
  bool IsUnscaled() const { return isUnscaled; }
  bool IsCompleted() const { return isCompleted; }
  bool IsKilling() const { return isKilling; }
  engine::GameObject* ParentObject() const { return parentObject.Get(); }

  TweenHandle StartTween();
  virtual bool Validate() = 0;
  virtual void Invoke(float deltaTime) = 0;
  virtual void DefaultComplete() = 0;

  TweenCase* SetEasing(Ease::Type type);
  TweenCase* SetCurveEasing(Curve curve);
  TweenCase* SetCustomEasing(const Ease::IEasingFunction* function);
  TweenCase* SetDelay(float d);
  TweenCase* SetDuration(float d);
  TweenCase* SetUnscaledMode(bool unscaled);
  TweenCase* SetUpdateMethod(UpdateMethod method);
  TweenCase* OnComplete(SimpleCallback callback);
  TweenCase* OnTimeReached(float t, SimpleCallback callback);
  TweenCase* Kill();
  TweenCase* Complete();
  TweenCase* Pause();
  TweenCase* Resume();
  TweenCase* Reset();
  float Interpolate(float p) const { return easeFunction == linear_ ? p : easeFunction->Interpolate(p); }
  void UpdateState(float deltaTime) {
    state += duration > 0 ? std::min(deltaTime / duration, 1.f) : 1.f;
    if (state >= 1) isCompleted = true;
    else if (cold_) RunTimeReached();
  }
  void UpdateDelay(float deltaTime) { currentDelay += deltaTime; }
  void InvokeCompleteEvent();
  // A case leaving its lane runs nothing more: its actions go, and what they held with them.
  void ReleaseCallbacks();

 protected:
  friend class TweensHolder;
  // Hot fields first: a lane pass touches only these and the derived case's own values.
  float currentDelay = 0;
  float delay = 0;
  float state = 0;
  float duration = 0;
  int updateMethodIndex = 0;
  bool isPaused = false;
  bool isUnscaled = false;
  bool isCompleted = false;
  bool isKilling = false;
  // Cases whose target cannot go away skip the per-step check.
  bool needsValidation_ = true;
  const Ease::IEasingFunction* easeFunction = Ease::GetFunction(Ease::Type::Linear);
  static inline const Ease::IEasingFunction* const linear_ = Ease::GetFunction(Ease::Type::Linear);
  engine::Handle<engine::GameObject> parentObject;

 private:
  // What a pass never reads: completion and time-reached actions, an owned curve easing.
  struct CallbackData {
    float t;
    SimpleCallback callback;
  };
  struct Cold {
    std::vector<SimpleCallback> tweenCompleted;
    std::vector<CallbackData> callbackData;
    std::shared_ptr<Ease::CurveEasingFunction> ownedEasing;
  };
  void RunTimeReached();
  Cold& cold() {
    if (!cold_) cold_ = std::make_unique<Cold>();
    return *cold_;
  }
  std::unique_ptr<Cold> cold_;
};

// Helpers that accept a missing case.
namespace TweenExtensions {
bool ExistsAndActive(const TweenHandle& tween);
bool KillActive(const TweenHandle& tween);
bool KillActive(const std::vector<TweenHandle>& tweens);
bool CompleteActive(const TweenHandle& tween);
bool CompleteActive(const std::vector<TweenHandle>& tweens);
}  // namespace TweenExtensions

class TweenCaseCollection : public std::enable_shared_from_this<TweenCaseCollection> {
 public:
  std::vector<TweenHandle> tweenCases;
  std::vector<SimpleCallback> tweensCompleted;
  void AddTween(const TweenHandle& tween);
  bool IsComplete() const;
  void Complete();
  void Kill();
  TweenCaseCollection* OnComplete(SimpleCallback callback);
};
using TweenCollectionHandle = std::shared_ptr<TweenCaseCollection>;
// `collection + tween`: adds the case, making the collection when there is none.
TweenCollectionHandle operator+(TweenCollectionHandle collection, const TweenHandle& tween);
namespace TweenExtensions {
bool KillActive(const TweenCollectionHandle& collection);
}

// The running cases of one lane: a pre-sized array, holes compacted lazily, kills deferred to
// the end of the pass so the array is never reshaped while it is walked.
class TweensHolder {
 public:
  TweensHolder(UpdateMethod method, int size);
  void AddTween(const TweenHandle& tween);
  void MarkForKilling(TweenCase* tween) { killingTweens.push_back(tween); }
  void Update(float deltaTime, float unscaledDeltaTime, float timeScale);
  void Pause();
  void Resume();
  void Remove();
  int Count() const { return tweensCount; }
  size_t Capacity() const { return tweens.size(); }
  void Clear();

 private:
  void RemoveActiveTween(TweenCase* tween);
  void Reorganize();

  std::vector<TweenHandle> tweens;
  int tweensCount = 0;
  bool hasActiveTweens = false;
  bool requiresActiveReorganization = false;
  int reorganizeFromID = -1;
  int maxActiveLookupID = -1;
  std::vector<TweenCase*> killingTweens;
  UpdateMethod updateMethod;
};

}  // namespace core
