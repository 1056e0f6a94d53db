/*
 * Drives the settings popup and the in-level settings page through clicks, direct state changes
 * and frame steps, then checks panel heights, sprites, volumes, popup state and time scale. The
 * fixture prepares tweens, saves, audio and haptics, and each fixture test calls Build to set the
 * links and create both pages. Opened links land in a recorder instead of a browser, and button
 * sounds are read from the audio device's history. Since the controllers are static, a change made
 * through one page shows on the other, which several tests rely on. One plain test at the middle
 * checks link filtering with its own runtime.
 */
#include <cstdlib>
#include <filesystem>

#include "core/audio/AudioController.h"
#include "core/haptic/Haptic.h"
#include "core/save/SaveController.h"
#include "core/tween/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Links.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Layout.h"
#include "startup/AdsManager.h"
#include "tests/support/PageHost.h"
#include "tests/support/TestKit.h"
#include "ui/UIController.h"
#include "ui/pages/PopupLayouts.h"
#include "ui/settings/SettingsButtons.h"
#include "ui/settings/SettingsPages.h"

using namespace ui;
using core::AudioController;
using core::AudioType;
using engine::GameObject;

namespace {

// The shipped settings layouts under a page controller, with sounds, haptics and a link opener
// that only records what it was given.
class SettingsTest : public testkit::EngineTest {
 protected:
  // The base runs first, since the rest builds on the engine it starts. The save is unloaded
  // before Init so that the static controller starts afresh for each test. The clip is named
  // "button" because ButtonSounds looks for that name in the device history.
  void SetUp() override {
    EngineTest::SetUp();
    core::Tween::Create(50, 5, 5);
    core::SaveController::UnloadStatic();
    core::SaveController::Init(0, false, 0);
    auto clips = std::make_shared<core::AudioClips>();
    clips->buttonSound = engine::AudioClip::FromPCM("button", std::vector<int16_t>(4410, 1000));
    AudioController::Init(clips, 2);
    core::Haptic::Init();
    engine::Links::SetLauncher([this](const std::vector<std::string>& argv) {
      opened.push_back(argv);
      return true;
    });
  }
  // The launcher captured this fixture by pointer, so it is cleared before the fixture goes away.
  void TearDown() override {
    engine::Links::SetLauncher(nullptr);
    EngineTest::TearDown();
  }
  // Monetization is set before the pages are hosted, so the link buttons are built against these
  // addresses. A test that wants other links needs a new runtime and another Build, which
  // overwrites menu and game.
  void Build(std::string privacy = "", std::string terms = "", bool active = true) {
    startup::MonetizationSettings m;
    m.isModuleActive = active;
    m.privacyLink = std::move(privacy);
    m.termsOfUseLink = std::move(terms);
    startup::Monetization::Init(m);
    testkit::HostPages([&](GameObject* uiObj) {
      menu = BuildSettings(uiObj);
      game = BuildGameSettings(uiObj);
    });
  }
  template <class T>
  std::vector<T*> All(UIPage* page) {
    // The true flag takes inactive objects too: the link tests fetch hidden buttons this way.
    // Derived types match as well, and callers index the result in tree order.
    std::vector<T*> out;
    page->gameObject().GetAllInTree<T>(out, true);
    return out;
  }
  // Button sounds heard since the last call.
  int ButtonSounds() {
    // Entries at zero volume do not count, so a click made while sounds are off gives 0. Reading
    // clears the history, which is why tests also call this bare, to discard whatever was heard
    // before the step they measure.
    int n = 0;
    for (auto& p : engine::AudioDevice::History())
      if (p.clip == "button" && p.volume > 0) ++n;
    engine::AudioDevice::ClearHistory();
    return n;
  }

  UISettings* menu = nullptr;
  UIGameSettings* game = nullptr;
  std::vector<std::vector<std::string>> opened;
};

TEST_F(SettingsTest, ThePanelIsAsHighAsTheChildrenThatCount) {
  Build();
  // A column of its own: children 120, 120 and 80 high in an empty height of 40.
  auto* column = GameObject::Create("Column", &menu->panelRect->gameObject());
  auto* cr = engine::UIRect::Of(column);
  cr->Stretch(0, 20, 0, 20);
  std::vector<GameObject*> rows;
  for (float h : {120.f, 120.f, 80.f}) {
    rows.push_back(GameObject::Create("Row", column));
    engine::UIRect::Of(rows.back())->sizeOffset = {0, h};
  }
  // The page is pointed at the test's column for the measurements, and the real content is kept to
  // be put back at the end.
  GameObject* realColumn = &menu->contentRect->gameObject();
  menu->contentRect = cr;
  // With the 80 high row inactive the sum is 40 + 120 + 120 = 280; counting it would give 360.
  rows[2]->SetActive(false);
  EXPECT_FLOAT_EQ(menu->RecalculatePanelSize(), 280);
  EXPECT_FLOAT_EQ(menu->panelRect->sizeOffset.y, 280);

  // A group counts whole while one of its children is active, and not at all without one.
  auto* group = GameObject::Create("Group", column);
  engine::UIRect::Of(group)->sizeOffset = {0, 200};
  group->Add<SettingsElementsGroup>();
  EXPECT_FLOAT_EQ(menu->RecalculatePanelSize(), 280) << "a group without children";
  auto* a = GameObject::Create("A", group);
  auto* b = GameObject::Create("B", group);
  a->SetActive(false);
  b->SetActive(false);
  EXPECT_FLOAT_EQ(menu->RecalculatePanelSize(), 280) << "every child inactive";
  // The group adds its own 200 to the 280. The heights of A and B play no part, they merely decide
  // whether the group counts.
  b->SetActive(true);
  EXPECT_FLOAT_EQ(menu->RecalculatePanelSize(), 480) << "one active child: the group's whole height";
  menu->contentRect = engine::UIRect::Of(realColumn);
}

TEST_F(SettingsTest, LinksWithoutAnAddressHideAndThePanelClosesUpOverThem) {
  Build();
  // The height with no links is a plain float, so it outlives the runtimes replaced below and
  // serves as the baseline for both later builds.
  float without = menu->RecalculatePanelSize();
  for (auto* p : All<SettingsPrivacyButton>(menu)) EXPECT_FALSE(p->gameObject().activeSelf());
  // Reset comes first so the old runtime is gone before the new one is constructed; a bare
  // assignment would build the new one while the old still lived. Pointers from the earlier Build
  // must not be used from here on.
  runtime.reset();
  runtime = std::make_unique<engine::Runtime>();
  core::Tween::Create(50, 5, 5);
  Build("https://brewpop.example/privacy", "", false);
  EXPECT_FLOAT_EQ(menu->RecalculatePanelSize(), without) << "monetization off: hidden too";
  runtime.reset();
  runtime = std::make_unique<engine::Runtime>();
  core::Tween::Create(50, 5, 5);
  Build("https://brewpop.example/privacy");
  EXPECT_FLOAT_EQ(menu->RecalculatePanelSize(), without + 130) << "the links' row comes back with one address";
  auto privacy = All<SettingsPrivacyButton>(menu);
  ASSERT_EQ(privacy.size(), 2u);  // privacy, and terms (a kind of it)
  EXPECT_TRUE(privacy[0]->gameObject().activeSelf());
  EXPECT_FALSE(privacy[1]->gameObject().activeSelf()) << "no terms address";
  // The click goes the whole way to the recorder, which gets the program and the address as two
  // separate arguments.
  privacy[0]->Button()->Click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], (std::vector<std::string>{"xdg-open", "https://brewpop.example/privacy"})) << "one argument, no shell";
}

// Drawn with both links, kept in $BREWPOP_PAGE_SHOTS when that names a folder.
TEST_F(SettingsTest, WithBothLinksTheirRowShowsUnderTheSwitches) {
  // The graphics are opened before the pages are built, as this test renders them and reads their
  // bounds on screen.
  OpenGraphics(540, 960);
  Build("https://brewpop.example/privacy", "https://brewpop.example/terms");
  UIController::ShowPage<UISettings>();
  Step(30);
  auto links = All<SettingsPrivacyButton>(menu);
  ASSERT_EQ(links.size(), 2u);
  // Active in hierarchy asks more than activeSelf: the parents, and so the links' row, must be
  // active too.
  for (auto* l : links) EXPECT_TRUE(l->gameObject().activeInHierarchy());
  auto* vibration = All<SettingsHapticToggleButton>(menu).at(0);
  engine::Graphics::Render();
  // Placed as drawn: their own row, clear of the switches, inside the panel.
  engine::Rect link = links[0]->Rect()->ScreenBounds(), row = vibration->Rect()->ScreenBounds();
  engine::Rect panel = menu->panelRect->ScreenBounds();
  // Either order on the y axis passes; what fails is any shared height between the two rectangles.
  EXPECT_TRUE(link.y >= row.y + row.h || link.y + link.h <= row.y) << "no overlap with the last switch";
  EXPECT_TRUE(panel.Contains(link.min()) && panel.Contains(link.max()));
  std::string path = dir->File("settings_links.png");
  ASSERT_TRUE(engine::Graphics::SaveScreenshot(path));
  // The picture is saved and checked in the test's folder in any case; the copy is an extra.
  // Without overwrite_existing, copy_file would throw on a second run into the same folder.
  if (const char* keep = std::getenv("BREWPOP_PAGE_SHOTS"); keep && *keep && std::filesystem::is_directory(keep))
    std::filesystem::copy_file(path, std::filesystem::path(keep) / "settings_links.png",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST(SettingsLinks, OnlyHttpAddressesAreOpened) {
  testkit::TempDir dir;
  engine::Runtime runtime;
  std::vector<std::string> seen;
  engine::Links::SetLauncher([&](const std::vector<std::string>& argv) {
    seen.push_back(argv.back());
    return true;
  });
  // Capturing starts before the refused addresses, so their log message can be checked after the
  // loop.
  engine::LogCapture log;
  // Not just foreign schemes are refused: two of these begin with https but carry shell characters
  // or a user name, and the last has no scheme at all.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a.example/$(rm -rf ~)", "ftp://a.example/",
                          "https://user@a.example/", "", "brewpop.example/privacy"})
    EXPECT_FALSE(OpenSettingsLink(bad)) << bad;
  EXPECT_TRUE(seen.empty()) << "nothing refused reached the opener";
  EXPECT_TRUE(log.Contains("not an http(s) address"));
  auto* link = GameObject::Create("Link");
  link->Add<engine::Button>();
  auto* b = link->Add<SettingsLinkButton>();
  b->url = "http://brewpop.example/help?page=1";
  b->Button()->Click();
  EXPECT_EQ(seen, std::vector<std::string>{"http://brewpop.example/help?page=1"});
  // The launcher refers to the local vector, so it must be dropped before the function returns.
  engine::Links::SetLauncher(nullptr);
}

// The map's page had Music and Sounds and the level's one Sound switch for both: each page now
// holds the same two switches, each governing its own type and following the other page's.
TEST_F(SettingsTest, BothPagesSwitchTheMusicAndTheSoundsApart) {
  Build();
  // The element type is spelled out because menu and game are different pointer types, from which
  // a braced list could not deduce a common one.
  for (UIPage* page : std::initializer_list<UIPage*>{menu, game}) {
    auto switches = All<SettingsSoundToggleButton>(page);
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_FALSE(switches[0]->universal || switches[1]->universal);
    EXPECT_EQ(switches[0]->type, AudioType::Music);
    EXPECT_EQ(switches[1]->type, AudioType::Sound);
    for (auto* sw : switches) {
      std::vector<engine::Text*> labels;
      sw->gameObject().GetAllInTree<engine::Text>(labels, true);
      ASSERT_FALSE(labels.empty());
      EXPECT_EQ(labels[0]->text, sw->type == AudioType::Music ? "Music" : "Sounds");
    }
  }
  auto inLevel = All<SettingsSoundToggleButton>(game), onMap = All<SettingsSoundToggleButton>(menu);
  // Both types start at full volume, so the first click below is sure to be a switching off.
  AudioController::SetVolume(AudioType::Music, 1);
  AudioController::SetVolume(AudioType::Sound, 1);
  inLevel[0]->Button()->Click();
  EXPECT_EQ(AudioController::GetVolume(AudioType::Music), 0);
  EXPECT_EQ(AudioController::GetVolume(AudioType::Sound), 1) << "the sounds stay on";
  EXPECT_FALSE(onMap[0]->IsActive()) << "the map's Music follows";
  EXPECT_EQ(onMap[0]->imageRef->sprite, onMap[0]->disableSprite);
  EXPECT_TRUE(onMap[1]->IsActive());
  // Switching back on from the other page restores volume 1, and the in-level switch follows
  // without being refreshed by the test.
  onMap[0]->Button()->Click();
  EXPECT_TRUE(inLevel[0]->IsActive());
  EXPECT_EQ(AudioController::GetVolume(AudioType::Music), 1);
}

// A universal switch (the model still offers one) is on only while every type is at full volume,
// and switches them all; the button sound follows the new state.
TEST_F(SettingsTest, TheUniversalSwitchIsOnOnlyWhenEverySoundIsAndSwitchesThemAll) {
  Build();
  auto* row = GameObject::Create("Universal");
  row->Add<engine::Button>();
  auto* picture = GameObject::Create("Picture", row)->Add<engine::Image>();
  auto* sw = row->Add<SettingsSoundToggleButton>();
  sw->imageRef = picture;
  // Two separate sprites over the same white texture, so comparing pointers tells which state is
  // drawn.
  sw->activeSprite = engine::Sprite::Whole(engine::Texture::White(), 1);
  sw->disableSprite = engine::Sprite::Whole(engine::Texture::White(), 2);
  sw->universal = true;
  // Init comes after the picture, the sprites and the universal flag are set, so it starts from
  // the finished setup.
  sw->Init();
  AudioController::SetVolume(AudioType::Music, 1);
  AudioController::SetVolume(AudioType::Sound, 0);
  EXPECT_FALSE(sw->IsActive());
  EXPECT_EQ(sw->imageRef->sprite, sw->disableSprite);
  ButtonSounds();
  // From Music 1 and Sound 0 the switch reads as off, so a click brings both to 1 rather than
  // flipping each.
  sw->Button()->Click();
  EXPECT_EQ(AudioController::GetVolume(AudioType::Music), 1);
  EXPECT_EQ(AudioController::GetVolume(AudioType::Sound), 1);
  EXPECT_EQ(sw->imageRef->sprite, sw->activeSprite);
  EXPECT_EQ(ButtonSounds(), 1) << "switched on, then heard";
  sw->Button()->Click();
  EXPECT_EQ(AudioController::GetVolume(AudioType::Music), 0);
  EXPECT_EQ(AudioController::GetVolume(AudioType::Sound), 0);
  EXPECT_EQ(ButtonSounds(), 0) << "switched off first, so silent";
  // A change made elsewhere redraws it: both on again.
  AudioController::SetVolume(AudioType::Music, 1);
  EXPECT_FALSE(sw->IsActive());
  AudioController::SetVolume(AudioType::Sound, 1);
  EXPECT_TRUE(sw->IsActive());
}

TEST_F(SettingsTest, TheVibrationSwitchFollowsTheHapticState) {
  Build();
  auto* sw = All<SettingsHapticToggleButton>(menu).at(0);
  EXPECT_TRUE(sw->IsActive());
  sw->Button()->Click();
  EXPECT_FALSE(core::Haptic::IsActive());
  EXPECT_EQ(sw->imageRef->sprite, sw->disableSprite);
  // Set past the button, to show that the switch redraws on the state change itself and not on its
  // click.
  core::Haptic::SetIsActive(true);
  EXPECT_EQ(sw->imageRef->sprite, sw->activeSprite);
}

TEST_F(SettingsTest, SlidesUpOnGameTimeAndTheDimClosesItSilently) {
  Build();
  UIController::ShowPage<UISettings>();
  // A single step catches the slide near its start, with the panel still far down and the popup
  // not yet reported as opened.
  Step(1);
  EXPECT_LT(menu->panelRect->anchoredPosition.y, -1000) << "from below the screen";
  EXPECT_FALSE(UIController::IsPopupOpened()) << "opened once the fade ends";
  Step(20);
  EXPECT_FLOAT_EQ(menu->panelRect->anchoredPosition.y, 0);
  EXPECT_FLOAT_EQ(menu->backgroundImage->color.a, menu->fadeIntensity);
  EXPECT_TRUE(UIController::IsPopupOpened());
  EXPECT_EQ(engine::Time::timeScale(), 1) << "not a pause";
  ButtonSounds();
  // The dim is pressed through its pointer callback, not through a button, and the sound count
  // after it stays at 0.
  menu->backgroundImage->gameObject().Get<engine::PointerCallbacks>()->OnPress({});
  Step(20);
  EXPECT_FALSE(menu->IsOpened());
  EXPECT_EQ(ButtonSounds(), 0) << "the dim closes without a sound";
  UIController::ShowPage<UISettings>();
  Step(20);
  menu->closeButton->Click();
  Step(20);
  EXPECT_FALSE(menu->IsOpened());
  EXPECT_EQ(ButtonSounds(), 1) << "the close button plays it";

  // As the pause the in-level page stops the time at once and runs on unscaled time.
  ASSERT_TRUE(UIGameSettings::ShowAsPause());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // These steps pass with the time scale at 0, so a slide on game time would not move; reaching 0
  // proves the unscaled clock.
  Step(20);
  EXPECT_FLOAT_EQ(game->panelRect->anchoredPosition.y, 0);
  EXPECT_FLOAT_EQ(game->backgroundImage->color.a, UIGameSettings::SHOWN_OPACITY);
  game->Dismiss();
  Step(20);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(game->IsPause());
  // The same page is shown again by the ordinary route, which checks that the earlier pause leaves
  // nothing behind.
  UIController::ShowPage<UIGameSettings>();
  Step(20);
  EXPECT_EQ(engine::Time::timeScale(), 1) << "from the HUD's button it is no pause";
}

}  // namespace
