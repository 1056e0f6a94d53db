/*
 * Holds the keys from enable to disable and turns a Confirm or Back press into a click on the
 * matching interactable button.
 */
#include "engine/ui/KeyCapture.h"

#include "engine/input/Keys.h"

namespace engine {

void KeyCapture::OnEnable() { Keys::Hold(this); }

void KeyCapture::OnDisable() { Keys::Release(this); }

void KeyCapture::Update() {
  // Confirm comes first, and at most one button is clicked per update.
  for (auto [command, button] : {std::pair{Command::Confirm, &confirm}, std::pair{Command::Back, &back}})
    if (Button* b = button->Get(); b && b->IsInteractable() && Keys::PressedFor(this, command)) {
      b->Click();
      return;  // the screen may be gone now
    }
}

}  // namespace engine
