/*
 * Advances the running cases in lanes and groups them into collections. StartTween hands a case to
 * its lane, which holds it until it is killed; each Update moves the case on, runs its completion
 * actions once it is marked complete and then kills it. Kill and Complete only set marks for
 * Update to act on, so slots don't empty while a pass walks them. Collections hook the completion
 * action of their cases to learn when the whole group is done.
 */
#include "core/tween/TweenCase.h"

#include <algorithm>

#include "core/tween/Tween.h"
#include "engine/platform/Log.h"

namespace core {

// The case must already be owned by a shared_ptr, or shared_from_this throws.
TweenHandle TweenCase::StartTween() {
  TweenHandle self = shared_from_this();
  Tween::AddTween(self);
  return self;
}

TweenCase* TweenCase::SetEasing(Ease::Type type) {
  easeFunction = Ease::GetFunction(type);
  if (cold_) cold_->ownedEasing.reset();
  return this;
}
TweenCase* TweenCase::SetCurveEasing(Curve curve) {
  cold().ownedEasing = std::make_shared<Ease::CurveEasingFunction>(std::move(curve));
  easeFunction = cold().ownedEasing.get();
  return this;
}
// The case doesn't own this function, which must outlive its use here. Null keeps the current
// easing.
TweenCase* TweenCase::SetCustomEasing(const Ease::IEasingFunction* function) {
  if (function) {
    easeFunction = function;
    if (cold_) cold_->ownedEasing.reset();
  }
  return this;
}
TweenCase* TweenCase::SetDelay(float d) {
  delay = d;
  currentDelay = 0;
  return this;
}
TweenCase* TweenCase::SetDuration(float d) {
  duration = d;
  return this;
}
TweenCase* TweenCase::SetUnscaledMode(bool unscaled) {
  isUnscaled = unscaled;
  return this;
}
// Set this before StartTween: a kill looks the lane up by this value, while the case stays in the
// lane it was added to.
TweenCase* TweenCase::SetUpdateMethod(UpdateMethod method) {
  updateMethodIndex = static_cast<int>(method);
  return this;
}
TweenCase* TweenCase::OnComplete(SimpleCallback callback) {
  if (callback) cold().tweenCompleted.push_back(std::move(callback));
  return this;
}
// t is compared with state, not seconds: Complete sets state to 1, so 0.5 means half way.
TweenCase* TweenCase::OnTimeReached(float t, SimpleCallback callback) {
  cold().callbackData.push_back({t, std::move(callback)});
  return this;
}
TweenCase* TweenCase::Kill() {
  if (!isKilling) {
    IsActive = false;
    Tween::MarkForKilling(this);
    isKilling = true;
  }
  return this;
}
// Only marks the case; its completion actions run when the lane next processes it. The pause is
// lifted because the lane skips paused cases.
TweenCase* TweenCase::Complete() {
  isPaused = false;
  state = 1;
  isCompleted = true;
  return this;
}
TweenCase* TweenCase::Pause() {
  isPaused = true;
  return this;
}
TweenCase* TweenCase::Resume() {
  isPaused = false;
  return this;
}
TweenCase* TweenCase::Reset() {
  state = 0;
  return this;
}

void TweenCase::RunTimeReached() {
  if (!cold_->callbackData.empty()) {
    // An action may add others: walk by index and erase as they run.
    auto& list = cold_->callbackData;
    for (size_t i = 0; i < list.size();) {
      if (list[i].t <= state) {
        // Moved out before the call, since an action that adds another can reallocate the list
        // under it.
        SimpleCallback cb = std::move(list[i].callback);
        list.erase(list.begin() + static_cast<long>(i));
        if (cb) cb();
      } else {
        ++i;
      }
    }
  }
}

void TweenCase::InvokeCompleteEvent() {
  // Actions may add more actions; those run too, in order.
  if (!cold_) return;
  for (size_t i = 0; i < cold_->tweenCompleted.size(); ++i) {
    SimpleCallback cb = cold_->tweenCompleted[i];
    cb();
  }
}

void TweenCase::ReleaseCallbacks() {
  if (!cold_) return;
  // The callbacks die with these locals, after the case's own lists are empty: freeing what they
  // capture can drop further handles.
  std::vector<SimpleCallback> completed;
  std::vector<CallbackData> reached;
  completed.swap(cold_->tweenCompleted);
  reached.swap(cold_->callbackData);
}

namespace TweenExtensions {
bool ExistsAndActive(const TweenHandle& t) { return t && t->IsActive; }
bool KillActive(const TweenHandle& t) {
  if (!t || !t->IsActive) return false;
  if (!t->IsKilling()) t->Kill();
  return true;
}
bool KillActive(const std::vector<TweenHandle>& ts) {
  bool any = false;
  // The call comes first so that || can't skip it once one has succeeded.
  for (auto& t : ts) any = KillActive(t) || any;
  return any;
}
bool CompleteActive(const TweenHandle& t) {
  if (!t || t->IsCompleted()) return false;
  t->Complete();
  return true;
}
bool CompleteActive(const std::vector<TweenHandle>& ts) {
  bool any = false;
  for (auto& t : ts)
    if (t && t->IsActive) any = CompleteActive(t) || any;
  return any;
}
bool KillActive(const TweenCollectionHandle& c) {
  if (!c || c->IsComplete()) return false;
  c->Kill();
  return true;
}
}  // namespace TweenExtensions

void TweenCaseCollection::AddTween(const TweenHandle& tween) {
  if (!tween) return;
  // Its cases keep the collection alive, so a caller may drop its handle; a case leaving its
  // lane releases its actions, which ends the cycle.
  std::shared_ptr<TweenCaseCollection> self = shared_from_this();
  tween->OnComplete([self] {
    auto& c = self;
    // isCompleted is set before completion actions run, so the finishing case counts itself. A
    // case killed unfinished keeps the group from completing.
    if (c->IsComplete()) {
      // A copy, as a callback may add to the list being walked.
      auto callbacks = c->tweensCompleted;
      for (auto& cb : callbacks) cb();
    }
  });
  tweenCases.push_back(tween);
}

// An empty collection counts as complete, so KillActive returns false for it.
bool TweenCaseCollection::IsComplete() const {
  return std::all_of(tweenCases.begin(), tweenCases.end(), [](const TweenHandle& t) { return t->IsCompleted(); });
}

void TweenCaseCollection::Complete() {
  for (auto& t : tweenCases) t->Complete();
}

void TweenCaseCollection::Kill() {
  for (auto& t : tweenCases)
    if (!t->IsKilling()) t->Kill();
}

TweenCaseCollection* TweenCaseCollection::OnComplete(SimpleCallback callback) {
  tweensCompleted.push_back(std::move(callback));
  return this;
}

TweenCollectionHandle operator+(TweenCollectionHandle collection, const TweenHandle& tween) {
  if (!collection) collection = std::make_shared<TweenCaseCollection>();
  collection->AddTween(tween);
  return collection;
}

// TweensHolder

TweensHolder::TweensHolder(UpdateMethod method, int size) : tweens(static_cast<size_t>(std::max(size, 1))), updateMethod(method) {
  killingTweens.reserve(tweens.size());
}

void TweensHolder::AddTween(const TweenHandle& tween) {
  if (tweensCount >= static_cast<int>(tweens.size())) {
    tweens.resize(tweens.size() + 50);
    killingTweens.reserve(tweens.size());
    engine::Log::Warning("[Tween]: The amount of the tweens (update) was adjusted. Current size - " +
                         std::to_string(tweens.size()) + ". Change the default amount to prevent performance leak!");
  }
  // tweensCount is the next free slot only when there are no holes. With A, empty, C the count is
  // 2, and writing there would overwrite C.
  if (requiresActiveReorganization) Reorganize();
  tween->IsActive = true;
  tweens[static_cast<size_t>(tweensCount)] = tween;
  tween->ActiveID = tweensCount;
  maxActiveLookupID = tweensCount;
  hasActiveTweens = true;
  ++tweensCount;
}

void TweensHolder::RemoveActiveTween(TweenCase* tween) {
  int id = tween->ActiveID;
  if (id < 0) return;
  tween->ActiveID = -1;
  requiresActiveReorganization = true;
  if (reorganizeFromID == -1 || id < reorganizeFromID) reorganizeFromID = id;
  --tweensCount;
  hasActiveTweens = tweensCount > 0;
  TweenHandle gone = std::move(tweens[static_cast<size_t>(id)]);
  gone->ReleaseCallbacks();
  gone.reset();  // may end the case's life: nothing touches it after this
}

// Closes holes while keeping the order. With A, empty, C, empty, E it starts at 1, moves C to 1
// and E to 2, and leaves maxActiveLookupID at 2.
void TweensHolder::Reorganize() {
  if (tweensCount == 0) {
    reorganizeFromID = maxActiveLookupID = -1;
    requiresActiveReorganization = false;
    return;
  }
  int write = reorganizeFromID < 0 ? 0 : reorganizeFromID;
  const int last = maxActiveLookupID;  // the loop lowers maxActiveLookupID as it moves cases down
  // When only the tail was removed the loop finds nothing, and this line alone lowers the end: a
  // hole at 2 gives 1.
  if (write > 0) maxActiveLookupID = write - 1;
  for (int read = write; read <= last; ++read) {
    if (!tweens[static_cast<size_t>(read)]) continue;
    if (read != write) {
      tweens[static_cast<size_t>(write)] = std::move(tweens[static_cast<size_t>(read)]);
      tweens[static_cast<size_t>(write)]->ActiveID = write;
    }
    maxActiveLookupID = write;
    ++write;
  }
  requiresActiveReorganization = false;
  reorganizeFromID = -1;
}

void TweensHolder::Update(float deltaTime, float unscaledDeltaTime, float timeScale) {
  if (!hasActiveTweens) return;
  if (requiresActiveReorganization) Reorganize();
  // Cases started during the pass are appended and visited in this pass too.
  for (int i = 0; i < tweensCount; ++i) {
    // The slot keeps the case alive through the pass, but a callback that starts cases may
    // reallocate the vector, so no reference to the slot is held.
    TweenCase* t = tweens[static_cast<size_t>(i)].get();
    if (!t) continue;
    if (t->needsValidation_ && !t->Validate()) {
      if (!t->isKilling) t->Kill();
      continue;
    }
    if (!t->IsActive || t->isPaused) continue;
    float step;
    if (t->isUnscaled) {
      step = unscaledDeltaTime;
    } else {
      // At time scale 0 even a case marked complete waits here until time runs again.
      if (timeScale == 0) continue;
      step = deltaTime;
    }
    if (t->delay > 0 && t->currentDelay < t->delay) {
      t->UpdateDelay(step);
    } else {
      t->UpdateState(step);
      t->Invoke(step);
    }
    // IsActive is tested again because code run by this visit may have killed the case.
    if (t->isCompleted && t->IsActive) {
      t->DefaultComplete();
      t->InvokeCompleteEvent();
      if (!t->isKilling) t->Kill();
    }
  }
  for (size_t k = killingTweens.size(); k-- > 0;) RemoveActiveTween(killingTweens[k]);
  killingTweens.clear();
}

void TweensHolder::Pause() {
  // Goes by maxActiveLookupID, not the count: with slot 0 of 3 just emptied the count is 2, yet
  // slot 2 is in use. Cases added later aren't paused.
  for (int i = 0; i <= maxActiveLookupID; ++i)
    if (auto& t = tweens[static_cast<size_t>(i)]) t->isPaused = true;
}
void TweensHolder::Resume() {
  for (int i = 0; i <= maxActiveLookupID; ++i)
    if (auto& t = tweens[static_cast<size_t>(i)]) t->isPaused = false;
}
void TweensHolder::Remove() {
  for (int i = 0; i <= maxActiveLookupID; ++i)
    if (auto& t = tweens[static_cast<size_t>(i)]; t && !t->isKilling) t->Kill();
}

void TweensHolder::Clear() {
  for (auto& t : tweens)
    if (t) {
      t->ActiveID = -1;
      t->ReleaseCallbacks();
    }
  std::fill(tweens.begin(), tweens.end(), nullptr);
  tweensCount = 0;
  hasActiveTweens = requiresActiveReorganization = false;
  reorganizeFromID = maxActiveLookupID = -1;
  killingTweens.clear();
}

}  // namespace core
