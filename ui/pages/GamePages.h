#pragma once
// The pages the game flow moves between.
#include <functional>

#include "core/util/Event.h"
#include "engine/ui/Text.h"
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
  engine::Text* movesLeft = nullptr;
  engine::Text* levelText = nullptr;
  engine::Image* requirementsResultImage = nullptr;
  engine::RectTransform* requirementsParent = nullptr;

  engine::Image* RequirementsResultImage() const { return requirementsResultImage; }
  engine::RectTransform* RequirementsParent() const { return requirementsParent; }
  void OnLevelStarted(int levelId);
  int StartedLevel() const { return startedLevel_; }
  void Init() override;
  void UpdateMoves();

 protected:
  void OnDestroy() override;

 private:
  int startedLevel_ = -1;
  int turnSubscription_ = 0;
};

class UIComplete : public FadingPage {};
class UIGameOver : public FadingPage {};

}  // namespace ui
