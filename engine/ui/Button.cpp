/*
 * Turns pointer events into listener calls and a tint on the target graphic. A press or release
 * updates pressed_ and refreshes the tint at once through LateUpdate, which also derives it anew
 * from the current state whenever it runs. A tap runs the listeners, or onInertTap when the
 * button's own flag alone blocks it.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Canvas.h"

namespace engine {

// Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer listener.
int Button::AddListener(std::function<void()> fn) {
  listeners_.emplace_back(nextId_, std::move(fn));
  return nextId_++;
}

void Button::RemoveListener(int id) {
  std::erase_if(listeners_, [&](auto& l) { return l.first == id; });
}

bool Button::IsInteractable() const { return interactable && Reachable(); }

bool Button::Reachable() const {
  if (!isActiveAndEnabled()) return false;
  // Starts at the button's own object. A group's own flag is tested before ignoresParents ends the
  // walk, so such a group can still refuse input itself.
  for (GameObject* o = &gameObject(); o; o = o->parent()) {
    auto* g = o->Get<WidgetGroup>();
    if (g && !g->interactable) return false;
    if (g && g->ignoresParents) break;
  }
  return true;
}

void Button::Click() {
  auto copy = listeners_;  // a listener may remove itself or others
  for (auto& [id, fn] : copy)
    if (fn) fn();
}

Graphic* Button::Target() {
  if (!targetGraphic) targetGraphic = gameObject().Get<Graphic>();
  return targetGraphic;
}

void Button::OnPress(const WidgetEvent& e) {
  if (e.button == 0 && IsInteractable()) pressed_ = true;
  LateUpdate();
}

void Button::OnRelease(const WidgetEvent&) {
  pressed_ = false;
  LateUpdate();
}

void Button::OnTap(const WidgetEvent& e) {
  // Tests Reachable and not IsInteractable, so that a button held back by its own flag still gets
  // to the choice below.
  if (e.button != 0 || !Reachable()) return;
  if (interactable) Click();
  else if (onInertTap) onInertTap();
}

void Button::LateUpdate() {
  if (Graphic* g = Target()) g->SetStateTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Button::OnDisable() {
  pressed_ = false;
  if (targetGraphic) targetGraphic->SetStateTint(normalColor);
}

}  // namespace engine
