#pragma once
// The registry of tutorials: each registers once and is found by its identity.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/StaticState.h"
#include "ui/tutorial/ITutorial.h"

namespace ui {

class TutorialCanvasController;

class TutorialController : public engine::Component {
 public:
  TutorialCanvasController* tutorialCanvasController = nullptr;  // authored

  void Init();
  static TutorialController* Instance() { return tutorialController_; }
  static void RegisterTutorial(std::shared_ptr<ITutorial> tutorial);
  // The first registered tutorial with the identity, initialised on the way; none if none is.
  static ITutorial* GetTutorial(TutorialID id);
  static void ActivateTutorial(ITutorial* tutorial);
  static const std::vector<std::shared_ptr<ITutorial>>& RegisteredTutorials() { return registeredTutorials_; }
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 protected:
  void OnDestroy() override;

 private:
  static inline std::vector<std::shared_ptr<ITutorial>> registeredTutorials_;
  static inline TutorialController* tutorialController_ = nullptr;
};

}  // namespace ui
