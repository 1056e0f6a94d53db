/*
 * Runs the main menu, the game page and the two result pages: their animations, their texts and
 * the way from each to the next level, a replay or the menu. Tweens are stopped before another
 * takes over the same property, and delayed callbacks hold handles, so they can find that their
 * page is gone. On the win page a reward is a shared amount in owed_: whichever comes first, the
 * landing coins or PayOwed, pays it and sets it to 0. The loss page rebuilds its recipe results
 * whenever it is shown.
 */
#include "ui/pages/GamePages.h"

#include <algorithm>

#include "core/tween/UITweenCases.h"
#include "ui/game/IntroCards.h"
#include "engine/platform/Language.h"
#include "game/flow/GameController.h"
#include "game/playfield/LevelBehavior.h"
#include "game/playfield/RequirementBehavior.h"
#include "game/powerups/PowerUpController.h"
#include "core/audio/AudioController.h"
#include "core/save/SaveController.h"
#include "core/tween/Tween.h"
#include "core/tween/TweenCases.h"
#include "engine/platform/Application.h"
#include "startup/AdsManager.h"
#include "ui/FloatingCloud.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelStars.h"
#include "meta/currency/CurrencyController.h"
#include "meta/lives/LivesSystem.h"
#include "meta/lives/UIAddLivesPanel.h"
#include "ui/settings/SettingsPages.h"
#include "ui/game/UILevelNumberText.h"
#include "ui/map/MapBehavior.h"
#include "ui/pages/UILevelPopUp.h"
#include "ui/pages/UILevelQuitPopUp.h"

namespace ui {

void UIMainMenu::ShowLevelPopup(int levelIndex) {
  lastPopupLevel_ = levelIndex;  // the tap that asked for it (the map's level, the menu's Play) made the sound
  OnLevelPopupRequested.Invoke(levelIndex);
  UILevelPopUp::Show(levelIndex);
}

int UIMainMenu::LevelToPlay() {
  // The smaller of the two keeps Play from starting a level not yet reached: a level id of 7 with
  // 5 as the highest reached gives 5.
  return std::min(game::GameController::LevelID(), game::LevelController::MaxLevelReached());
}

void UIMainMenu::TapToPlayButtonTemp() { game::GameController::OnLevelClickedCallback(LevelToPlay()); }

bool UIMainMenu::HasSettingsPage() const {
  // The type void stands for no settings page chosen; a chosen page must also be registered with
  // the controller.
  return settingsPage != PageKind(typeid(void)) && UIController::HasPage(settingsPage);
}

void UIMainMenu::SettingsButton() {
  if (HasSettingsPage()) UIController::ShowPage(settingsPage);
}

void UIMainMenu::PlayShowAnimation() {
  if (settingsButton) settingsButton->SetActive(HasSettingsPage());
  ShowTapToPlay(false);
  if (coinsLabelScalable) {
    coinsPop_ = UIScaleAnimation(coinsLabelScalable);
    coinsPop_.Show(1.1f, 0.5f);
  }
  MapBehavior::EnableScroll();
  if (indicator) {
    core::TweenExtensions::KillActive(indicatorCase_);
    // Starts from nothing so that the pop has its full range, whatever scale a stopped tween left
    // behind.
    indicator->transform().SetLocalScale({0, 0, 1});
    indicatorCase_ = core::DOScale(indicator, {1, 1, 1}, 0.5f);
    if (indicatorCase_) indicatorCase_->SetEasing(core::Ease::Type::BackOut);
  }
  FadingPage::PlayShowAnimation();
}

void UIMainMenu::PlayHideAnimation() {
  // Hidden at once rather than by a tween, so the prompt does not linger over the page's fade.
  HideTapToPlayText(true);
  core::TweenExtensions::KillActive(indicatorCase_);
  if (coinsLabelScalable) coinsLabelScalable->transform().SetLocalScale({0, 0, 1});
  if (indicator) indicator->transform().SetLocalScale({0, 0, 1});
  MapBehavior::DisableScroll();
  FadingPage::PlayHideAnimation();
}

void UIMainMenu::OnDestroy() {
  core::TweenExtensions::KillActive(tapToPlayPingPong_);
  core::TweenExtensions::KillActive(tapToPlayPop_);
  core::TweenExtensions::KillActive(indicatorCase_);
}

void UIMainMenu::ShowTapToPlay(bool immediately) {
  if (!tapToPlayRect) return;
  // The pulse and the pop both write the prompt's scale, so both have to stop before either starts
  // again.
  core::TweenExtensions::KillActive(tapToPlayPingPong_);
  core::TweenExtensions::KillActive(tapToPlayPop_);
  // The pulse may begin after the pop, when the menu could already be destroyed; the handle lets
  // it notice that.
  engine::Handle<UIMainMenu> self(this);
  auto pulse = [self] {
    UIMainMenu* m = self.Get();
    if (!m || !m->tapToPlayRect) return;
    m->tapToPlayPingPong_ = core::DOPingPongScale(m->tapToPlayRect, 1, 1.05f, 0.9f, core::Ease::Type::QuadIn,
                                                  core::Ease::Type::QuadOut, 0, true);
  };
  if (immediately) {
    tapToPlayRect->transform().SetLocalScale({1, 1, 1});
    pulse();
    return;
  }
  tapToPlayRect->transform().SetLocalScale({0, 0, 1});
  tapToPlayPop_ = core::DOPushScale(tapToPlayRect, {1.2f, 1.2f, 1}, {1, 1, 1}, 0.35f, 0.2f, core::Ease::Type::CubicOut,
                                    core::Ease::Type::CubicIn);
  // The endless pulse waits for the pop to finish. If no pop tween was made there is nothing to
  // wait for, and it starts now.
  if (tapToPlayPop_) tapToPlayPop_->OnComplete(pulse);
  else pulse();
}

void UIMainMenu::HideTapToPlayText(bool immediately) {
  if (!tapToPlayRect) return;
  core::TweenExtensions::KillActive(tapToPlayPingPong_);
  core::TweenExtensions::KillActive(tapToPlayPop_);
  if (immediately) {
    tapToPlayRect->transform().SetLocalScale({0, 0, 1});
    return;
  }
  // Swells to 1.2 in 0.2 seconds, then shrinks to nothing in 0.35.
  tapToPlayPop_ = core::DOPushScale(tapToPlayRect, {1.2f, 1.2f, 1}, {0, 0, 1}, 0.2f, 0.35f, core::Ease::Type::CubicOut,
                                    core::Ease::Type::CubicIn);
}

void UIGame::Init() {
  FadingPage::Init();
  engine::Handle<UIGame> self(this);
  // The id is kept because OnDestroy needs it to end the subscription.
  turnSubscription_ = game::LevelController::OnTurnChanged().Subscribe([self] {
    if (self) self->UpdateMoves();
  });
}

void UIGame::PlayShowAnimation() {
  UILevelNumberText::Show(false);
  // Shown without a fade: the alpha is set outright and the page reports itself open in the same
  // call.
  if (auto* g = gameObject().Get<engine::WidgetGroup>()) g->alpha = 1;
  UIController::OnPageOpened(this);
}

void UIGame::PlayHideAnimation() {
  UILevelNumberText::Hide(false);
  if (introCards) introCards->Clear();
  UIController::OnPageClosed(this);
}

void UIGame::OnDestroy() { game::LevelController::OnTurnChanged().Unsubscribe(turnSubscription_); }

void UIGame::OnLevelStarted(int levelId) {
  startedLevel_ = levelId;
  // Level ids count from 0 and players count from 1, so id 4 is shown as 5.
  if (levelText) levelText->text = engine::Format(engine::Tr(UILevelNumberText::LEVEL_LABEL), levelId + 1);
  game::PowerUpController::OnLevelLoaded(levelId);
  if (introCards) introCards->Show(IntroCards::ForLevel(levelId));
}

std::string UIGame::MovesWord(int left) {
  // TRANSLATORS: the word under the count of moves left; English says "moves" after 1 too.
  return engine::TrN("moves", "moves", left);
}

void UIGame::UpdateMoves() {
  // Keeps the counter at 0 if the controller reports fewer than no turns left.
  const int left = std::max(0, game::LevelController::TurnsLeft());
  if (movesLeft) movesLeft->text = std::to_string(left);
  if (movesLabel) movesLabel->text = MovesWord(left);
}

void UIGame::SetCombo(int count) {
  if (comboText) comboText->text = std::to_string(count) + "!";
}

void UIGame::ShowCombo() { FadeCombo(1); }

void UIGame::HideCombo() { FadeCombo(0); }

void UIGame::FadeCombo(float alpha) {
  if (!comboText) return;
  // A combo may be shown while the last one is still fading out, and two fades on one text would
  // pull its alpha both ways.
  core::TweenExtensions::KillActive(comboFade_);
  comboFade_ = core::DOFade(comboText, alpha, 0.2f);
}

void UIGame::ShowExitPopUp(bool asPause, std::function<void()> afterLeaving) {
  // A met recipe is a win waiting for its last icons: leaving then shows the win (which costs
  // nothing) instead of throwing it away with a life.
  if (game::LevelController::IsLevelRunning() && game::LevelController::IsRecipeComplete()) {
    if (UIController::HasPage<UIGameSettings>() && UIController::IsDisplayed<UIGameSettings>())
      UIController::HidePage<UIGameSettings>();
    // Returns before OnGamePopupOpened, so no matching close is owed, and neither the quit pop-up
    // nor the afterLeaving callback comes into play.
    return;
  }
  // Balanced by OnGamePopupClosed when the player stays. A player who leaves closes the level
  // instead.
  game::LevelController::OnGamePopupOpened();
  UILevelQuitPopUp::Show([afterLeaving = std::move(afterLeaving)](bool leave) {
    if (leave) {
      meta::LivesSystem::UnlockLife(true);
      game::GameController::CloseLevel();
      if (UIController::HasPage<UIGameSettings>() && UIController::IsDisplayed<UIGameSettings>())
        UIController::HidePage<UIGameSettings>();
      if (afterLeaving) afterLeaving();
    } else if (!UIController::IsPausePopupOpened()) {
      // Asked from the pause: the level stays paused until the pause closes too.
      game::LevelController::OnGamePopupClosed();
    }
  }, asPause);
}

void UIComplete::Init() {
  FadingPage::Init();
  if (rewardText) rewardLabel_ = UIScaleAnimation(&rewardText->gameObject());
  if (levelCompleteLabel) headingLabel_ = UIScaleAnimation(levelCompleteLabel);
  for (size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) starPops_[i] = UIScaleAnimation(&stars[i]->gameObject());
  if (multiplyRewardButton) multiplyFade_ = UIFadeAnimation(multiplyRewardButton);
  if (noThanksButton) noThanksFade_ = UIFadeAnimation(noThanksButton);
  if (continueButton) continueFade_ = UIFadeAnimation(continueButton);
  // Init can run more than once; the check keeps the quit and focus handlers from being registered
  // twice.
  if (appSubscriptions_.empty()) {
    // Closing the game, or leaving it, while the coins fly must not lose them: they are paid
    // at once and written, since the save itself was taken just before.
    engine::Handle<UIComplete> self(this);
    appSubscriptions_.push_back(engine::Application::OnQuitting([self] {
      // Saves only when something was paid, so quitting without coins owed writes nothing from
      // here.
      if (UIComplete* p = self.Get(); p && p->PayOwed()) core::SaveController::Save(false, false);
    }));
    appSubscriptions_.push_back(engine::Application::OnFocusChanged([self](bool hasFocus) {
      if (UIComplete* p = self.Get(); p && !hasFocus && p->PayOwed()) core::SaveController::Save(false, true);
    }));
  }
}

void UIComplete::OnDestroy() {
  for (int id : appSubscriptions_) engine::Application::Unsubscribe(id);
  appSubscriptions_.clear();
  // A page destroyed with coins still owed pays them now, as its own callbacks can no longer start
  // the flight.
  PayOwed();
}

// Settles what is still owed and tells the caller whether there was anything to save. The amounts
// are shared with flights under way, so setting them to 0 makes a later landing add nothing. With
// entries of 0 and 40, the first is skipped and 40 is paid once.
bool UIComplete::PayOwed() {
  bool paid = false;
  for (Owed& owed : owed_) {
    if (*owed <= 0) continue;
    if (meta::CurrencyController::IsInitialized()) meta::CurrencyController::Add(meta::CurrencyType::Coins, *owed, "");
    *owed = 0;
    paid = true;
  }
  owed_.clear();
  return paid;
}

void UIComplete::SetNoThanks(bool tappable) {
  if (auto* g = noThanksFade_.group()) g->interactable = tappable;
}

// A button without a fade group counts as not tappable, which makes OnNoThanks do nothing.
bool UIComplete::NoThanksTappable() const {
  auto* g = noThanksFade_.group();
  return g && g->interactable;
}

void UIComplete::PlayShowAnimation() {
  // Everything from its start, at once; then the page builds up.
  rewardLabel_.Hide(1, 0, 0, true);
  multiplyFade_.Hide(0, 0, true);
  // MultiplyRewardButton switches this off after a video has paid, so a new win has to switch it
  // on again.
  if (auto* g = multiplyFade_.group()) g->interactable = true;
  noThanksFade_.Hide(0, 0, true);
  // Stays hidden and inert until the multiplied reward is paid; showing the page does not bring
  // this button in.
  SetNoThanks(false);
  continueFade_.Hide(0, 0, true);
  if (continueButton) continueButton->SetActive(true);
  headingLabel_.Show(1.1f, 0.5f);
  PopStars();
  game::Level* level = game::LevelController::Level();
  if (resultImage) resultImage->sprite = level ? level->requirements.Recipe().ResultPreview : nullptr;
  continueFade_.Show(0.3f);
  // Kept as the base for the multiplier, which would otherwise be lost once the owed amount is
  // paid and set to 0.
  currentReward_ = level ? level->CoinsReward() : 0;
  // Won now, paid when the first coin lands (or at once if the game closes first).
  Owed owed = std::make_shared<int>(currentReward_);
  // Entries already paid by a landing stay in the list at 0; dropping them here keeps it from
  // growing with every win.
  std::erase_if(owed_, [](const Owed& o) { return *o <= 0; });
  owed_.push_back(owed);
  engine::Handle<UIComplete> self(this);
  // The steps follow one another: the count runs up, the line bumps, the coins fly, the balance
  // grows. Each step checks the page again, and a step whose tween was not made goes straight on,
  // so the reward is not held up by a missing animation.
  ShowRewardLabel(static_cast<float>(currentReward_), false, 0.3f, [self, owed] {
    UIComplete* page = self.Get();
    if (!page) return;
    if (!page->rewardText) {
      page->FlyCoins(owed);  // nothing to fly from: paid at once
      return;
    }
    // The line bumps, then the coins fly; the balance grows when the first one lands.
    core::TweenExtensions::KillActive(page->bumpCase_);
    page->bumpCase_ = core::DOPushScale(&page->rewardText->gameObject(), {1.1f, 1.1f, 1}, {1, 1, 1}, 0.2f, 0.2f);
    if (!page->bumpCase_) {
      page->FlyCoins(owed);
      return;
    }
    page->bumpCase_->OnComplete([self, owed] {
      if (UIComplete* p = self.Get()) p->FlyCoins(owed);
    });
  });
  multiplyFade_.Show(0.4f);
  FadingPage::PlayShowAnimation();
}

void UIComplete::PopStars() {
  // With 2 stars earned, the first pops at 0.45 seconds and the second at 0.8, while the third is
  // set dimmed at full size at once. A pop lasts 0.3 seconds, so it is over before the next
  // begins.
  const int earned = game::LevelStars::LastWin();
  for (size_t i = 0; i < stars.size(); ++i) {
    if (!stars[i]) continue;
    const bool lit = static_cast<int>(i) < earned;
    // Unearned stars wait dimmed in place; each earned one pops in after the last, with a chime.
    stars[i]->color = lit ? engine::Color::FromRGBA8(255, 206, 64) : engine::Color{1, 1, 1, 0.25f};
    if (!lit) {
      starPops_[i].Show(1, 0, 0, true);
      continue;
    }
    starPops_[i].Show(1.3f, 0.3f, 0.45f + 0.35f * static_cast<float>(i), false,
                      [] { core::AudioController::PlayNamed(&core::AudioClips::requirementMetSound); });
  }
}

// The page counts as closed when its fade has ended, not when the hiding starts. The callback
// holds a handle in case the page is destroyed in between.
void UIComplete::PlayHideAnimation() {
  engine::Handle<UIPage> self(this);
  fade_.Hide(HideDuration, 0, false, [self] {
    if (self) UIController::OnPageClosed(self.Get());
  });
}

// Counts the reward line up from 0 and then calls onCompleted. The call also comes when the text
// is set at once or no tween could be made, so payment that hangs on it still goes ahead. Stopping
// an earlier count first keeps two of them from writing the same text.
void UIComplete::ShowRewardLabel(float amount, bool immediately, float duration, core::SimpleCallback onCompleted) {
  rewardLabel_.Show(1.1f, 0.5f, 0, immediately);
  core::TweenExtensions::KillActive(countCase_);
  // May use the bare page pointer because it runs within this call; the tween's functions run
  // later and go through the handle.
  auto write = [this](int v) {
    if (rewardText) rewardText->text = "+" + std::to_string(v) + " <sprite name=Coins>";
  };
  if (immediately) {
    write(static_cast<int>(amount));
    if (onCompleted) onCompleted();
    return;
  }
  write(0);
  engine::Handle<UIComplete> self(this);
  countCase_ = core::Tween::DoFloat(0, amount, duration, [self](float v) {
    if (UIComplete* p = self.Get(); p && p->rewardText) p->rewardText->text = "+" + std::to_string(static_cast<int>(v)) + " <sprite name=Coins>";
  });
  if (!countCase_) {
    write(static_cast<int>(amount));
    if (onCompleted) onCompleted();
    return;
  }
  countCase_->OnComplete([self, amount, onCompleted] {
    // Writes the exact total once more. The running count cuts off fractions, so a value of 49.9
    // would read 49 where 50 is due.
    if (UIComplete* p = self.Get(); p && p->rewardText) p->rewardText->text = "+" + std::to_string(static_cast<int>(amount)) + " <sprite name=Coins>";
    if (onCompleted) onCompleted();
  });
}

// The coins are paid when the first one lands, whatever the page does meanwhile; without a
// flight (no balance on the page, no coin kind) they are paid at once.
void UIComplete::FlyCoins(Owed owed, core::SimpleCallback onPaid) {
  // Reads the shared amount when the first coin lands rather than now, so a reward that PayOwed
  // has settled in the meantime is not added again. It does not touch the page, which lets it pay
  // after the page is gone.
  auto pay = [owed, onPaid] {
    if (meta::CurrencyController::IsInitialized() && *owed > 0)
      meta::CurrencyController::Add(meta::CurrencyType::Coins, *owed, "");
    *owed = 0;
    if (onPaid) onPaid();
  };
  const char* coins = meta::CurrencyName(meta::CurrencyType::Coins);
  // A flight needs a starting text, a balance to fly to and a registered coin kind. If one is
  // missing, the payment and the caller's callback happen right here.
  if (!rewardText || !currencyPanel || !FloatingCloud::IsRegistered(coins)) {
    pay();
    return;
  }
  FloatingCloud::SpawnCurrency(coins, engine::UIRect::Of(&rewardText->gameObject()), currencyPanel, kCoinsPerFlight, "",
                               pay);
}

// Offers a multiplied reward for a video. An unearned video goes on to the next level just as the
// continue button does. An earned one hides both buttons, counts up to the larger amount and flies
// it, and the ways on return once it is paid.
void UIComplete::MultiplyRewardButton() {
  engine::Handle<UIComplete> self(this);
  startup::AdsManager::ShowRewardBasedVideo([self](bool earned) {
    UIComplete* page = self.Get();
    if (!page) return;
    if (!earned) {
      page->OnContinue();
      return;
    }
    page->SetNoThanks(false);
    page->noThanksFade_.Hide(0, 0, true);
    page->multiplyFade_.Hide(0, 0, true);
    // Hiding only fades the button, so its taps are switched off as well; this keeps the reward
    // from being claimed twice.
    if (auto* g = page->multiplyFade_.group()) g->interactable = false;
    int reward = page->currentReward_ * kMultiplier;
    Owed owed = std::make_shared<int>(reward);
    // A separate entry beside the win's own reward, so quitting now pays this one too, and paying
    // one does not clear the other.
    page->owed_.push_back(owed);
    page->ShowRewardLabel(static_cast<float>(reward), false, 0.3f, [self, owed] {
      UIComplete* p = self.Get();
      if (!p) return;
      p->FlyCoins(owed, [self] {
        // Paid: both ways on are there again.
        UIComplete* q = self.Get();
        if (!q) return;
        q->SetNoThanks(true);
        q->noThanksFade_.Show(0.3f);
        if (q->continueButton) q->continueButton->SetActive(true);
        q->continueFade_.Show(0, 0, true);
      });
    });
  }, "Default", true);
}

void UIComplete::OnContinue() {
  // The result page is dismissed before the next level is asked for, so it does not stay above it.
  UIController::HidePage<UIComplete>();
  game::GameController::NextLevel();
}

void UIComplete::OnNoThanks() {
  // The fade group's flag is the gate here: it is cleared on show and set again after the
  // multiplied coins have landed.
  if (!NoThanksTappable()) return;  // inert until a video has paid
  OnContinue();
}

void UIComplete::OnMenu() {
  // The win page releases the life with false, while giving up a running level in ShowExitPopUp
  // passes true.
  meta::LivesSystem::UnlockLife(false);
  UIController::HidePage<UIComplete>();
  game::GameController::CloseLevel();
}

void UIGameOver::Init() {
  FadingPage::Init();
  // The pop animations are bound once here, and only for parts the page has; PlayShowAnimation
  // makes the same checks before it uses them.
  if (levelFailed) headingPop_ = UIScaleAnimation(levelFailed);
  if (tryAgainButton) tryAgainPop_ = UIScaleAnimation(tryAgainButton);
}

// Runs its own show sequence instead of the one in FadingPage, and so has to report the page open
// itself. That happens after POP_DELAY, in the same call that starts the heading and the button.
void UIGameOver::PlayShowAnimation() {
  engine::Handle<UIGameOver> self(this);
  core::TweenExtensions::KillActive(continuePingPongCase_);
  core::TweenExtensions::KillActive(popCase_);
  // Both parts are shrunk to nothing now, or they would stand at full size through the delay and
  // then jump.
  for (engine::GameObject* o : {levelFailed, tryAgainButton})
    if (o) o->transform().SetLocalScale({0, 0, 1});
  fade_.Show(fadeDuration);
  // The heading and the way on pop in as the page darkens; the button pulses once its pop is
  // over (two tweens on one scale would fight).
  popCase_ = core::Tween::DelayedCall(POP_DELAY, [self] {
    UIGameOver* page = self.Get();
    if (!page) return;
    if (page->levelFailed) page->headingPop_.Show(1.1f, 0.5f);
    if (page->tryAgainButton)
      page->tryAgainPop_.Show(1.05f, 0.5f, 0, false, [self] {
        if (UIGameOver* p = self.Get(); p && p->tryAgainButton)
          p->continuePingPongCase_ = core::DOPingPongScale(p->tryAgainButton, 1, 1.05f, 0.9f, core::Ease::Type::QuadIn,
                                                           core::Ease::Type::QuadOut, 0, true);
      });
    UIController::OnPageOpened(page);
  });
  // Does not wait for the delay, so the recipe results are there while the page is still
  // darkening.
  BuildResults();
}

void UIGameOver::PlayHideAnimation() {
  // A page hidden before the delay is over must lose this call, which would otherwise pop the
  // parts and report the page open after it had been told to close.
  core::TweenExtensions::KillActive(popCase_);
  core::TweenExtensions::KillActive(continuePingPongCase_);
  FadingPage::PlayHideAnimation();
}

// One result per recipe line, in order: a check for a line met, a cross for one left open.
void UIGameOver::BuildResults() {
  // The last loss's results are cleared before the checks below, so they do not stay on screen
  // when there is no field or database to build new ones from.
  for (auto& r : requirements_)
    if (game::RequirementBehavior* slot = r.Get()) slot->ClearAndHide();
  game::LevelBehavior* field = game::LevelController::LevelBehavior();
  const game::LevelDatabase* db = game::LevelController::Database();
  if (!field || !db || !levelResultsHolder) return;
  const auto& slots = field->GetRequirements();
  for (size_t i = 0; i < slots.size(); ++i) {
    const game::EvolutionBranch* fam = db->GetBranch(slots[i]->Requirement().branch);
    // The recipe line's branch supplies the template for its result. A line without a known
    // branch, or whose object has no RequirementBehavior, is skipped and the rest are still built.
    engine::GameObject* o = fam ? fam->requirementUITemplate.Instantiate(levelResultsHolder) : nullptr;
    auto* result = o ? o->Get<game::RequirementBehavior>() : nullptr;
    if (!result) continue;
    // Resets what the template brought along, so the results share the same rotation and scale
    // under their holder.
    o->transform().SetLocalPosition({0, 0, 0});
    o->transform().SetLocalRotation({});
    o->transform().SetLocalScale({1, 1, 1});
    // The index is the recipe line's own, so a skipped line does not shift the numbers of those
    // after it.
    result->Init(slots[i]->Requirement(), static_cast<int>(i));
    if (slots[i]->IsSetCompleted()) result->SetVisuallyCompleted();
    else result->SetVisuallyFailed();
    requirements_.emplace_back(result);
  }
}

// Replays if a life is left or lives are infinite, even at a count of 0. Otherwise it offers more
// lives and replays only if one was gained; if not, the loss page stays as it is.
void UIGameOver::OnTryAgain() {
  // Captures nothing, so the lives panel can keep a copy and run it later without depending on
  // this page. The life is locked before the level restarts, so the new attempt begins with its
  // life already at stake.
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
  // Leaves from the loss page without touching the life lock; it just hides the page and closes
  // the level.
  UIController::HidePage<UIGameOver>();
  game::GameController::CloseLevel();
}

}  // namespace ui
