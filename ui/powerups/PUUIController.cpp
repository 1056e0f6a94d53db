/*
 * Builds the row of power-up buttons, keeps their look in step with the game and turns presses
 * into use, selection or an offer to buy. Init makes the buttons hidden, and OnLevelLoaded then
 * shows, locks or hides each one for the level. During play Update redraws the buttons whose
 * behaviour reports itself dirty, and a redraw is also the step that picks up a new timer. A press
 * goes through OnButtonClicked to the power-up controller, or to the purchase panel when the stock
 * is empty. Listeners and tween callbacks hold handles, since the component may be gone when they
 * run.
 */
#include "ui/powerups/PUUIController.h"

#include <cmath>

#include "core/audio/AudioController.h"
#include "core/haptic/Haptic.h"
#include "core/tween/Tween.h"
#include "core/tween/TweenCases.h"
#include "core/tween/UITweenCases.h"
#include "engine/platform/Language.h"
#include "engine/scene/GameObject.h"
#include "game/flow/LevelController.h"
#include "game/powerups/PowerUpController.h"
#include "ui/powerups/PUUIPurchasePanel.h"

namespace ui {

using core::TweenExtensions::KillActive;
using game::PowerUpController;

namespace {
void SetShown(engine::GameObject* o, bool shown) {
  // Null parts are allowed, and an object already in the wanted state is left untouched, so
  // frequent redraws do not switch it again.
  if (o && o->activeSelf() != shown) o->SetActive(shown);
}
}  // namespace

// Button

void PUUIBehavior::Awake() {
  button_ = gameObject().Get<engine::Button>();
  engine::Handle<PUUIBehavior> self(this);
  if (button_) button_->AddListener([self] {
    if (self) self->OnButtonClicked();
  });
}

// Both tweens act on this button, so they are stopped before it goes.
void PUUIBehavior::OnDestroy() {
  KillActive(timerSequence_);
  KillActive(appearCase_);
  bounce.Clear();
}

// A null behaviour leaves settings_ null too, and then ApplyVisuals and Redraw return at once. The
// button ends hidden, because only OnLevelLoaded knows whether the level uses it.
void PUUIBehavior::Initialise(game::PUBehavior* behavior) {
  behavior_ = behavior;
  settings_ = behavior ? behavior->Settings() : nullptr;
  ApplyVisuals();
  Redraw();
  bounce.Init(&gameObject());
  gameObject().SetActive(false);
  isActive_ = false;
}

void PUUIBehavior::ApplyVisuals() {
  if (!settings_) return;
  if (iconImage) {
    iconImage->sprite = settings_->Icon();
    // White is the untinted state, the same one EndTimer restores after a countdown has faded the
    // icon.
    iconImage->color = engine::Color::White();
  }
  if (backgroundImage) backgroundImage->color = settings_->BackgroundColor();
}

void PUCustomUIBehavior::ApplyVisuals() {
  PUUIBehavior::ApplyVisuals();
  // Settings of another type fail the cast and keep the base look.
  if (auto* custom = dynamic_cast<game::PUCustomSettings*>(Settings()); custom && backgroundSolidImage)
    backgroundSolidImage->color = custom->backgroundSolidColor;
}

// Brings stock, timer, busy state and outline up to date from the behaviour. OnRedrawn comes last,
// once the parts show the new state, and is not called when the behaviour or its settings are
// missing.
void PUUIBehavior::Redraw() {
  game::PUBehavior* b = behavior_.Get();
  if (!b || !settings_) return;
  int amount = settings_->Amount();
  SetShown(amountContainerObject, amount > 0);
  SetShown(amountPurchaseObject, amount <= 0);
  if (amount > 0 && amountText) {
    amountText->text = std::to_string(amount);
    // A long count is set smaller so that it stays on its badge (it spilled off, dark on dark).
    if (amountTextSize_ <= 0) amountTextSize_ = amountText->fontSize;
    // Measuring starts from the authored size, so a count that got shorter grows back instead of
    // keeping its reduced size.
    amountText->fontSize = amountTextSize_;
    // The text may fill 80% of the badge: a 48 wide badge gives 38.4. A count 50 wide at size 28
    // then gets floor(28 * 38.4 / 50) = 21, and the loop below takes off single pixels if that is
    // still too wide, stopping at 8.
    float room = 0.8f * engine::UIRect::Of(amountContainerObject)->sizeOffset.x, wide = amountText->preferredWidth();
    if (wide > room && room > 0) amountText->fontSize = std::floor(amountTextSize_ * room / wide);
    while (room > 0 && amountText->fontSize > 8 && amountText->preferredWidth() > room) amountText->fontSize -= 1;  // sizes are whole pixels
  }
  // A timer already on show is not started again, otherwise each redraw would refill its ring.
  if (std::shared_ptr<game::PUTimer> timer = b->GetTimer(); timer && !isTimerActive_) StartTimer(std::move(timer));
  if (settings_->VisualiseActiveState()) SetShown(busyStateVisualsObject, b->IsBusy());
  if (b->IsSelectable()) SetShown(selectedOutlineObject, b->IsSelected());
  b->OnRedrawn();
}

void PUUIBehavior::SetLockState(int levelNumber) {
  if (!settings_) return;
  // The required level itself is open: with 5 required, level 4 is locked and level 5 is not.
  isLocked_ = levelNumber < settings_->RequiredLevel();
  SetShown(lockStateObject, isLocked_);
  SetShown(defaultElementsObjects, !isLocked_);
  if (isLocked_ && lockText) lockText->text = engine::Format(engine::Tr("LEVEL {0}"), settings_->RequiredLevel());
}

void PUUIBehavior::Activate() {
  isActive_ = true;
  gameObject().SetActive(true);
  // Grows from nothing to full size in 0.3 s with a slight overshoot. The running tween is stopped
  // first so that two do not drive the scale together.
  gameObject().transform().SetLocalScale({0, 0, 1});
  KillActive(appearCase_);
  appearCase_ = core::DOScale(&gameObject(), engine::Vec3{1, 1, 1}, 0.3f);
  if (appearCase_) appearCase_->SetEasing(core::Ease::Type::BackOut);
  Redraw();
}

void PUUIBehavior::Disable() {
  isActive_ = false;
  gameObject().SetActive(false);
}

// The sequence owns a share of the timer, so the timer stays valid until the countdown ends. Its
// callback returns true to be called again and false to finish.
void PUUIBehavior::StartTimer(std::shared_ptr<game::PUTimer> timer) {
  KillActive(timerSequence_);
  isTimerActive_ = true;
  SetShown(timerObject, true);
  if (timerBackground) timerBackground->fillAmount = 1;
  if (timerText) timerText->text = timer->Seconds();
  if (iconImage) iconImage->color = engine::Color::White().WithAlpha(0.3f);
  engine::Handle<PUUIBehavior> self(this);
  int frame = 0;
  timerSequence_ = core::Tween::InvokeSequence([self, timer, frame]() mutable {
    PUUIBehavior* button = self.Get();
    if (!button) return false;
    // Tested before the frame skip, so a timer that was stopped early clears the ring on the next
    // call.
    if (!timer->IsActive()) {
      button->EndTimer();
      return false;
    }
    if (++frame % 2 != 0) return true;  // every other frame is enough for a ring
    // The ring shows what is left: a State of 0.25 fills three quarters, and a State of 1 empties
    // it and ends the countdown.
    float fill = 1 - timer->State();
    if (button->timerBackground) button->timerBackground->fillAmount = fill;
    if (button->timerText) button->timerText->text = timer->Seconds();
    if (game::PUBehavior* b = button->Behavior()) b->OnTimerTick();
    if (fill <= 0) {
      button->EndTimer();
      return false;
    }
    return true;
  });
  // With no sequence nothing would ever clear isTimerActive_, and Redraw would refuse every later
  // timer.
  if (!timerSequence_) EndTimer();
}

// Resets the look and the flag but leaves the sequence alone, so the sequence can call it from its
// own callback before returning false.
void PUUIBehavior::EndTimer() {
  SetShown(timerObject, false);
  if (iconImage) iconImage->color = engine::Color::White();
  isTimerActive_ = false;
}

void PUUIBehavior::StopTimer() {
  if (!isTimerActive_) return;
  // Stopped before EndTimer, so no later tick writes to the timer that has just been hidden.
  KillActive(timerSequence_);
  EndTimer();
}

void PUUIBehavior::OnButtonClicked() {
  game::PUBehavior* b = behavior_.Get();
  // A won level (its last icons may still fly) takes no press: nothing to spend or buy for.
  if (!b || !settings_ || isLocked_ || game::LevelController::IsRecipeComplete()) return;
  // An empty stock leads to the offer, never to a use. Any selected power-up is dropped first, so
  // none stays selected behind the panel.
  if (settings_->Amount() <= 0) {
    if (b->IsBusy()) return;
    PowerUpController::UnselectPowerUp();
    core::AudioController::PlayNamed(&core::AudioClips::buttonSound);
    PUUIPurchasePanel::Show(settings_);
    return;
  }
  if (b->IsBusy()) return;
  bool used = false;
  // A selectable power-up is only selected by the press. Others are used at once, and UsePowerUp
  // may refuse.
  if (b->IsSelectable()) {
    b->OnSelected();
    used = true;
  } else {
    used = PowerUpController::UsePowerUp(settings_->Type());
  }
  if (used) {
    core::AudioController::PlayNamed(&core::AudioClips::buttonSound);
    bounce.Bounce();
  }
  // Reached after a refused use as well: the press is felt, but without sound or bounce.
  core::Haptic::Play(core::Haptic::HAPTIC_MEDIUM);
}

// Bar

void PUUIController::Init(game::PowerUpController* controller) {
  powerUpController_ = controller;
  if (floatingTextRect) {
    // Taken before the first message, because SpawnFloatingText moves and resizes the box.
    defaultFloatingTextPosition_ = floatingTextRect->anchoredPosition;
    defaultFloatingTextWidth_ = floatingTextRect->sizeOffset.x;
    floatingTextRect->gameObject().SetActive(false);
  }
  uiBehaviors_.clear();
  for (game::PUBehavior* b : PowerUpController::ActivePowerUps()) {
    engine::GameObject* o = itemTemplate && containerTransform ? itemTemplate(&containerTransform->gameObject()) : nullptr;
    PUUIBehavior* button = o ? o->Get<PUUIBehavior>() : nullptr;
    // A power-up whose template gives no object, or one without a PUUIBehavior, simply has no
    // button.
    if (!button) continue;
    button->Initialise(b);
    uiBehaviors_.push_back(button);
  }
  if (showSelectionPanel && selectionCloseButton) {
    engine::Handle<PUUIController> self(this);
    selectionCloseButton->AddListener([self] {
      PowerUpController::UnselectPowerUp();
      if (self && self->selectionPanelObject) self->selectionPanelObject->SetActive(false);
    });
  }
}

// Returns a fresh list without the destroyed buttons, so callers need no null check on its
// entries.
std::vector<PUUIBehavior*> PUUIController::UIBehaviors() const {
  std::vector<PUUIBehavior*> live;
  for (const auto& h : uiBehaviors_)
    if (PUUIBehavior* b = h.Get()) live.push_back(b);
  return live;
}

PUUIBehavior* PUUIController::ButtonOf(game::PUType type) const {
  for (PUUIBehavior* b : UIBehaviors())
    if (b->Settings() && b->Settings()->Type() == type) return b;
  return nullptr;
}

void PUUIController::Update() {
  // Every frame: the handles are walked by index, with no list of the live ones built.
  for (size_t i = 0; i < uiBehaviors_.size(); ++i)
    if (PUUIBehavior* button = uiBehaviors_[i].Get())
      if (game::PUBehavior* b = button->Behavior(); b && b->IsDirty()) button->Redraw();
}

void PUUIController::OnLevelLoaded(int levelNumber) {
  for (PUUIBehavior* button : UIBehaviors()) {
    game::PUBehavior* b = button->Behavior();
    if (b && b->IsActive()) {
      button->Activate();
      button->SetLockState(levelNumber);
    } else {
      button->Disable();
    }
    // Comes after Activate, whose redraw may have started a timer. Each button thus begins the
    // level without a countdown, and a later redraw starts one if the behaviour still has a timer.
    button->StopTimer();
  }
}

void PUUIController::OnPowerUpUsed(game::PUBehavior* behavior) {
  // All buttons are redrawn, since using one power-up may change the state of others.
  RedrawPanels();
  std::string message = behavior ? behavior->GetFloatingMessage() : std::string();
  if (!message.empty()) SpawnFloatingText(message);
}

void PUUIController::RedrawPanels() {
  for (PUUIBehavior* button : UIBehaviors()) button->Redraw();
}

void PUUIController::SpawnFloatingText(const std::string& text) {
  if (!floatingTextRect || !floatingText) return;
  KillActive(floatingTextTweenCase_);
  floatingTextRect->gameObject().SetActive(true);
  floatingText->text = text;
  // Measured after the new text is set: the width goes back to the authored one and the height
  // follows the wrapped lines.
  floatingTextRect->sizeOffset = {defaultFloatingTextWidth_, floatingText->preferredHeight()};
  floatingTextRect->anchoredPosition = defaultFloatingTextPosition_;
  engine::Handle<engine::UIRect> rect(floatingTextRect);
  // The box rises 50 units from its starting place over floatingTextDelay, then hides. A new
  // message restarts it from the bottom.
  floatingTextTweenCase_ = core::DOAnchoredPosition(floatingTextRect, defaultFloatingTextPosition_ + engine::Vec2{0, 50},
                                                    floatingTextDelay);
  if (floatingTextTweenCase_) {
    floatingTextTweenCase_->SetEasing(floatingTextEasing);
    floatingTextTweenCase_->OnComplete([rect] {
      if (rect) rect->gameObject().SetActive(false);
    });
  }
}

void PUUIController::OnPowerUpSelected(game::PUBehavior* behavior) {
  if (!showSelectionPanel || !selectionPanelObject || !behavior || !behavior->Settings()) return;
  selectionPanelObject->SetActive(true);
  if (selectionIconImage) selectionIconImage->sprite = behavior->Settings()->Icon();
  if (selectionDescriptionText) selectionDescriptionText->text = engine::Tr(behavior->Settings()->Description());
}

void PUUIController::OnPowerUpUnselected() {
  if (showSelectionPanel && selectionPanelObject) selectionPanelObject->SetActive(false);
}

}  // namespace ui
