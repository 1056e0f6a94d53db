/*
 * Slides a settings panel in and out over a dimming background and tells UIController when the
 * page is open or closed. Showing measures the panel from its visible rows, rereads the switches,
 * then starts a slide and a fade. Each show or hide first kills the tweens of the one before,
 * since both drive the same rectangle and image. The level's page adds a pause mode in asPause_,
 * which must be set before the show because the title, the Resume row and the tweens' time scale
 * depend on it.
 */
#include "ui/settings/SettingsPages.h"

#include <cmath>

#include "core/audio/AudioController.h"
#include "core/tween/UITweenCases.h"
#include "engine/platform/Language.h"
#include "engine/scene/GameObject.h"
#include "game/flow/LevelController.h"
#include "ui/UIController.h"
#include "ui/UIExtensions.h"
#include "ui/settings/SettingsButtons.h"

namespace ui {

using core::Ease;
using core::TweenExtensions::KillActive;

void SettingsPage::Init() {
  engine::Handle<SettingsPage> self(this);
  if (closeButton) closeButton->AddListener([self] {
    if (self) self->OnCloseButtonClicked();
  });
  // A press, not a full click: the dim closes as soon as it is touched.
  if (backgroundImage)
    UIExtensions::AddEvent(&backgroundImage->gameObject(), engine::PointerEventKind::PointerDown, [self](const engine::WidgetEvent& e) {
      if (self) self->OnBackgroundClicked(e);
    });
}

float SettingsPage::RecalculatePanelSize() {
  if (!contentRect || !panelRect) return 0;
  // Heights are summed as magnitudes: a column of 100 with two active rows of 120 and a hidden one
  // gives 100 + 120 + 120 = 340.
  float height = std::fabs(contentRect->sizeOffset.y);
  for (auto& child : contentRect->gameObject().children()) {
    if (!child) continue;
    bool counts = child->activeSelf();
    if (auto* group = child->Get<SettingsElementsGroup>()) {
      counts = group->IsGroupActive();
      // The stack follows the sum: a group that adds nothing leaves no gap either.
      child->SetActive(counts);
    }
    if (counts) height += std::fabs(engine::UIRect::Of(child.get())->sizeOffset.y);
  }
  panelRect->sizeOffset.y = height;
  return height;
}

void SettingsPage::PlayShowAnimation() {
  RecalculatePanelSize();
  // The switches read their state again: it may have changed from elsewhere (M mutes).
  std::vector<SettingsToggleBase*> toggles;
  gameObject().GetAllInTree<SettingsToggleBase>(toggles);
  for (auto* t : toggles) t->Refresh();
  KillActive(moveCase_);
  KillActive(fadeCase_);
  bool unscaled = Unscaled();
  if (panelRect) {
    panelRect->anchoredPosition = {0, HIDDEN_Y};
    moveCase_ = core::DOAnchoredPosition(panelRect, {0, 0}, DURATION, 0, unscaled);
    if (moveCase_) moveCase_->SetEasing(Ease::Type::SineOut);
  }
  engine::Handle<SettingsPage> self(this);
  // Reported once per show: right away on unscaled time, without a background or when no fade was
  // made, otherwise when the fade completes.
  auto opened = [self] {
    if (self) UIController::OnPageOpened(self.Get());
  };
  // As the pause it is open at once, so the game's time stops with the key, not after the slide.
  if (unscaled || !backgroundImage) opened();
  if (!backgroundImage) return;
  backgroundImage->color.a = 0;
  fadeCase_ = core::DOFade(backgroundImage, ShownOpacity(), DURATION, 0, unscaled);
  if (unscaled) return;
  if (fadeCase_) fadeCase_->OnComplete(opened);
  else opened();
}

void SettingsPage::PlayHideAnimation() {
  KillActive(moveCase_);
  KillActive(fadeCase_);
  bool unscaled = Unscaled();
  if (panelRect) {
    moveCase_ = core::DOAnchoredPosition(panelRect, {0, HIDDEN_Y}, DURATION, 0, unscaled);
    if (moveCase_) moveCase_->SetEasing(Ease::Type::SineIn);
  }
  engine::Handle<SettingsPage> self(this);
  auto closed = [self] {
    // UIController hears of the close before OnClosed runs, and the handle is tested again in
    // between in case the page went away during the report.
    if (self) UIController::OnPageClosed(self.Get());
    if (self) self->OnClosed();
  };
  if (!backgroundImage) {
    closed();
    return;
  }
  fadeCase_ = core::DOFade(backgroundImage, 0, DURATION, 0, unscaled);
  if (fadeCase_) fadeCase_->OnComplete(closed);
  else closed();
}

void SettingsPage::OnCloseButtonClicked() {
  core::AudioController::PlayNamed(&core::AudioClips::buttonSound);
  UIController::HidePage(this);
}

void SettingsPage::OnBackgroundClicked(const engine::WidgetEvent&) { UIController::HidePage(this); }

void SettingsPage::OnDestroy() {
  KillActive(moveCase_);
  KillActive(fadeCase_);
}

void UISettings::Init() {
  SettingsPage::Init();
  // Has to run before the first show, which sets this alpha to 0; read after that, the dim would
  // fade to nothing.
  if (backgroundImage) fadeIntensity = backgroundImage->color.a;
}

void UIGameSettings::Init() {
  SettingsPage::Init();
  engine::Handle<UIGameSettings> self(this);
  if (resumeButton) resumeButton->AddListener([self] {
    if (self) self->OnCloseButtonClicked();
  });
}

void UIGameSettings::PlayShowAnimation() {
  // Title and row are set before the base call, because that call measures the panel and a Resume
  // row in the column changes its height.
  if (title) title->text = engine::Tr(asPause_ ? PAUSE_TITLE : SETTINGS_TITLE);
  if (resumeRow) resumeRow->SetActive(asPause_);
  SettingsPage::PlayShowAnimation();
}

bool UIGameSettings::ShowAsPause() {
  if (!UIController::Instance() || !UIController::HasPage<UIGameSettings>()) return false;
  auto* page = UIController::GetPage<UIGameSettings>();
  if (!page) return false;
  // An open page is left in the mode it has; one that is still sliding away passes this test and
  // is shown again as the pause.
  if (page->IsPageDisplayed() && !page->IsPageHiding()) return true;  // already open
  page->asPause_ = true;
  game::LevelController::OnGamePopupOpened();
  UIController::ShowPage(page);
  return true;
}

void UIGameSettings::OnClosed() {
  // Shown again before the hide ended: still the pause.
  if (!asPause_ || IsPageDisplayed()) return;
  // Clearing the flag lets the page open as plain settings next time. Only the pause reports a
  // closed popup, as the counterpart of OnGamePopupOpened in ShowAsPause.
  asPause_ = false;
  game::LevelController::OnGamePopupClosed();
}

}  // namespace ui
