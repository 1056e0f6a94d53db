/*
 * Runs the tween engine: three static lanes hold the running cases, and engine hooks advance them.
 * Init builds the lanes, OnEnable ties each one to its phase of the frame loop, and the factories
 * configure a case and start it through StartCase. AddTween puts a case in the lane its update
 * method names and, while a collection is open, in that collection too. Until Init there are no
 * lanes and the lane calls do nothing; UnloadStatic returns to that state.
 */
#include "core/tween/Tween.h"

#include "core/tween/TweenCases.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace core {

Tween* Tween::Create(int updateCount, int fixedCount, int afterUpdateCount) {
  auto* go = engine::GameObject::Create("Tween");
  engine::Runtime::Get().scenes().KeepAcrossScenes(go);
  auto* t = go->Add<Tween>();
  t->Init(updateCount, fixedCount, afterUpdateCount);
  return t;
}

// The array order must match the UpdateMethod values, since Holder uses the value as the index:
// FixedStep is 1 and finds tweens_[1].
void Tween::Init(int updateCount, int fixedCount, int afterUpdateCount, bool) {
  instance_ = this;
  tweens_[0] = std::make_unique<TweensHolder>(UpdateMethod::Update, updateCount);
  tweens_[1] = std::make_unique<TweensHolder>(UpdateMethod::FixedStep, fixedCount);
  tweens_[2] = std::make_unique<TweensHolder>(UpdateMethod::AfterUpdate, afterUpdateCount);
}

// The hooks capture nothing and look their lane up at each call, so they tolerate lanes that are
// absent before Init or after UnloadStatic.
void Tween::OnEnable() {
  using engine::Phase;
  using engine::Time;
  auto& rt = engine::Runtime::Get();
  hooks_.push_back(rt.AddHook(Phase::FixedStep, [] {
    // The fixed step is passed as both the scaled and the unscaled delta: this lane has no
    // separate unscaled step.
    if (tweens_[TWEEN_FIXED_STEP]) tweens_[TWEEN_FIXED_STEP]->Update(Time::fixedDeltaTime(), Time::fixedDeltaTime(), Time::timeScale());
  }));
  hooks_.push_back(rt.AddHook(Phase::Update, [] {
    if (tweens_[TWEEN_UPDATE]) tweens_[TWEEN_UPDATE]->Update(Time::deltaTime(), Time::unscaledDeltaTime(), Time::timeScale());
  }));
  hooks_.push_back(rt.AddHook(Phase::AfterUpdate, [] {
    if (tweens_[TWEEN_AFTER_UPDATE])
      tweens_[TWEEN_AFTER_UPDATE]->Update(Time::deltaTime(), Time::unscaledDeltaTime(), Time::timeScale());
  }));
}

void Tween::OnDisable() {
  // At shutdown the runtime may be gone before this component, and then there is nothing to remove
  // the hooks from.
  if (engine::Runtime::Exists())
    for (auto id : hooks_) engine::Runtime::Get().RemoveHook(id);
  hooks_.clear();
}

void Tween::OnDestroy() {
  // A component that a later Init has replaced must not tear down the lanes now in use.
  if (instance_ == this) UnloadStatic();
}

TweensHolder* Tween::Holder(UpdateMethod m) { return tweens_[static_cast<size_t>(m)].get(); }

void Tween::AddTween(const TweenHandle& tween) {
  TweensHolder* h = Holder(tween->GetUpdateMethod());
  if (!h) return;  // no engine: the case never runs
  h->AddTween(tween);
  if (isActiveTweenCaseCollectionEnabled_ && activeTweenCaseCollection_) activeTweenCaseCollection_->AddTween(tween);
}

void Tween::MarkForKilling(TweenCase* tween) {
  if (TweensHolder* h = Holder(tween->GetUpdateMethod())) h->MarkForKilling(tween);
}

void Tween::Pause(UpdateMethod m) {
  if (auto* h = Holder(m)) h->Pause();
}
void Tween::Resume(UpdateMethod m) {
  if (auto* h = Holder(m)) h->Resume();
}
void Tween::PauseAll() {
  for (int i = 0; i < 3; ++i) Pause(static_cast<UpdateMethod>(i));
}
void Tween::ResumeAll() {
  for (int i = 0; i < 3; ++i) Resume(static_cast<UpdateMethod>(i));
}
void Tween::Remove(UpdateMethod m) {
  if (auto* h = Holder(m)) h->Remove();
}
void Tween::RemoveAll() {
  for (int i = 0; i < 3; ++i) Remove(static_cast<UpdateMethod>(i));
}

// Collections do not nest: a second Begin replaces the open one, whose cases stay with whoever
// holds its handle.
TweenCollectionHandle Tween::BeginTweenCaseCollection() {
  activeTweenCaseCollection_ = std::make_shared<TweenCaseCollection>();
  isActiveTweenCaseCollectionEnabled_ = true;
  return activeTweenCaseCollection_;
}

void Tween::EndTweenCaseCollection() {
  isActiveTweenCaseCollectionEnabled_ = false;
  activeTweenCaseCollection_.reset();
}

// The wait is the case's duration, not its delay: 2 seconds gives duration 2 and delay 0, and the
// callback runs on completion. With 0 or less the callback runs before this returns, and the
// handle is none.
TweenHandle Tween::DelayedCall(float delay, SimpleCallback callback, bool unscaledTime, UpdateMethod method) {
  if (delay <= 0) {
    if (callback) callback();
    return nullptr;
  }
  auto c = std::make_shared<SystemTweenCases::Default>();
  c->OnComplete(std::move(callback));
  return StartCase(c, delay, 0, unscaledTime, method);
}

TweenHandle Tween::DoFloat(float start, float result, float time, SimpleFloatCallback callback, float delay,
                           bool unscaledTime, UpdateMethod method) {
  return StartCase(std::make_shared<SystemTweenCases::Float<SimpleFloatCallback>>(start, result, std::move(callback)), time, delay, unscaledTime, method);
}

// The huge duration keeps the state near 0 (a step of 0.02 s adds about 6e-41), so time does not
// end the case; the callback has to call Complete on it.
TweenHandle Tween::DoWaitForCondition(std::function<void(TweenCase*)> callback, bool unscaledTime, UpdateMethod method) {
  return StartCase(std::make_shared<SystemTweenCases::Condition>(std::move(callback)), std::numeric_limits<float>::max(), 0,
               unscaledTime, method);
}

TweenHandle Tween::NextFrame(SimpleCallback callback, int framesOffset, bool unscaledTime, UpdateMethod method) {
  return StartCase(std::make_shared<SystemTweenCases::NextFrame>(std::move(callback), framesOffset),
               std::numeric_limits<float>::max(), 0, unscaledTime, method);
}

TweenHandle Tween::InvokeSequence(std::function<bool()> step, bool unscaledTime) {
  if (!instance_) return nullptr;
  // The lambda ends the case through the pointer it is given. Capturing the handle instead would
  // make the case own itself and never be freed.
  return DoWaitForCondition(
      [step = std::move(step)](TweenCase* c) {
        if (!step()) c->Complete();
      },
      unscaledTime);
}

void Tween::StopCustomSequence(const TweenHandle& sequence) { TweenExtensions::KillActive(sequence); }

// Clears every lane before destroying one, so code that runs during a Clear still finds all three
// holders. A repeated call meets null lanes and changes nothing.
void Tween::UnloadStatic() {
  for (auto& h : tweens_)
    if (h) h->Clear();
  for (auto& h : tweens_) h.reset();
  instance_ = nullptr;
  activeTweenCaseCollection_.reset();
  isActiveTweenCaseCollectionEnabled_ = false;
}

}  // namespace core
