#include "ui/pages/GamePages.h"

#include "core/tween/UITweenCases.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "meta/currency/CurrencyController.h"
#include "meta/lives/LivesSystem.h"
#include "meta/lives/UIAddLivesPanel.h"
#include "ui/game/UILevelNumberText.h"
#include "ui/pages/UILevelQuitPopUp.h"

namespace ui {

void UIGame::Init() {
  FadingPage::Init();
  engine::Handle<UIGame> self(this);
  turnSubscription_ = game::LevelController::OnTurnChanged().Subscribe([self] {
    if (self) self->UpdateMoves();
  });
}

void UIGame::PlayShowAnimation() {
  UILevelNumberText::Show(false);
  if (auto* g = gameObject().GetComponent<engine::WidgetGroup>()) g->alpha = 1;
  UIController::OnPageOpened(this);
}

void UIGame::PlayHideAnimation() {
  UILevelNumberText::Hide(false);
  UIController::OnPageClosed(this);
}

void UIGame::OnDestroy() { game::LevelController::OnTurnChanged().Unsubscribe(turnSubscription_); }

void UIGame::OnLevelStarted(int levelId) {
  startedLevel_ = levelId;
  if (levelText) levelText->text = "LEVEL " + std::to_string(levelId + 1);
}

void UIGame::UpdateMoves() {
  if (movesLeft) movesLeft->text = std::to_string(game::LevelController::TurnsLimit() - game::LevelController::Turn());
}

void UIGame::SetCombo(int count) {
  if (comboText) comboText->text = std::to_string(count) + "!";
}

void UIGame::ShowCombo() { FadeCombo(1); }

void UIGame::HideCombo() { FadeCombo(0); }

void UIGame::FadeCombo(float alpha) {
  if (!comboText) return;
  core::TweenExtensions::KillActive(comboFade_);
  comboFade_ = core::DOFade(comboText, alpha, 0.2f);
}

void UIGame::ShowExitPopUp(bool asPause) {
  game::LevelController::OnGamePopupOpened();
  UILevelQuitPopUp::Show([](bool leave) {
    if (leave) {
      meta::LivesSystem::UnlockLife(true);
      game::GameController::CloseLevel();
    } else {
      game::LevelController::OnGamePopupClosed();
    }
  }, asPause);
}

void UIComplete::PlayShowAnimation() {
  game::Level* level = game::LevelController::Level();
  lastReward_ = level ? level->CoinsReward() : 0;
  if (meta::CurrencyController::IsInitialized() && lastReward_ > 0)
    meta::CurrencyController::Add(meta::CurrencyType::Coins, lastReward_, "LevelComplete");
  if (rewardText) rewardText->text = "+" + std::to_string(lastReward_) + " <sprite name=Coins>";
  FadingPage::PlayShowAnimation();
}

void UIComplete::OnContinue() {
  UIController::HidePage<UIComplete>();
  game::GameController::NextLevel();
}

void UIComplete::OnMenu() {
  meta::LivesSystem::UnlockLife(false);
  UIController::HidePage<UIComplete>();
  game::GameController::CloseLevel();
}

void UIGameOver::OnTryAgain() {
  auto replay = [] {
    meta::LivesSystem::LockLife();
    game::GameController::ReplayLevel();
  };
  if (meta::LivesSystem::Lives() > 0 || meta::LivesSystem::InfiniteMode()) {
    replay();
    return;
  }
  meta::UIAddLivesPanel::Show([replay](bool gotLife) {
    if (gotLife) replay();
  });
}

void UIGameOver::OnMenu() {
  UIController::HidePage<UIGameOver>();
  game::GameController::CloseLevel();
}

}  // namespace ui
