/*
 * Runs a one-press tutorial: StartTutorial points at the lowest bubble and listens for a tap on
 * the field, which hides the pointer, stops the listening and marks the tutorial finished in its
 * save record. Init must come first, since it fetches the record that FinishTutorial writes to.
 * isActive_ stays true after the tap until Unload, which also lets go of the bubble, so that the
 * tutorial can start again.
 */
#include "ui/tutorial/FirstLevelTutorial.h"

#include <cmath>

#include "core/save/SaveController.h"
#include "game/art/FieldShapes.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"
#include "ui/tutorial/TutorialCanvasController.h"
#include "ui/tutorial/TutorialController.h"

namespace ui {

namespace {
// The top of the current level's walled box, in world units.
float FieldTop() {
  const game::LevelDatabase* db = game::LevelController::Database();
  const game::Level* level = game::LevelController::Level();
  const game::LevelShape* shape = db && level ? db->GetShape(level->levelShapeType) : nullptr;
  return game::FieldShapes::Outline(shape ? shape->templ.name : "").top;
}
}  // namespace

std::shared_ptr<FirstLevelTutorial> FirstLevelTutorial::Create() {
  std::shared_ptr<FirstLevelTutorial> t(new FirstLevelTutorial());
  TutorialController::RegisterTutorial(t);
  return t;
}

// The tap handler holds a bare this, so the subscription must not outlive the object.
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
  // The comparison is strict, so of several bubbles at the lowest height the first in the list is
  // taken.
  game::BubbleBehavior* lowest = nullptr;
  for (game::BubbleBehavior* b : field->GetBubbles())
    if (!lowest || b->transform().position().y < lowest->transform().position().y) lowest = b;
  // With nothing to point at the tutorial stays active; the next press still finishes it.
  if (lowest) {
    selectedBubble_ = lowest;
    TutorialCanvasController::ActivatePointer(lowest->transform().position(), TutorialCanvasController::POINTER_DEFAULT());
    TutorialCanvasController::ShowLine(FieldTop());
  }
  field_ = field;
  tapSubscription_ = field->OnTapHappened.Subscribe([this] { OnTap(); });
}

engine::Vec3 FirstLevelTutorial::ShotDirection() const {
  game::BubbleBehavior* shown = selectedBubble_.Get();
  game::LevelBehavior* field = game::LevelController::LevelBehavior();
  if (!shown || !field) return {0, 1, 0};
  engine::Vec3 from = shown->transform().position();
  game::BubbleBehavior* partner = nullptr;
  float best = 0;
  for (game::BubbleBehavior* b : field->GetBubbles()) {
    if (b == shown || !shown->Compare(b)) continue;
    engine::Vec3 d = b->transform().position() - from;
    // Squared distances are enough to compare, so the root is taken once at the end: an offset of
    // (3, 4) gives 25, a length of 5 and the direction (0.6, 0.8).
    float dd = d.x * d.x + d.y * d.y;
    if (!partner || dd < best) partner = b, best = dd;
  }
  // A partner at the very same spot gives no direction and would mean dividing by zero below.
  if (!partner || best <= 0) return {0, 1, 0};
  engine::Vec3 d = partner->transform().position() - from;
  float l = std::sqrt(best);
  return {d.x / l, d.y / l, 0};
}

void FirstLevelTutorial::OnTap() {
  TutorialCanvasController::ResetPointer();
  StopListening();
  FinishTutorial();
}

void FirstLevelTutorial::FinishTutorial() {
  // Without Init there is no record, and the finish is not kept.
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
  // The handle is empty once the field is gone or after an earlier call, so a repeated call
  // unsubscribes nothing.
  if (game::LevelBehavior* f = field_.Get()) f->OnTapHappened.Unsubscribe(tapSubscription_);
  tapSubscription_ = 0;
  field_.Reset();
}

}  // namespace ui
