/*
 * Passes note texts to the notice service; the text for an inert tap is translated when the tap
 * comes.
 */
#include "ui/PlayerNotes.h"

#include "engine/ui/Button.h"
#include "startup/SystemMessage.h"

namespace ui {

void ShowNote(const std::string& text) { startup::SystemMessage::ShowMessage(text, kNoteSeconds); }

void ExplainInertTaps(engine::Button* button) {
  if (button) button->onInertTap = [] { ShowNote(engine::Tr(texts::kNotEnoughCoins)); };
}

}  // namespace ui
