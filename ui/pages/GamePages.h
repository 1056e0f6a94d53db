#pragma once
// The pages the game flow moves between.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/tween/TweenCase.h"
#include "core/util/Event.h"
#include "engine/ui/Text.h"
#include "ui/UIAnimations.h"
#include "ui/pages/SimplePage.h"
#include "ui/UIController.h"

namespace game {
class RequirementBehavior;
}

namespace ui {

class IntroCards;

class PUUIController;

// The main menu laid over the level map: lives, coins, settings and the level to play next.
class UIMainMenu : public FadingPage {
 public:
  engine::GameObject* tapToPlayRect = nullptr;  // the tap-to-play button, popped in and pulsing
  engine::GameObject* coinsLabelScalable = nullptr;  // the coin of the balance, popped in
  engine::GameObject* indicator = nullptr;           // the lives heart, grown in
  engine::GameObject* settingsButton = nullptr;
  // The page the settings button opens; without one registered the button stays hidden.
  PageKind settingsPage = typeid(void);

  core::Event<int> OnLevelPopupRequested;
  // The game flow's answer to a level click that may be played: the level pop-up.
  void ShowLevelPopup(int levelIndex);
  int LastPopupLevel() const { return lastPopupLevel_; }
  // The tap-to-play control: the pop-up of the current level.
  void TapToPlayButtonTemp();
  // The level the tap-to-play control opens: the current one, but never past the highest
  // reached, which the map shows as current (a jump straight into a closed level left the
  // current one beyond it).
  static int LevelToPlay();
  void SettingsButton();

  void PlayShowAnimation() override;
  void PlayHideAnimation() override;
  void ShowTapToPlay(bool immediately);
  void HideTapToPlayText(bool immediately);

 protected:
  void OnDestroy() override;

 private:
  bool HasSettingsPage() const;
  int lastPopupLevel_ = -1;
  core::TweenHandle tapToPlayPingPong_, tapToPlayPop_, indicatorCase_;
  UIScaleAnimation coinsPop_;
};

// The HUD of a level in play.
class UIGame : public FadingPage {
 public:
  engine::Text* movesLeft = nullptr;
  engine::Text* movesLabel = nullptr;  // the word after the count, in the count's plural form
  engine::Text* levelText = nullptr;
  engine::Image* requirementsResultImage = nullptr;
  engine::UIRect* requirementsParent = nullptr;
  engine::UIRect* recipeBar = nullptr;  // the panel the recipe row sits on
  engine::Text* comboText = nullptr;
  PUUIController* powerUpsUIController = nullptr;
  IntroCards* introCards = nullptr;  // what the level brings for the first time

  PUUIController* PowerUpsUIController() const { return powerUpsUIController; }
  // "moves" after a count of moves left: one form in English, the count's form where a language has more.
  static std::string MovesWord(int left);

  engine::Image* RequirementsResultImage() const { return requirementsResultImage; }
  engine::UIRect* RequirementsParent() const { return requirementsParent; }
  void OnLevelStarted(int levelId);
  int StartedLevel() const { return startedLevel_; }
  void Init() override;
  void PlayShowAnimation() override;
  void PlayHideAnimation() override;
  void UpdateMoves();
  // Pauses the level and asks whether to leave it; with `asPause` it asks even when no life
  // is at stake (the pause of the keys and of a lost focus). `afterLeaving` runs once the level
  // is left.
  void ShowExitPopUp(bool asPause = false, std::function<void()> afterLeaving = nullptr);
  // The combo label: "{0}!" with the count, faded in and out over 0.2 s.
  void SetCombo(int count);
  void ShowCombo();
  void HideCombo();

 protected:
  void OnDestroy() override;

 private:
  void FadeCombo(float alpha);

  int startedLevel_ = -1;
  int turnSubscription_ = 0;
  core::TweenHandle comboFade_;
};

// Shown when the recipe is delivered: counts the level's coins, flies them to the balance and
// offers three times as many for a rewarded video.
class UIComplete : public FadingPage {
 public:
  static constexpr int kMultiplier = 3, kCoinsPerFlight = 10;
  static constexpr float HideDuration = 0.25f;
  engine::GameObject* levelCompleteLabel = nullptr;    // the heading, popped in
  engine::Image* resultImage = nullptr;                // what the level's recipe made
  engine::Text* rewardText = nullptr;                  // "+" and the counted amount
  engine::UIRect* currencyPanel = nullptr;      // the balance the coins fly to
  engine::GameObject* multiplyRewardButton = nullptr;  // the video offer
  engine::GameObject* noThanksButton = nullptr;        // on without the video; live once a video has paid
  engine::GameObject* continueButton = nullptr;
  std::array<engine::Text*, 3> stars{};                // the win's stars, popped in one by one
  void Init() override;
  void PlayShowAnimation() override;
  void PlayHideAnimation() override;
  // Pops the reward line in and counts it up from 0 over `duration` (at once when `immediately`).
  void ShowRewardLabel(float rewardAmounts, bool immediately, float duration, core::SimpleCallback onCompleted);
  void MultiplyRewardButton();
  void OnContinue();
  void OnNoThanks();
  void OnMenu();
  int LastReward() const { return currentReward_; }
  bool NoThanksTappable() const;
  void OnDestroy() override;
  // Pays at once every reward whose coins have not landed yet; true when one was owed.
  bool PayOwed();

 private:
  using Owed = std::shared_ptr<int>;  // coins won and not yet paid; 0 once paid
  void FlyCoins(Owed owed, core::SimpleCallback onPaid = nullptr);
  void SetNoThanks(bool tappable);

  int currentReward_ = 0;
  std::vector<Owed> owed_;
  std::vector<int> appSubscriptions_;
  void PopStars();
  UIScaleAnimation rewardLabel_, headingLabel_;
  std::array<UIScaleAnimation, 3> starPops_;
  UIFadeAnimation multiplyFade_, noThanksFade_, continueFade_;
  core::TweenHandle countCase_, bumpCase_;
};

// Shown when the moves run out.
class UIGameOver : public FadingPage {
 public:
  static constexpr float POP_DELAY = 0.24f;  // game time between the fade's start and the pops
  engine::GameObject* levelFailed = nullptr;         // the heading, popped in
  engine::GameObject* levelResultsHolder = nullptr;  // the result slots go here
  engine::GameObject* tryAgainButton = nullptr;      // popped in, then pulses once
  engine::GameObject* livesIndicator = nullptr;      // what a try costs; it runs by itself
  void Init() override;
  void PlayShowAnimation() override;
  void PlayHideAnimation() override;
  void OnTryAgain();
  void OnMenu();
  const std::vector<engine::Handle<game::RequirementBehavior>>& Requirements() const { return requirements_; }

 private:
  void BuildResults();
  std::vector<engine::Handle<game::RequirementBehavior>> requirements_;  // every slot made, shown or hidden
  core::TweenHandle continuePingPongCase_, popCase_;
  UIScaleAnimation headingPop_, tryAgainPop_;
};
}  // namespace ui
