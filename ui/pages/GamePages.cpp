#include "ui/pages/GamePages.h"

#include "game/flow/LevelController.h"

namespace ui {

void UIGame::Init() {
  FadingPage::Init();
  engine::Handle<UIGame> self(this);
  turnSubscription_ = game::LevelController::OnTurnChanged().Subscribe([self] {
    if (self) self->UpdateMoves();
  });
}

void UIGame::OnDestroy() { game::LevelController::OnTurnChanged().Unsubscribe(turnSubscription_); }

void UIGame::OnLevelStarted(int levelId) {
  startedLevel_ = levelId;
  if (levelText) levelText->text = "LEVEL " + std::to_string(levelId + 1);
}

void UIGame::UpdateMoves() {
  if (movesLeft) movesLeft->text = std::to_string(game::LevelController::TurnsLimit() - game::LevelController::Turn());
}

}  // namespace ui
