#pragma once
// Pointer events for widgets: down, up and click go to the topmost hit target and up its parents
// to the first object that handles them. Touches taken by widgets are told apart from the field's.
#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

struct WidgetEvent {
  Vec2 position, pressPosition;
  int button = 0;  // 0 primary
  GameObject* pressTarget = nullptr;
  GameObject* hit = nullptr;  // what the pointer is over now
};

class PressHandler {
 public:
  virtual ~PressHandler() = default;
  virtual void OnPress(const WidgetEvent& e) = 0;
};
class ReleaseHandler {
 public:
  virtual ~ReleaseHandler() = default;
  virtual void OnRelease(const WidgetEvent& e) = 0;
};
class ClickHandler {
 public:
  virtual ~ClickHandler() = default;
  virtual void OnTap(const WidgetEvent& e) = 0;
};

enum class PointerEventKind { PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4 };

// Callbacks by pointer-event kind on one object.
class PointerCallbacks : public Component, public PressHandler, public ReleaseHandler, public ClickHandler {
 public:
  using Callback = std::function<void(const WidgetEvent&)>;
  void Add(PointerEventKind type, Callback cb) { entries_.push_back({type, std::move(cb)}); }
  size_t Count() const { return entries_.size(); }
  void OnPress(const WidgetEvent& e) override { Fire(PointerEventKind::PointerDown, e); }
  void OnRelease(const WidgetEvent& e) override { Fire(PointerEventKind::PointerUp, e); }
  void OnTap(const WidgetEvent& e) override { Fire(PointerEventKind::PointerClick, e); }

 private:
  void Fire(PointerEventKind type, const WidgetEvent& e);
  struct Entry {
    PointerEventKind type;
    Callback cb;
  };
  std::vector<Entry> entries_;
};

class WidgetInput {
 public:
  // The topmost widget under a pixel position, or none.
  static GameObject* HitTest(Vec2 screenPosition);
  // The pointer's current press began on a widget (or, when up, it is over one).
  static bool IsPointerOverUI();
  // The press of this frame was taken by a widget: the field must ignore it.
  static bool PressTakenByUI();
  static GameObject* selected();
  static void SetSelected(GameObject* o);
  // Delivers a primary click to `target` and the first handler above it.
  static void SendClick(GameObject* target);
  // Sends to the first object from `o` upward whose components handle the kind; returns it.
  template <class Handler, class F>
  static GameObject* SendUpward(GameObject* o, F&& call);
};

template <class Handler, class F>
GameObject* WidgetInput::SendUpward(GameObject* o, F&& call) {
  for (; o; o = o->parent()) {
    if (!o->activeInHierarchy()) continue;
    std::vector<Handle<Component>> targets;
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && !c->IsDestroyPending() && dynamic_cast<Handler*>(c.get()))
        targets.emplace_back(c.get());
    if (targets.empty()) continue;
    Handle<GameObject> keep(o);
    for (auto& h : targets)
      if (Component* c = h.Get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<Handler*>(c));
    return keep.Get();
  }
  return nullptr;
}

}  // namespace engine
