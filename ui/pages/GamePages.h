#pragma once
// The pages the game flow moves between.
#include <functional>

#include "core/util/Event.h"
#include "ui/pages/SimplePage.h"

namespace ui {

// The main menu with the level map behind it.
class UIMainMenu : public FadingPage {
 public:
  core::Event<int> OnLevelPopupRequested;
  void ShowLevelPopup(int levelIndex) {
    lastPopupLevel_ = levelIndex;
    OnLevelPopupRequested.Invoke(levelIndex);
  }
  int LastPopupLevel() const { return lastPopupLevel_; }

 private:
  int lastPopupLevel_ = -1;
};

// The HUD of a level in play.
class UIGame : public FadingPage {
 public:
  void OnLevelStarted(int levelId) { startedLevel_ = levelId; }
  int StartedLevel() const { return startedLevel_; }

 private:
  int startedLevel_ = -1;
};

class UIComplete : public FadingPage {};
class UIGameOver : public FadingPage {};

}  // namespace ui
