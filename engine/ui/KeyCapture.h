#pragma once
// Makes its object a screen over everything for the keys: while it is active and enabled it
// holds them, so nothing under it hears a key or a controller button, and Confirm and Back
// press its own buttons (when it has them).
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

namespace engine {

class KeyCapture : public Component {
 public:
  Handle<Button> confirm;  // Enter, Space, the controller's A
  Handle<Button> back;     // Escape, the controller's B

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace engine
