/*
 * Points at the lowest bubble of the field and marks the tutorial finished in its save record at
 * the first tap. Init fetches that record, StartTutorial shows the pointer and subscribes to taps,
 * and OnTap undoes both before finishing. Unload cleans up without marking anything finished.
 */
#include "ui/tutorial/FirstLevelTutorial.h"

#include "core/save/SaveController.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"
#include "ui/tutorial/TutorialCanvasController.h"
#include "ui/tutorial/TutorialController.h"

namespace ui {

std::shared_ptr<FirstLevelTutorial> FirstLevelTutorial::Create() {
  // The constructor is private, so std::make_shared could not reach it.
  std::shared_ptr<FirstLevelTutorial> t(new FirstLevelTutorial());
  TutorialController::RegisterTutorial(t);
  return t;
}

// The tap callback holds a bare `this`, so it must be unsubscribed before the object goes.
FirstLevelTutorial::~FirstLevelTutorial() { StopListening(); }

void FirstLevelTutorial::Init() {
  if (isInitialised_) return;
  isInitialised_ = true;
  saveData_ = core::SaveController::GetSaveObject<TutorialBaseSave>(TutorialSaveKey(TutorialID::FirstLevel));
}

void FirstLevelTutorial::StartTutorial() {
  if (isActive_) return;
  isActive_ = true;
  game::LevelBehavior* field = game::LevelController::LevelBehavior();
  if (!field) return;
  game::BubbleBehavior* lowest = nullptr;
  for (game::BubbleBehavior* b : field->GetBubbles())
    if (!lowest || b->transform().position().y < lowest->transform().position().y) lowest = b;
  // With nothing to point at the tutorial stays active; the next press still finishes it.
  if (lowest) {
    selectedBubble_ = lowest;
    TutorialCanvasController::ActivatePointer(lowest->transform().position(), TutorialCanvasController::POINTER_DEFAULT());
  }
  field_ = field;
  tapSubscription_ = field->OnTapHappened.Subscribe([this] { OnTap(); });
}

void FirstLevelTutorial::OnTap() {
  TutorialCanvasController::ResetPointer();
  StopListening();
  FinishTutorial();
}

void FirstLevelTutorial::FinishTutorial() {
  // Without the record from Init, finishing has no effect.
  if (!saveData_) return;
  saveData_->isFinished = true;
  core::SaveController::MarkAsSaveIsRequired();
}

void FirstLevelTutorial::Unload() {
  TutorialCanvasController::ResetPointer();
  StopListening();
  isActive_ = false;
  selectedBubble_.Reset();
}

void FirstLevelTutorial::StopListening() {
  // The handle is empty if the field has gone or was never set, which makes repeated calls
  // harmless.
  if (game::LevelBehavior* f = field_.Get()) f->OnTapHappened.Unsubscribe(tapSubscription_);
  tapSubscription_ = 0;
  field_.Reset();
}

}  // namespace ui
