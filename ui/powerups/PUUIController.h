/*
 * Declares the button component, a variant with a second coloured image, and the bar component
 * that creates and drives the buttons. Widget pointers are public so that layout code can assign
 * them before Init, while the state that changes in play stays private. The components hold
 * widgets and settings by plain pointer and own none of them; game behaviours and buttons are held
 * by handle, which reads as null once the object is gone.
 */
#pragma once
// The power-up bar of the game page: one button per power-up with its stock, lock, busy state and
// countdown, and the short floating messages above it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/tween/Ease.h"
#include "core/tween/TweenCase.h"
#include "core/util/Bounce.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/powerups/PUBehavior.h"

namespace game {
class PowerUpController;
}

namespace ui {

// Does nothing useful until Initialise has bound it to a behaviour: before that, redraws and
// presses return early.
class PUUIBehavior : public engine::Component {
 public:
  engine::Image* backgroundImage = nullptr;
  engine::Image* iconImage = nullptr;
  // Hidden as a whole while the power-up is locked, so badges and timer placed inside it vanish
  // too.
  engine::GameObject* defaultElementsObjects = nullptr;
  engine::GameObject* amountContainerObject = nullptr;
  engine::Text* amountText = nullptr;
  // Shown when the stock is zero or less, in place of amountContainerObject.
  engine::GameObject* amountPurchaseObject = nullptr;
  engine::GameObject* busyStateVisualsObject = nullptr;
  engine::GameObject* selectedOutlineObject = nullptr;
  engine::GameObject* timerObject = nullptr;
  engine::Text* timerText = nullptr;
  // Its fillAmount runs from 1 down to 0 during a countdown.
  engine::Image* timerBackground = nullptr;
  engine::GameObject* lockStateObject = nullptr;
  engine::Text* lockText = nullptr;
  // Its duration and curves come from the layout code.
  core::SimpleBounce bounce;

  game::PUBehavior* Behavior() const { return behavior_.Get(); }
  game::PUSettings* Settings() const { return settings_; }
  engine::Button* GetButton() const { return button_; }
  bool IsActive() const { return isActive_; }
  bool IsLocked() const { return isLocked_; }
  bool IsTimerActive() const { return isTimerActive_; }

  virtual void Initialise(game::PUBehavior* behavior);
  void Redraw();
  void SetLockState(int levelNumber);
  void Activate();
  void Disable();
  void StopTimer();
  void OnButtonClicked();

 protected:
  void Awake() override;
  void OnDestroy() override;
  // Sets the parts that depend on the settings alone; Initialise calls it once, before the first
  // redraw.
  virtual void ApplyVisuals();

 private:
  void StartTimer(std::shared_ptr<game::PUTimer> timer);
  void EndTimer();

  engine::Handle<game::PUBehavior> behavior_;
  // Not owned: the settings have to outlive the button.
  game::PUSettings* settings_ = nullptr;
  engine::Button* button_ = nullptr;
  // isTimerActive_ keeps Redraw from restarting a countdown that is already running.
  bool isTimerActive_ = false, isActive_ = false, isLocked_ = false;
  float amountTextSize_ = 0;  // the count's authored size, taken at the first redraw
  core::TweenHandle timerSequence_, appearCase_;
};

class PUCustomUIBehavior : public PUUIBehavior {
 public:
  engine::Image* backgroundSolidImage = nullptr;

 protected:
  void ApplyVisuals() override;
};

class PUUIController : public engine::Component {
 public:
  engine::UIRect* containerTransform = nullptr;
  // Makes one button under `parent` and returns its root; a null result skips that power-up.
  std::function<engine::GameObject*(engine::GameObject* parent)> itemTemplate;
  engine::UIRect* floatingTextRect = nullptr;
  engine::Text* floatingText = nullptr;
  // Length of the message's rise, after which it is hidden.
  float floatingTextDelay = 1.4f;
  core::Ease::Type floatingTextEasing = core::Ease::Type::CubicOut;
  // While false, selecting and unselecting leave the selection panel alone.
  bool showSelectionPanel = false;
  engine::GameObject* selectionPanelObject = nullptr;
  engine::Image* selectionIconImage = nullptr;
  engine::Text* selectionDescriptionText = nullptr;
  engine::Button* selectionCloseButton = nullptr;

  void Init(game::PowerUpController* controller);
  // Needs the buttons made by Init, and runs again for each level to set their visibility and
  // lock.
  void OnLevelLoaded(int levelNumber);
  void OnPowerUpUsed(game::PUBehavior* behavior);
  void SpawnFloatingText(const std::string& text);
  void RedrawPanels();
  void OnPowerUpSelected(game::PUBehavior* behavior);
  void OnPowerUpUnselected();
  std::vector<PUUIBehavior*> UIBehaviors() const;
  // The button of `type`, or none.
  PUUIBehavior* ButtonOf(game::PUType type) const;

 protected:
  void Update() override;

 private:
  engine::Handle<game::PowerUpController> powerUpController_;
  // In the order of the active power-ups; entries of destroyed buttons stay and are skipped.
  std::vector<engine::Handle<PUUIBehavior>> uiBehaviors_;
  float defaultFloatingTextWidth_ = 0;
  engine::Vec2 defaultFloatingTextPosition_{};
  core::TweenHandle floatingTextTweenCase_;
};

}  // namespace ui
