#pragma once
// One recipe line on the game page: its icon, the count still missing, a check mark or a cross.
#include "core/util/Bounce.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelData.h"

namespace game {

class RequirementBehavior : public engine::Component {
 public:
  engine::Image* iconImage = nullptr;
  engine::Text* totalAmountText = nullptr;
  engine::GameObject* checkmarkObject = nullptr;
  engine::GameObject* crossObject = nullptr;
  core::JuicyBounce juicyBounce;

  const game::Requirement& Requirement() const { return requirement_; }
  bool IsDone() const { return isDone_; }
  void SetDone(bool v) { isDone_ = v; }
  bool IsSetCompleted() const { return isSetCompleted_; }
  int ID() const { return id_; }

  void Init(const game::Requirement& requirement, int id);
  void OnFlyingObjectHitted() { juicyBounce.Bounce(); }
  void SetVisuallyCompleted();
  void SetVisuallyFailed();
  void ClearAndHide() { gameObject().SetActive(false); }

  // The slot of the game page, tinted with the family's colour.
  static ObjectTemplateRef SlotTemplate(engine::Color familyColor);

 private:
  game::Requirement requirement_;
  bool isDone_ = false, isSetCompleted_ = false;
  int id_ = 0;
};

}  // namespace game
