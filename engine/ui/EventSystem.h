#pragma once
// Pointer events for widgets: down, up and click go to the topmost hit target and up its parents
// to the first object that handles them. Touches taken by widgets are told apart from the field's.
#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

struct PointerEventData {
  Vec2 position, pressPosition;
  int button = 0;  // 0 primary
  GameObject* pointerPress = nullptr;
  GameObject* hit = nullptr;  // what the pointer is over now
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};

enum class EventTriggerType { PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4 };

// Callbacks by pointer-event kind on one object.
class EventTrigger : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  using Callback = std::function<void(const PointerEventData&)>;
  void Add(EventTriggerType type, Callback cb) { entries_.push_back({type, std::move(cb)}); }
  size_t Count() const { return entries_.size(); }
  void OnPointerDown(const PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
  void OnPointerUp(const PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
  void OnPointerClick(const PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }

 private:
  void Fire(EventTriggerType type, const PointerEventData& e);
  struct Entry {
    EventTriggerType type;
    Callback cb;
  };
  std::vector<Entry> entries_;
};

class EventSystem {
 public:
  // The topmost widget under a pixel position, or none.
  static GameObject* Raycast(Vec2 screenPosition);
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
  static GameObject* ExecuteHierarchy(GameObject* o, F&& call);
};

template <class Handler, class F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* o, F&& call) {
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
