/*
 * Gives the settings rows their behaviour: a shared base finds the button on its own object, hooks
 * the tap and passes it to the concrete row's OnClick. Switches keep isActive as a copy of state
 * held by the audio, haptic or preference system, and Redraw turns that copy into a sprite. The
 * sound and haptic switches also subscribe while enabled, so a change made elsewhere reaches them.
 * Link rows go through OpenSettingsLink, which checks the address before opening it.
 */
#include "ui/settings/SettingsButtons.h"

#include "core/haptic/Haptic.h"
#include "core/tween/UITweenCases.h"
#include "engine/platform/Language.h"
#include "engine/platform/Links.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/WidgetInput.h"
#include "startup/AdsManager.h"
#include "ui/UIController.h"
#include "ui/pages/GamePages.h"
#include "ui/settings/SettingsPages.h"

namespace ui {

using core::AudioController;
using core::AudioType;

namespace {
void ButtonSound() { AudioController::PlayNamed(&core::AudioClips::buttonSound); }
}  // namespace

bool OpenSettingsLink(const std::string& url) {
  // Checked here too, so a bad address is refused before any platform code sees it.
  if (!engine::Links::IsSafeWebLink(url)) {
    engine::Log::Error("[Settings]: not an http(s) address, not opened: " + url);
    return false;
  }
  return engine::Links::Open(url);
}

// Steps to the entry after the current language and wraps at the end: with three entries and the
// third in use, at is 2 and (2 + 1) % 3 gives 0, the first.
void SettingsLanguageButton::OnClick() {
  ButtonSound();
  std::vector<engine::Language::Info> all = engine::Language::Available();
  size_t at = 0;
  while (at < all.size() && all[at].code != engine::Language::Current()) ++at;
  const std::string& next = all[(at + 1) % all.size()].code;
  // The preference is written only when the language was accepted, so a refused one is not kept.
  // Refresh then shows whichever language is current, changed or not.
  if (engine::Language::Use(next)) {
    engine::Preferences::SetString(engine::Language::kPreference, next);
    engine::Preferences::Save();
  }
  Refresh();
}

void SettingsLanguageButton::Refresh() {
  if (valueText) valueText->text = engine::Language::NameOf(engine::Language::Current());
}

// Reads the children's own flags, not the group's, so a group that was switched off can count
// again once one of its children is active.
bool SettingsElementsGroup::IsGroupActive() const {
  for (auto& child : gameObject().children())
    if (child && child->activeSelf()) return true;
  return false;
}

void SettingsButtonBase::Awake() {
  rect_ = engine::UIRect::Of(&gameObject());
  button_ = gameObject().Get<engine::Button>();
  engine::Handle<SettingsButtonBase> self(this);
  if (button_) clickListener_ = button_->AddListener([self] {
    if (self) self->OnClick();
  });
  isSelected_ = false;
  // Deselect and Init are virtual, so the derived versions run here; Deselect comes first and has
  // to cope with fields that Init has not filled yet.
  Deselect();
  Init();
}

void SettingsButtonBase::OnDestroy() {
  if (button_ && clickListener_) button_->RemoveListener(clickListener_);
}

void SettingsToggleBase::Redraw() {
  if (imageRef) imageRef->sprite = isActive ? activeSprite : disableSprite;
}

void SettingsToggleBase::Select() {
  SettingsButtonBase::Select();
  core::TweenExtensions::KillActive(selectionFadeCase);
  if (!selectionImage) return;
  selectionImage->gameObject().SetActive(true);
  selectionImage->color.a = 0;
  selectionFadeCase = core::DOFade(selectionImage, 0.2f, 0.2f);
}

void SettingsToggleBase::Deselect() {
  SettingsButtonBase::Deselect();
  // A fade still running from Select would keep raising the alpha that is cleared below.
  core::TweenExtensions::KillActive(selectionFadeCase);
  if (!selectionImage) return;
  selectionImage->color.a = 0;
  selectionImage->gameObject().SetActive(false);
}

void SettingsToggleBase::OnDestroy() {
  core::TweenExtensions::KillActive(selectionFadeCase);
  SettingsButtonBase::OnDestroy();
}

// With universal set, one inactive type is enough to show off: music on and sound off gives false,
// and the next tap then turns both on.
bool SettingsSoundToggleButton::GetState() const {
  if (!universal) return AudioController::IsAudioTypeActive(type);
  for (AudioType t : availableAudioTypes)
    if (!AudioController::IsAudioTypeActive(t)) return false;
  return true;
}

// Runs from Awake, so universal has to be set before then; otherwise the list stays empty and a
// tap in universal mode changes no volume.
void SettingsSoundToggleButton::Init() {
  if (universal) availableAudioTypes = {AudioType::Music, AudioType::Sound};
}

void SettingsSoundToggleButton::Refresh() {
  isActive = GetState();
  Redraw();
}

void SettingsSoundToggleButton::OnEnable() {
  // Zero means no subscription, so enabling twice does not add a second one.
  if (!volumeSubscription_) {
    engine::Handle<SettingsSoundToggleButton> self(this);
    volumeSubscription_ = AudioController::OnVolumeChanged([self](AudioType changed, float) {
      if (!self || (!self->universal && changed != self->type)) return;
      self->isActive = self->GetState();
      self->Redraw();
    });
  }
  isActive = GetState();
  Redraw();
}

void SettingsSoundToggleButton::OnDisable() {
  if (volumeSubscription_) AudioController::Unsubscribe(volumeSubscription_);
  volumeSubscription_ = 0;
}

void SettingsSoundToggleButton::OnClick() {
  isActive = !isActive;
  float volume = isActive ? 1.f : 0.f;
  if (universal) {
    for (AudioType t : availableAudioTypes) AudioController::SetVolume(t, volume);
  } else {
    AudioController::SetVolume(type, volume);
  }
  Redraw();
  ButtonSound();  // after the switch, so turning the sounds off is silent
}

void SettingsHapticToggleButton::Refresh() {
  isActive = core::Haptic::IsActive();
  Redraw();
}

void SettingsHapticToggleButton::OnEnable() {
  Refresh();
  if (stateSubscription_) return;
  engine::Handle<SettingsHapticToggleButton> self(this);
  stateSubscription_ = core::Haptic::OnStateChanged([self](bool active) {
    if (!self) return;
    self->isActive = active;
    self->Redraw();
  });
}

void SettingsHapticToggleButton::OnDisable() {
  if (stateSubscription_) core::Haptic::Unsubscribe(stateSubscription_);
  stateSubscription_ = 0;
}

void SettingsHapticToggleButton::OnClick() {
  // Neither isActive nor the sprite is touched here; both follow through the callback set in
  // OnEnable.
  core::Haptic::SetIsActive(!isActive);
  ButtonSound();
}

void SettingsPreferenceToggleButton::Refresh() {
  // A missing key reads as 0, so off; any nonzero value counts as on, and the next tap writes 0.
  isActive = engine::Preferences::GetInt(key, 0) != 0;
  Redraw();
}

void SettingsPreferenceToggleButton::OnClick() {
  engine::Preferences::SetInt(key, isActive ? 0 : 1);
  engine::Preferences::Save();
  Refresh();
  ButtonSound();
}

void SettingsLinkButton::OnClick() {
  OpenSettingsLink(url);
  ButtonSound();
}

// Hides the row unless monetization is active and a link is set. The terms button differs only in
// the link it takes and inherits the tap and selection handling.
void SettingsPrivacyButton::Init() {
  const std::string& link = startup::Monetization::Settings().privacyLink;
  if (startup::Monetization::IsActive() && !link.empty()) url = link;
  else gameObject().SetActive(false);
}

void SettingsTermsButton::Init() {
  const std::string& link = startup::Monetization::Settings().termsOfUseLink;
  if (startup::Monetization::IsActive() && !link.empty()) url = link;
  else gameObject().SetActive(false);
}

void SettingsPrivacyButton::OnClick() {
  if (url.empty()) return;
  OpenSettingsLink(url);
  ButtonSound();
}

void SettingsPrivacyButton::Select() {
  SettingsButtonBase::Select();
  engine::WidgetInput::SetSelected(&gameObject());
}

void SettingsPrivacyButton::Deselect() {
  SettingsButtonBase::Deselect();
  // Clears the input selection only if it is still this object. Awake calls Deselect too, and
  // without the test a button being set up would drop another one's selection.
  if (engine::WidgetInput::selected() == &gameObject()) engine::WidgetInput::SetSelected(nullptr);
}

void SettingsExitButton::OnClick() {
  if (auto* hud = UIController::GetPage<UIGame>()) hud->ShowExitPopUp();
  ButtonSound();
}

void SettingsExitButton::Select() {
  SettingsButtonBase::Select();
  engine::WidgetInput::SetSelected(&gameObject());
}

void SettingsExitButton::Deselect() {
  SettingsButtonBase::Deselect();
  if (engine::WidgetInput::selected() == &gameObject()) engine::WidgetInput::SetSelected(nullptr);
}

void SettingsPanelButton::Awake() {
  button_ = gameObject().Get<engine::Button>();
  // The handler captures nothing, so it does not depend on this component still being there.
  if (button_) button_->AddListener([] {
    UIController::ShowPage<UISettings>();
    ButtonSound();
  });
}

}  // namespace ui
