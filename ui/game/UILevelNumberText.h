/*
 * Declares the level label as a single shared widget: callers use static functions, and the state
 * of being shown is static as well. UnloadStatic clears that state, both through StaticState and
 * when the current instance is destroyed.
 */
#pragma once
// "LEVEL {0}" over the game and menu pages; it pops in and out with them.
#include "engine/platform/Language.h"
#include "engine/scene/StaticState.h"
#include "engine/ui/Text.h"
#include "ui/UIAnimations.h"

namespace ui {

class UILevelNumberText : public engine::Component {
 public:
  // Kept untranslated here; Rewrite translates it each time and fills {0} with LevelID() + 1.
  static constexpr const char* LEVEL_LABEL = engine::N_("LEVEL {0}");
  static void Show(bool immediately = false);
  static void Hide(bool immediately = false);
  static bool IsDisplayed() { return isDisplayed_; }
  static UILevelNumberText* Instance() { return instance_; }
  static engine::Text* LevelText() { return instance_ ? instance_->text_ : nullptr; }
  static void UnloadStatic() {
    instance_ = nullptr;
    isDisplayed_ = isHiding_ = false;
  }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 protected:
  void Awake() override;
  void Start() override { Rewrite(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override {
    // An old instance destroyed after a new one woke must not wipe the new one's state.
    if (instance_ == this) UnloadStatic();
  }

 private:
  void Rewrite();
  UIScaleAnimation uIScalableObject_;
  engine::Text* text_ = nullptr;
  int subscription_ = 0;
  static inline UILevelNumberText* instance_ = nullptr;
  // Hiding implies displayed: the pair is true/false when shown, true/true while leaving and
  // false/false when away.
  static inline bool isDisplayed_ = false, isHiding_ = false;
};

}  // namespace ui
