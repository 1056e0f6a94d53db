#pragma once
// Offers one level from the map: its number, the picture of what it brews and a Play button.
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/UIController.h"

namespace ui {

class UILevelPopUp : public UIPopupPage {
 public:
  engine::Text* levelText = nullptr;
  engine::Image* resultPreview = nullptr;
  engine::GameObject* recipeLines = nullptr;  // one icon and amount per recipe line, rebuilt per level
  engine::GameObject* playButton = nullptr;
  engine::Text* helpText = nullptr;  // the hand the attempt gets after repeated losses

  int LevelId() const { return levelId_; }
  static void Show(int levelId);
  void PlayButton();
  void CloseButton();
  void OnBackgroundClicked();
  void Dismiss() override { CloseButton(); }

  void Init() override {}
  // No animation: the pop-up is there at once and gone at once.
  void PlayShowAnimation() override { UIController::OnPageOpened(this); }
  void PlayHideAnimation() override { UIController::OnPageClosed(this); }

 private:
  void FillRecipe();
  int levelId_ = -1;
};

}  // namespace ui
