/*
 * Runs each frame in a fixed order: posted work, scene loading, queued Starts, zero or more fixed
 * steps, Update, LateUpdate, destroys, then render hooks. Components sit in numbered slots; one
 * that leaves turns its slot into a null hole, and ForEachLive closes the holes up only when no
 * pass is running. Starts and destroys wait in queues of weak handles, so a target that dies first
 * is skipped.
 */
#include "engine/scene/Runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/input/Input.h"
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/platform/Workers.h"
#include "engine/scene/StaticState.h"

namespace engine {

namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime() {
  assert(!g_current && "one runtime at a time");
  g_current = this;
  scenes_ = std::make_unique<SceneManager>();
}

Runtime::~Runtime() {
  HttpAbandonAll();  // the end waits on no network
  Workers::WaitAll();  // their results may be posted here
  scenes_->Shutdown();
  scenes_.reset();
  StaticState::ResetAll();  // after the components' own farewells, while Get() still answers
  while (!services_.empty()) services_.pop_back();  // last made, first gone
  // Cleared last, so destructors run above still reach the runtime; ~Component asks Exists() and
  // skips unregistering after this.
  g_current = nullptr;
}

Runtime& Runtime::Get() {
  assert(g_current && "no runtime");
  return *g_current;
}

bool Runtime::Exists() { return g_current != nullptr; }

Runtime::HookId Runtime::AddHook(Phase phase, std::function<void()> fn) {
  HookId id = nextHook_++;
  hooks_[static_cast<int>(phase)].push_back({id, std::move(fn)});
  return id;
}

void Runtime::RemoveHook(HookId id) {
  for (auto& list : hooks_)
    for (auto& h : list)
      if (h.id == id) h.fn = nullptr;  // erased on the next run, so removing inside a hook is safe
}

void Runtime::RunHooks(Phase p) {
  auto& list = hooks_[static_cast<int>(p)];
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].fn) list[i].fn();
  std::erase_if(list, [](const Hook& h) { return !h.fn; });
}

void Runtime::Post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

void Runtime::DrainPosted() {
  std::vector<std::function<void()>> run;
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    // Taken under the lock but run outside it, so a function that itself calls Post does not
    // deadlock; what it posts waits for the next frame.
    run.swap(posted_);
  }
  for (auto& f : run) f();
}

void Runtime::RegisterComponent(Component* c) {
  c->updateSlot_ = static_cast<uint32_t>(components_.size());
  components_.push_back(c);
  idle_.push_back(0);
  // 7 is 1 | 2 | 4: the new slot joins all three phase lists until its default hooks report it
  // idle.
  stale_ = 7;
}

void Runtime::UnregisterComponent(Component* c) {
  if (c->updateSlot_ == UINT32_MAX) return;
  // Emptied, not erased: erasing would shift later components away from their updateSlot_. A live
  // list may still name this slot, and visit skips the null.
  components_[c->updateSlot_] = nullptr;
  c->updateSlot_ = UINT32_MAX;
  ++holes_;
}

void Runtime::QueueStart(Component* c) { pendingStart_.emplace_back(c); }

void Runtime::RunPendingStarts() {
  // Start may enable further components; they join this round.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].Get();
    // A component disabled before its Start is dropped here; enabling it again queues it anew, as
    // started_ is still false. Off and on again can queue it twice, and started_ stops the second.
    if (!c || c->started_ || !c->enabledCalled_ || c->destroyPending_) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

template <class F>
void Runtime::ForEachLive(uint8_t phase, F&& f) {
  auto visit = [&](size_t i) {
    Component* c = components_[i];
    // Checked at the moment of the call, because a component visited earlier in the pass may have
    // disabled or destroyed this one.
    if (c && c->started_ && c->enabledCalled_ && !c->destroyPending_) f(c);
  };
  // Components added during the pass wait for the next frame (they have not started).
  size_t n = components_.size();
  if (iterating_ > 0) {
    // A pass inside a pass walks the slots: the outer one holds the list.
    ++iterating_;
    for (size_t i = 0; i < n; ++i)
      if (!(idle_[i] & phase)) visit(i);
    --iterating_;
  } else {
    std::vector<uint32_t>& live = live_[phase == 1 ? 0 : phase == 2 ? 1 : 2];
    if (stale_ & phase) {
      live.clear();
      for (size_t i = 0; i < n; ++i)
        if (components_[i] && !(idle_[i] & phase)) live.push_back(static_cast<uint32_t>(i));
      // Cleared before the visits, so a component that registers or turns idle during them marks
      // the list stale again for the next pass.
      stale_ &= static_cast<uint8_t>(~phase);
    }
    ++iterating_;
    for (size_t k = 0, m = live.size(); k < m; ++k) visit(live[k]);
    --iterating_;
  }
  // Moving slots during a pass would skip or repeat components, hence the wait for zero. Of 200
  // slots, 101 holes trigger it (202 > 200) and 100 do not.
  if (iterating_ == 0 && holes_ > 64 && holes_ * 2 > components_.size()) {
    size_t w = 0;
    for (size_t r = 0; r < components_.size(); ++r)
      if (Component* c = components_[r]) {
        c->updateSlot_ = static_cast<uint32_t>(w);
        idle_[w] = idle_[r];
        components_[w++] = c;
      }
    components_.resize(w);
    idle_.resize(w);
    holes_ = 0;
    // The live lists still hold the old slot numbers, so all three must be rebuilt.
    stale_ = 7;
  }
}

void Runtime::Frame(float dt) {
  if (dt < 0) dt = 0;
  Clock& k = clock_;
  k.unscaledDeltaTime = dt;
  // Capped before scaling: a dt of 0.5 with a cap of 0.1 and a scale of 2 gives 0.2, while the
  // unscaled times advance by the full 0.5.
  k.deltaTime = std::min(dt, k.frameTimeCap) * k.timeScale;
  k.unscaledTime += dt;
  k.realtime += dt;
  k.time += k.deltaTime;

  Input::BeginFrame(k.unscaledTime, k.frameCount);
  DrainPosted();
  scenes_->Tick();
  RunHooks(Phase::FrameStart);
  RunPendingStarts();

  k.accumulator += k.deltaTime;
  const double eps = 1e-6;
  // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 stays for the next frame. eps
  // lets a sum that rounding left a hair short still count as a step.
  while (k.fixedDeltaTime > 0 && k.accumulator + eps >= k.fixedDeltaTime) {
    k.accumulator -= k.fixedDeltaTime;
    k.fixedTime += k.fixedDeltaTime;
    k.inFixedStep = true;
    ForEachLive(Component::kIdleFixedUpdate, [](Component* c) { c->FixedUpdate(); });
    RunHooks(Phase::FixedStep);
    RunHooks(Phase::Physics);
    k.inFixedStep = false;
  }
  // A step granted through eps can leave a tiny negative rest.
  if (k.accumulator < 0) k.accumulator = 0;

  // Components enabled during the fixed steps get their Start here, before their first Update.
  RunPendingStarts();
  ForEachLive(Component::kIdleUpdate, [](Component* c) { c->Update(); });
  RunHooks(Phase::Update);
  ForEachLive(Component::kIdleLateUpdate, [](Component* c) { c->LateUpdate(); });
  RunHooks(Phase::AfterUpdate);
  FlushDestroys();
  RunHooks(Phase::Render);
  ++k.frameCount;
}

void Runtime::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Frame(dt);
}

void Runtime::FlushDestroys() {
  // Hooks run by a destroy may queue more; keep going until both queues are empty.
  while (!pendingDestroyComponents_.empty() || !pendingDestroyObjects_.empty()) {
    // Moved out first, since hooks may queue more destroys and would otherwise grow the vector
    // being walked.
    auto comps = std::move(pendingDestroyComponents_);
    pendingDestroyComponents_.clear();
    for (auto& h : comps)
      if (Component* c = h.Get()) DestroyComponentNow(c);
    auto objs = std::move(pendingDestroyObjects_);
    pendingDestroyObjects_.clear();
    for (auto& h : objs)
      if (GameObject* o = h.Get()) DestroyObjectNow(o);
  }
}

void Runtime::DestroyComponentNow(Component* c) {
  Handle<Component> h(c);
  c->destroyPending_ = true;
  c->owner_->ComponentsChanged();
  c->destroyed_ = true;
  // destroyed_ forces the wanted state to false, so OnDisable runs if OnEnable had. The hooks may
  // free c, which is why h is tested before each later use.
  c->SyncEnabledState();
  if (h && c->awoken_) c->OnDestroy();
  if (!h) return;
  GameObject* owner = c->owner_;
  auto& list = owner->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);  // frees c
  owner->ComponentsChanged();
}

void Runtime::DestroyObjectNow(GameObject* o) {
  Handle<GameObject> h(o);
  // Disable the subtree first, then tell every component, then free it in one go.
  std::vector<Handle<Component>> comps;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    g->destroyPending_ = true;
    g->ComponentsChanged();
    for (auto& c : g->components_) comps.emplace_back(c.get());
    for (auto& ch : g->children_) collect(ch.get());
  };
  // The whole subtree is marked before any hook runs, and every OnDisable comes before the first
  // OnDestroy.
  collect(o);
  for (auto& hc : comps)
    if (Component* c = hc.Get()) {
      c->destroyPending_ = true;
      c->owner_->ComponentsChanged();
      c->destroyed_ = true;
      c->SyncEnabledState();
    }
  for (auto& hc : comps)
    if (Component* c = hc.Get(); c && c->awoken_) {
      c->awoken_ = false;  // OnDestroy once
      c->OnDestroy();
    }
  if (!h) return;
  std::unique_ptr<GameObject> owned = o->DetachFromOwner();
  owned.reset();
}

// Time reads the clock of the current runtime.
float Time::deltaTime() {
  const Clock& k = Runtime::Get().clock();
  // The same call thus suits Update and FixedUpdate: inside a fixed step it gives the step length.
  return k.inFixedStep ? k.fixedDeltaTime : k.deltaTime;
}
float Time::unscaledDeltaTime() { return Runtime::Get().clock().unscaledDeltaTime; }
float Time::time() {
  const Clock& k = Runtime::Get().clock();
  return static_cast<float>(k.inFixedStep ? k.fixedTime : k.time);
}
float Time::unscaledTime() { return static_cast<float>(Runtime::Get().clock().unscaledTime); }
double Time::realTime() { return Runtime::Get().clock().realtime; }
float Time::timeScale() { return Runtime::Get().clock().timeScale; }
// Zero pauses scaled time and adds nothing towards fixed steps, while unscaled time goes on;
// negatives become zero.
void Time::SetTimeScale(float s) { Runtime::Get().clock().timeScale = std::max(0.f, s); }
float Time::fixedDeltaTime() { return Runtime::Get().clock().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float s) {
  // Zero or less is ignored and the old step stays, as Frame could never use up the accumulator
  // with it.
  if (s > 0) Runtime::Get().clock().fixedDeltaTime = s;
}
float Time::frameTimeCap() { return Runtime::Get().clock().frameTimeCap; }
int64_t Time::frameCount() { return Runtime::Get().clock().frameCount; }
bool Time::inFixedTimeStep() { return Runtime::Get().clock().inFixedStep; }

}  // namespace engine
