#pragma once
// The root canvas with the page controller on it, as the game scene has it, for tests of pages.
#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "ui/UIController.h"

namespace testkit {

// `build` places the pages under the controller's object; the controller then finds and starts them.
inline ui::UIController* HostPages(const std::function<void(engine::GameObject*)>& build) {
  auto* canvas = engine::GameObject::Create("Canvas");
  canvas->Add<engine::Canvas>();
  canvas->Add<engine::CanvasFit>();
  canvas->Add<engine::HitReceiver>();
  auto* uiObj = engine::GameObject::Create("UI Controller", canvas);
  engine::UIRect::Of(uiObj)->Stretch();
  build(uiObj);
  auto* c = uiObj->Add<ui::UIController>();
  c->Init();
  c->InitPages();
  return c;
}

}  // namespace testkit
