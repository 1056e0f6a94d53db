/*
 * Keeps a list of steps and calls them from one host component, which is created on first use. Run
 * queues a step in pending_, and Update moves it to steps_, where it stays as long as it returns
 * true.
 */
#include "startup/Routine.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

namespace startup {

Routines* Routines::Host() {
  if (!engine::Runtime::Exists()) return nullptr;
  if (!host_) {
    auto* o = engine::GameObject::Create("[ROUTINES]");
    engine::Runtime::Get().scenes().KeepAcrossScenes(o);
    host_ = o->Add<Routines>();
  }
  return host_.Get();
}

void Routines::Run(Step step) {
  if (Routines* h = Host()) h->pending_.push_back(std::move(step));
}

size_t Routines::Running() {
  Routines* h = host_.Get();
  return h ? h->steps_.size() + h->pending_.size() : 0;
}

void Routines::Update() {
  for (auto& s : pending_) steps_.push_back(std::move(s));
  pending_.clear();
  // A step may start others (they wait in pending_) but never touches steps_ itself.
  std::vector<Step> running;
  running.swap(steps_);
  for (auto& s : running)
    if (s && s()) steps_.push_back(std::move(s));
}

void Routines::UnloadStatic() {
  if (engine::Runtime::Exists())
    if (Routines* h = host_.Get()) engine::Destroy(&h->gameObject());
  // Cleared even without a runtime, so the next Run builds a new host.
  host_ = {};
}

}  // namespace startup
