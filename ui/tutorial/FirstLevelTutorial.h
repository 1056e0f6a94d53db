#pragma once
// The first level's tutorial: a pointer on the lowest bubble shows a shot until the first press.
#include <memory>

#include "engine/math/Math.h"
#include "engine/scene/Object.h"
#include "game/bubbles/BubbleBehavior.h"
#include "ui/tutorial/ITutorial.h"

namespace game {
class LevelBehavior;
}  // namespace game

namespace ui {

class FirstLevelTutorial : public ITutorial {
 public:
  // Made and registered in one step; the registry keeps it.
  static std::shared_ptr<FirstLevelTutorial> Create();
  ~FirstLevelTutorial() override;

  ui::TutorialID TutorialID() const override { return TutorialID::FirstLevel; }
  bool IsActive() const override { return isActive_; }
  bool IsFinished() const override { return saveData_ && saveData_->isFinished; }
  bool IsInitialised() const override { return isInitialised_; }
  int Progress() const override { return saveData_ ? saveData_->progress : 0; }
  void Init() override;
  void StartTutorial() override;
  void FinishTutorial() override;
  void Unload() override;

  game::BubbleBehavior* SelectedBubble() const { return selectedBubble_.Get(); }
  // Towards the nearest bubble the shown one merges with, so the shown shot would hit it; up
  // when there is none.
  engine::Vec3 ShotDirection() const;

 private:
  FirstLevelTutorial() = default;
  void OnTap();
  void StopListening();

  bool isActive_ = false, isInitialised_ = false;
  TutorialBaseSave* saveData_ = nullptr;  // owned by the save system
  engine::Handle<game::BubbleBehavior> selectedBubble_;
  engine::Handle<game::LevelBehavior> field_;
  int tapSubscription_ = 0;
};

}  // namespace ui
