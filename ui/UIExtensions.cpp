/*
 * Attaches pointer handlers to objects at run time, and plays a tap on a button from code.
 */
#include "ui/UIExtensions.h"

#include "core/tween/Tween.h"

namespace ui::UIExtensions {

void AddEvent(engine::GameObject* object, engine::PointerEventKind type,
              std::function<void(const engine::WidgetEvent&)> call) {
  if (!object) return;
  auto* trigger = object->Get<engine::PointerCallbacks>();
  if (!trigger) trigger = object->Add<engine::PointerCallbacks>();
  trigger->Add(type, std::move(call));
}

void ClickButton(engine::Button* button) {
  if (!button) return;
  // A handle, because the button may be destroyed before the next frame. The click is then
  // skipped, but the selection is still cleared.
  engine::Handle<engine::GameObject> target(&button->gameObject());
  engine::WidgetInput::SetSelected(target.Get());
  core::Tween::NextFrame([target] {
    if (target) engine::WidgetInput::SendClick(target.Get());
    core::Tween::DelayedCall(0.2f, [] { engine::WidgetInput::SetSelected(nullptr); }, true);
  }, 0, true);
}

}  // namespace ui::UIExtensions
