#include <algorithm>
#include <cmath>

#include "engine/platform/Language.h"
#include "engine/scene/StaticState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/NotchSaveArea.h"
#include "engine/ui/WidgetKit.h"
#include "ui/KeyCommands.h"
#include "ui/pages/CardColor.h"
#include "ui/pages/PopupLayouts.h"
#include "ui/settings/SettingsButtons.h"
#include "ui/settings/SettingsPages.h"

using namespace engine;

namespace ui {

namespace {
const Color kInk = Color::FromRGBA8(255, 230, 150);
const Color kRow = Color::FromRGBA8(52, 40, 84);
const Color kOn = Color::FromRGBA8(120, 210, 110);
const Color kOff = Color::FromRGBA8(96, 88, 120);
constexpr float kRowHeight = 150, kRowGap = 20;

// A switch: a rounded track with the knob at the right (on) or the left (off).
std::shared_ptr<Sprite> SwitchSprite(bool on) {
  static std::shared_ptr<Sprite> cached[2];
  static const bool reset [[maybe_unused]] = StaticState::Register([] { cached[0].reset(), cached[1].reset(); });
  if (cached[on]) return cached[on];
  const int w = 128, h = 64;
  const float r = h / 2.f, knobR = r - 7;
  Color track = on ? kOn : kOff;
  float knobX = on ? w - r : r;
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      float cx = std::clamp(fx, r, w - r);
      float dTrack = std::hypot(fx - cx, fy - r);
      float aTrack = std::clamp(r - dTrack + 0.5f, 0.f, 1.f);
      float aKnob = std::clamp(knobR - std::hypot(fx - knobX, fy - r) + 0.5f, 0.f, 1.f);
      Color c = track;
      c.r += (1 - c.r) * aKnob, c.g += (1 - c.g) * aKnob, c.b += (1 - c.b) * aKnob;
      px[static_cast<size_t>(y) * w + x] = Texture::Pack(c.WithAlpha(aTrack));
    }
  cached[on] = Sprite::Whole(Texture::FromPixels(w, h, std::move(px), on ? "switch on" : "switch off"));
  return cached[on];
}

// One row of the column: a tappable bar with its label on the left.
GameObject* Row(GameObject* column, const std::string& label, Text** labelText = nullptr) {
  auto* row = Panel("Row " + label, column, kRow);
  UIRect::Of(row)->sizeOffset = {0, kRowHeight};
  row->Add<Button>();
  auto* t = Label(row, label, 58, TextAlign::Left);
  UIRect::Of(&t->gameObject())->Stretch(50, 0, 0, 0);
  t->color = kInk;
  if (labelText) *labelText = t;
  return row;
}

// Rows keep their gaps as spacers, so the panel's height is the sum of what is in the column.
void Gap(GameObject* column, float height = kRowGap) {
  auto* gap = GameObject::Create("Gap", column);
  UIRect::Of(gap)->sizeOffset = {0, height};
}

template <class T>
T* Switch(GameObject* column, const std::string& label) {
  GameObject* row = Row(column, label);
  auto* image = Panel("Switch", row, Color::White(), false);
  Place(image, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {192, 96}, {-40, 0});
  image->Get<Image>()->hitTarget = false;
  auto* glow = Panel("Selection", row, Color{1, 1, 1, 0}, true);
  UIRect::Of(glow)->Stretch();
  glow->Get<Image>()->hitTarget = false;
  glow->SetActive(false);
  auto* s = row->Add<T>();
  s->imageRef = image->Get<Image>();
  s->selectionImage = glow->Get<Image>();
  s->activeSprite = SwitchSprite(true);
  s->disableSprite = SwitchSprite(false);
  s->Refresh();
  Gap(column);
  return s;
}

// The page, the dim, and the panel at the bottom with its column and close button.
template <class P>
P* SettingsFrame(GameObject* parent, const std::string& name, float dim) {
  auto* o = GameObject::Create(name, parent);
  UIRect::Of(o)->Stretch();
  o->Add<Canvas>();
  o->Add<HitReceiver>();
  auto* back = Panel("Background", o, Color{0, 0, 0, dim}, false);
  UIRect::Of(back)->Stretch();
  auto* safe = GameObject::Create("Safe Area", o);
  UIRect::Of(safe)->Stretch();
  engine::NotchSaveArea::RegisterRect(UIRect::Of(safe));
  auto* panel = Panel("Panel", safe, kCardColor);
  Place(panel, {0, 0}, {1, 0}, {0.5f, 0}, {-40, 600}, {0, 0});
  auto* column = GameObject::Create("Content", panel);
  UIRect::Of(column)->Stretch(40, 40, 40, 30);
  auto* layout = column->Add<VerticalLayout>();
  layout->childControlHeight = false;
  auto* title = Label(column, Tr(UIGameSettings::SETTINGS_TITLE), 80);
  title->color = kInk;
  Place(&title->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 140});
  auto* close = PopupButton(panel, "X", Color::FromRGBA8(240, 120, 120), {110, 110}, {0, 0}, 56);
  Place(&close->gameObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {110, 110}, {-70, -80});
  auto* page = o->Add<P>();
  page->backgroundImage = back->Get<Image>();
  page->panelRect = UIRect::Of(panel);
  page->contentRect = UIRect::Of(column);
  page->closeButton = close;
  page->title = title;
  return page;
}

// Music and the sounds, each its own switch, on both pages: a player turns the music off in a
// level as on the map, and keeps the sounds.
void AudioSwitches(GameObject* column) {
  Switch<SettingsSoundToggleButton>(column, Tr("Music"))->type = core::AudioType::Music;
  Switch<SettingsSoundToggleButton>(column, Tr("Sounds"))->type = core::AudioType::Sound;
}

// The aim guide and reduced motion, on both pages: either can be wanted in the middle of a level.
void AccessSwitches(GameObject* column) {
  Switch<SettingsPreferenceToggleButton>(column, Tr("Aim guide"))->key = "aimGuide";
  Switch<SettingsPreferenceToggleButton>(column, Tr("Reduced motion"))->key = "reducedMotion";
}

// The language of the texts, named in itself at the row's right; on the menu's page only, where
// every text shown is written again in the new language.
void LanguageRow(GameObject* column) {
  Text* label = nullptr;
  GameObject* row = Row(column, Tr("Language"), &label);
  UIRect::Of(&label->gameObject())->Stretch(50, 0, 480, 0);
  auto* value = Label(row, "", 58, TextAlign::Right);
  UIRect::Of(&value->gameObject())->Stretch(420, 0, 40, 0);
  value->color = Color::White();
  row->Add<SettingsLanguageButton>()->valueText = value;
  row->Get<SettingsLanguageButton>()->Refresh();
  Gap(column);
}

// The privacy and terms links side by side; the row goes when neither has an address.
void Links(GameObject* column) {
  auto* group = GameObject::Create("Links", column);
  UIRect::Of(group)->sizeOffset = {0, 130};
  group->Add<SettingsElementsGroup>();
  auto link = [&](const std::string& label, float x) -> GameObject* {
    Button* b = PopupButton(group, "", kRow, {440, 110}, {0, 0}, 0);
    Place(&b->gameObject(), {x, 0.5f}, {x, 0.5f}, {0.5f, 0.5f}, {440, 110}, {0, 0});
    Label(&b->gameObject(), label, 44)->color = kInk;
    return &b->gameObject();
  };
  link(Tr("Privacy policy"), 0.25f)->Add<SettingsPrivacyButton>();
  link(Tr("Terms of use"), 0.75f)->Add<SettingsTermsButton>();
}

}  // namespace

UISettings* BuildSettings(GameObject* parent) {
  auto* page = SettingsFrame<UISettings>(parent, "Settings", 0.6f);
  GameObject* column = &page->contentRect->gameObject();
  AudioSwitches(column);
  Switch<SettingsHapticToggleButton>(column, Tr("Vibration"));
  AccessSwitches(column);
  LanguageRow(column);
  Links(column);
  return page;
}

UIGameSettings* BuildGameSettings(GameObject* parent) {
  auto* page = SettingsFrame<UIGameSettings>(parent, "Game Settings", UIGameSettings::SHOWN_OPACITY);
  GameObject* column = &page->contentRect->gameObject();
  // The pause's own row, first under its heading; Enter presses it while it shows.
  auto* resumeRow = GameObject::Create("Resume Row", column);
  UIRect::Of(resumeRow)->sizeOffset = {0, 140 + kRowGap};
  auto* resume = PopupButton(resumeRow, Tr("Resume"), kOn, {0, 140}, {0, 0}, 58);
  UIRect::Of(&resume->gameObject())->Stretch(0, kRowGap, 0, 0);
  resume->gameObject().Add<MainButton>();
  resumeRow->SetActive(false);
  page->resumeRow = resumeRow;
  page->resumeButton = resume;
  AudioSwitches(column);
  Switch<SettingsHapticToggleButton>(column, Tr("Vibration"));
  AccessSwitches(column);
  Links(column);
  // Enter resumes: the close button is the page's main button.
  page->closeButton->gameObject().Add<MainButton>();
  auto* exit = PopupButton(column, Tr("Leave level"), Color::FromRGBA8(240, 120, 120), {0, 140}, {0, 0}, 58);
  exit->gameObject().Add<SettingsExitButton>();
  return page;
}

}  // namespace ui
