#include "ui/UIExtensions.h"

#include "core/tween/Tween.h"

namespace ui::UIExtensions {

void AddEvent(engine::GameObject* object, engine::EventTriggerType type,
              std::function<void(const engine::PointerEventData&)> call) {
  if (!object) return;
  auto* trigger = object->GetComponent<engine::EventTrigger>();
  if (!trigger) trigger = object->AddComponent<engine::EventTrigger>();
  trigger->Add(type, std::move(call));
}

void ClickButton(engine::Button* button) {
  if (!button) return;
  engine::Handle<engine::GameObject> target(&button->gameObject());
  engine::EventSystem::SetSelected(target.Get());
  core::Tween::NextFrame([target] {
    if (target) engine::EventSystem::SendClick(target.Get());
    core::Tween::DelayedCall(0.2f, [] { engine::EventSystem::SetSelected(nullptr); }, true);
  }, 0, true);
}

}  // namespace ui::UIExtensions
