/*
 * Keeps one static list of shared tutorials and a pointer to the current controller. Registering
 * only stores a tutorial; its Init runs when it is first fetched or activated. The list outlives
 * any one controller and is emptied by UnloadStatic.
 */
#include "ui/tutorial/TutorialController.h"

#include <algorithm>

#include "ui/tutorial/TutorialCanvasController.h"

namespace ui {

const char* TutorialName(TutorialID id) {
  switch (id) {
    case TutorialID::FirstLevel: return "FirstLevel";
    case TutorialID::None: break;
  }
  return "None";
}

std::string TutorialSaveKey(TutorialID id) {
  std::string key = SAVE_IDENTIFIER;
  // The template must contain "{0}": otherwise find returns npos and replace throws
  // std::out_of_range.
  key.replace(key.find("{0}"), 3, TutorialName(id));
  return key;
}

void TutorialBaseSave::Write(core::OrderedJson& out) const {
  out["isActive"] = isActive;
  out["isFinished"] = isFinished;
  out["progress"] = progress;
}

void TutorialBaseSave::Read(const nlohmann::json& in, std::vector<std::string>& faults) {
  core::ReadMember(in, "isActive", isActive, faults);
  core::ReadMember(in, "isFinished", isFinished, faults);
  core::ReadMember(in, "progress", progress, faults);
}

void TutorialController::Init() {
  tutorialController_ = this;
  TutorialCanvasController::Init(tutorialCanvasController);
}

void TutorialController::OnDestroy() {
  // The comparison keeps an old controller, destroyed late, from clearing a newer one that has
  // already run Init.
  if (tutorialController_ == this) tutorialController_ = nullptr;
}

void TutorialController::RegisterTutorial(std::shared_ptr<ITutorial> tutorial) {
  if (!tutorial) return;
  // Compares pointers, not identities: two objects with the same id both stay, and GetTutorial
  // returns the one registered first.
  if (std::find(registeredTutorials_.begin(), registeredTutorials_.end(), tutorial) != registeredTutorials_.end()) return;
  registeredTutorials_.push_back(std::move(tutorial));
}

ITutorial* TutorialController::GetTutorial(TutorialID id) {
  for (auto& t : registeredTutorials_)
    if (t->TutorialID() == id) {
      if (!t->IsInitialised()) t->Init();
      return t.get();
    }
  return nullptr;
}

void TutorialController::ActivateTutorial(ITutorial* tutorial) {
  if (tutorial && !tutorial->IsInitialised()) tutorial->Init();
}

void TutorialController::UnloadStatic() {
  registeredTutorials_.clear();
  tutorialController_ = nullptr;
  TutorialCanvasController::UnloadStatic();
}

}  // namespace ui
