#pragma once
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/WidgetInput.h"

namespace ui {

namespace UIExtensions {
// Adds a pointer-event handler of the given kind, through a dispatcher added when missing.
void AddEvent(engine::GameObject* object, engine::PointerEventKind triggerType,
              std::function<void(const engine::WidgetEvent&)> call);
// Simulates a tap: selects the button, clicks it on the next frame, clears the selection 0.2 s later.
void ClickButton(engine::Button* button);
}  // namespace UIExtensions

}  // namespace ui
