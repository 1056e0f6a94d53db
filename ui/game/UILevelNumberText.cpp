/*
 * Writes the current level's number and pops the text in and out. The text is refreshed on each
 * level change while the component is enabled; Show and Hide are static and act on the instance
 * that woke last.
 */
#include "ui/game/UILevelNumberText.h"

#include "engine/platform/Language.h"
#include "engine/scene/GameObject.h"
#include "game/flow/GameController.h"

namespace ui {

void UILevelNumberText::Awake() {
  instance_ = this;
  text_ = gameObject().Get<engine::Text>();
  uIScalableObject_ = UIScaleAnimation(&gameObject());
}

void UILevelNumberText::Rewrite() {
  if (isHiding_) return;  // the finished level's number leaves with it; the next start writes its own
  if (text_) text_->text = engine::Format(engine::Tr(LEVEL_LABEL), game::GameController::LevelID() + 1);
}

void UILevelNumberText::OnEnable() {
  engine::Handle<UILevelNumberText> self(this);
  subscription_ = game::GameController::OnLevelChanged().Subscribe([self] {
    if (self) self->Rewrite();
  });
}

void UILevelNumberText::OnDisable() { game::GameController::OnLevelChanged().Unsubscribe(subscription_); }

void UILevelNumberText::Show(bool immediately) {
  UILevelNumberText* w = instance_;
  // A repeated Show does nothing, but one that comes during a hide goes through and turns it
  // around.
  if (!w || (isDisplayed_ && !isHiding_) || !w->text_) return;
  isDisplayed_ = true;
  isHiding_ = false;  // the show replaces a hide under way
  w->text_->SetEnabled(true);
  w->uIScalableObject_.Show(1.05f, 0.5f, 0, immediately);
}

void UILevelNumberText::Hide(bool immediately) {
  UILevelNumberText* w = instance_;
  if (!w || !isDisplayed_ || isHiding_ || !w->text_) return;
  // An animated hide still counts as displayed until its callback runs.
  if (immediately) isDisplayed_ = false;
  else isHiding_ = true;
  engine::Handle<UILevelNumberText> self(w);
  w->uIScalableObject_.Hide(1.05f, 0.5f, 0, immediately, [self] {
    // If the text is gone, the flags are left alone: they may already belong to a new instance.
    if (!self) return;
    isDisplayed_ = isHiding_ = false;
    self->text_->SetEnabled(false);
  });
}

}  // namespace ui
