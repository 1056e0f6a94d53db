/*
 * Drives the page controller through showing, hiding, pausing, caching and screen fitting, with
 * small pages that count their calls. A test page answers a show or hide by reporting back to the
 * controller after a short delay, and that report completes the change. The fixture builds only
 * the canvas and an empty controller object, so a test adds its pages first and then calls Start.
 * Controller calls are static and act on the one controller of the test.
 */
#include "core/tween/Tween.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Time.h"
#include "tests/support/TestKit.h"
#include "ui/UIAnimations.h"
#include "ui/UIController.h"
#include "ui/UIExtensions.h"
#include "ui/game/UILevelNumberText.h"

using namespace ui;
using engine::GameObject;
using engine::LogCapture;

namespace {

// A page whose animations take `duration` seconds of unscaled time.
class TestPage : public UIPage {
 public:
  // Counts of calls received, which show whether the controller really replayed an animation or
  // skipped it.
  int shows = 0, hides = 0, inits = 0;
  // 0.1 s is 5 frames, so the usual Step(10) lets a show or hide finish with room to spare.
  float duration = 0.1f;
  void Init() override { ++inits; }
  void PlayShowAnimation() override {
    ++shows;
    // The delayed call keeps a handle instead of `this`, because the page may be destroyed before
    // the call fires; a dead handle makes it do nothing.
    engine::Handle<UIPage> self(this);
    core::Tween::DelayedCall(duration, [self] { if (self) UIController::OnPageOpened(self.Get()); }, true);
  }
  void PlayHideAnimation() override {
    ++hides;
    engine::Handle<UIPage> self(this);
    core::Tween::DelayedCall(duration, [self] { if (self) UIController::OnPageClosed(self.Get()); }, true);
  }
};
class MenuPage : public TestPage {};
class GamePage : public TestPage {};
class InfoPopup : public TestPage, public IPopupWindow {
 public:
  // Open means that the canvas is on, so a pop-up still counts as open while its hide animation
  // runs.
  bool IsOpened() const override { return canvas && canvas->enabled(); }
};
// The controller keeps one page per type, so two pause pop-ups at once need two classes.
class PausePopupA : public InfoPopup, public IPausePopup {};
class PausePopupB : public InfoPopup, public IPausePopup {};
class CachedPopup : public InfoPopup {};
// Deliberately never added to a scene, for the lookup that finds nothing.
class Unlisted : public TestPage {};

// An element that follows its page.
class Element : public engine::Component, public IUIPageElement {
 public:
  UIPage* page = nullptr;
  // Every state in the order it came, so a repeated or missing notice shows up in a comparison.
  std::vector<bool> states;
  void Init(UIPage* p) override { page = p; }
  void OnPageStateChanged(bool s) override { states.push_back(s); }
};

class PageFrameworkTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    core::Tween::Create(50, 5, 5);
    canvas = GameObject::Create("Canvas");
    canvas->Add<engine::Canvas>();
    canvas->Add<engine::CanvasFit>();
    canvas->Add<engine::HitReceiver>();
    controllerObj = GameObject::Create("UI Controller", canvas);
    engine::UIRect::Of(controllerObj)->Stretch();
  }
  void TearDown() override {
    // Tests pause time, and the scale is put back before the base class takes the runtime down.
    engine::Time::SetTimeScale(1);
    EngineTest::TearDown();
  }
  // Puts the page under the controller's object, where InitPages finds it, so this must run before
  // Start.
  template <class T>
  T* AddPage(const std::string& name) {
    auto* o = GameObject::Create(name, controllerObj);
    engine::UIRect::Of(o)->Stretch();
    return o->Add<T>();
  }
  UIController* Start() {
    auto* c = controllerObj->Add<UIController>();
    c->Init();
    c->InitPages();
    return c;
  }
  GameObject* canvas = nullptr;
  GameObject* controllerObj = nullptr;
};

TEST_F(PageFrameworkTest, ShowAndHideFollowThePageProtocol) {
  auto* menu = AddPage<MenuPage>("Menu");
  auto* el = GameObject::Create("element", &menu->gameObject())->Add<Element>();
  AddPage<GamePage>("Game");
  Start();
  EXPECT_EQ(menu->inits, 1);
  EXPECT_EQ(el->page, menu) << "elements are told their page";
  EXPECT_FALSE(menu->Canvas()->enabled());

  int opened = 0;
  // The handler hears about every page, so the kind is compared to count only the menu's openings.
  UIController::OnPageOpenedEvent([&](UIPage*, PageKind k) { opened += k == PageKind(typeid(MenuPage)); });
  UIController::ShowPage<MenuPage>();
  EXPECT_TRUE(UIController::IsDisplayed<MenuPage>());
  EXPECT_TRUE(menu->Canvas()->enabled());
  // Asked again in the middle of the first animation, when the page already counts as displayed.
  UIController::ShowPage<MenuPage>();
  Step(10);
  EXPECT_EQ(menu->shows, 1) << "showing a displayed page does nothing";
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(el->states, (std::vector<bool>{true}));

  int closed = 0;
  // The game page was never shown, so there is no animation to wait for and the callback runs
  // inside the call.
  UIController::HidePage<GamePage>([&] { ++closed; });
  EXPECT_EQ(closed, 1) << "a page that is not displayed calls back at once";
  UIController::HidePage<MenuPage>([&] { ++closed; });
  EXPECT_FALSE(menu->PageRaycaster()->enabled()) << "no taps while it animates out";
  EXPECT_EQ(closed, 1);
  Step(10);
  EXPECT_EQ(closed, 2);
  EXPECT_FALSE(UIController::IsDisplayed<MenuPage>());
  EXPECT_EQ(el->states, (std::vector<bool>{true, false}));

  // A second hide replaces the pending callback: the first page to close runs the second one.
  UIController::ShowPage<MenuPage>();
  UIController::ShowPage<GamePage>();
  Step(10);
  int first = 0, second = 0;
  UIController::HidePage<MenuPage>([&] { ++first; });
  UIController::HidePage<GamePage>([&] { ++second; });
  Step(10);
  // There is one pending callback for all pages: the second hide overwrote the first, and the
  // count of 1 below shows that it does not run again for the other page.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  UIController::ShowPage<MenuPage>();
  UIController::DisablePage<MenuPage>();
  EXPECT_FALSE(UIController::IsDisplayed<MenuPage>()) << "closed at once, without animation";
}

TEST_F(PageFrameworkTest, MisuseIsLoggedWithItsMessage) {
  LogCapture log;
  // No controller exists yet, so the call can only log.
  UIController::ShowPage<MenuPage>();
  EXPECT_TRUE(log.Contains("[UIController]: Controller is not initialized. Make sure the component exists in the scene and that the Init and InitPages methods have been called!"));
  AddPage<MenuPage>("Menu");
  AddPage<MenuPage>("Menu copy");
  auto* c = Start();
  EXPECT_TRUE(log.Contains("[UI Controller] Page MenuPage is already added to the UIController. Please remove the duplicate object to resolve this issue."));
  // Of two pages of one type a single one is registered, and the other is only reported.
  EXPECT_EQ(c->Pages().size(), 1u);
  UIController::ShowPage<Unlisted>();
  EXPECT_TRUE(log.Contains("[UIController]: Page Unlisted not found in the scene and not linked as a cached page."));
  EXPECT_FALSE(UIController::IsDisplayed<Unlisted>());
  EXPECT_TRUE(log.Contains("[UIController]: Page type Unlisted was not found in the registered pages!"));
  UIController::ShowPage(nullptr);
  EXPECT_TRUE(log.Contains("[UIController]: Provided page reference cannot be null!"));
}

TEST_F(PageFrameworkTest, PausePopupsHoldTheTimeScaleUntilAllAreClosed) {
  AddPage<PausePopupA>("A");
  AddPage<PausePopupB>("B");
  AddPage<InfoPopup>("Info");
  Start();
  std::vector<bool> popupEvents;
  // Opening and closing write to the same list, which thus records the order of events across all
  // pop-ups: true for opened, false for closed.
  UIController::OnPopupOpenedEvent([&](IPopupWindow*, bool s) { popupEvents.push_back(s); });
  UIController::OnPopupClosedEvent([&](IPopupWindow*, bool s) { popupEvents.push_back(s); });

  UIController::ShowPage<InfoPopup>();
  Step(10);
  EXPECT_TRUE(UIController::IsPopupOpened());
  EXPECT_FALSE(UIController::IsPausePopupOpened());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "a plain pop-up does not pause";

  UIController::ShowPage<PausePopupA>();
  UIController::ShowPage<PausePopupB>();
  Step(10);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  UIController::HidePage<PausePopupA>();
  // Time stands still here, yet the hide finishes because the test pages animate on unscaled time.
  Step(10);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0) << "one pause pop-up is still open";
  UIController::HidePage<PausePopupB>();
  Step(10);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  // Three openings and two closings so far, as the info pop-up is still open.
  EXPECT_EQ(popupEvents, (std::vector<bool>{true, true, true, false, false}));

  int waited = 0;
  UIController::WaitForPopupsClose([&] { ++waited; });
  EXPECT_EQ(waited, 0) << "the info pop-up is still open";
  UIController::HidePage<InfoPopup>();
  Step(10);
  EXPECT_EQ(waited, 1);
  UIController::WaitForPopupsClose([&] { ++waited; });
  EXPECT_EQ(waited, 2) << "none open: at once";
}

TEST_F(PageFrameworkTest, CachedPagesAreMadeOnFirstUseAndDestroyedWhenTheyClose) {
  auto* c = controllerObj->Add<UIController>();
  // The list of cached pages has to be filled before Init, so this test does not use Start.
  c->cachedPages.pages.push_back(PageData::Of<CachedPopup>([](GameObject* parent) {
    auto* o = GameObject::Create("Cached", parent);
    o->Add<engine::Canvas>()->sortingOrder = 20;
    o->Add<CachedPopup>();
    return o;
  }));
  // An entry with no builder, so the page is listed but can't be made; the end of the test asks
  // for it.
  c->cachedPages.pages.push_back(PageData::Of<GamePage>(nullptr));
  c->Init();
  c->InitPages();
  // A cached page counts as present before its object exists.
  EXPECT_TRUE(UIController::HasPage<CachedPopup>());
  EXPECT_FALSE(UIController::HasPage<MenuPage>());

  UIController::ShowPage<CachedPopup>();
  auto* page = UIController::GetPage<CachedPopup>();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->inits, 1);
  EXPECT_TRUE(page->IsCached());
  EXPECT_FALSE(page->Canvas()->overrideSorting);
  Step(1);
  EXPECT_TRUE(page->Canvas()->overrideSorting) << "its order applies from the next frame";
  Step(10);
  // The handle can tell that the page is gone, while the raw pointer must not be used after the
  // hide.
  engine::Handle<UIPage> h(page);
  UIController::HidePage<CachedPopup>();
  Step(10);
  EXPECT_FALSE(h.Alive()) << "auto-destroyed when closed";
  EXPECT_EQ(c->Pages().size(), 0u);

  LogCapture log;
  EXPECT_EQ(UIController::GetPage<GamePage>(), nullptr);
  EXPECT_TRUE(log.Contains("[UIController]: Cached page"));
}

TEST_F(PageFrameworkTest, TabletsAndScaleFactorsFollowTheScreen) {
  struct Case {
    int w, h;
    bool tablet;
    float factor;
  };
  // Phones scale by width against 1080, so 540 gives 0.5 and the taller 2400 screen stays at 1.
  // The 3:4 tablet scales by height against 1920, so 2048 gives about 1.067.
  for (Case cs : {Case{1080, 1920, false, 1}, Case{540, 960, false, 0.5f}, Case{1536, 2048, true, 2048 / 1920.f},
                  Case{1080, 2400, false, 1}}) {
    engine::Screen::SetSize(cs.w, cs.h);
    auto* c = controllerObj->Add<UIController>();
    c->Init();
    c->InitPages();
    EXPECT_EQ(UIController::IsTablet(), cs.tablet) << cs.w << "x" << cs.h;
    EXPECT_NEAR(UIController::ScaleFactor(), cs.factor, 1e-5) << cs.w << "x" << cs.h;
    EXPECT_FLOAT_EQ(UIController::ScreenScaler()->matchWidthOrHeight, cs.tablet ? 1.f : 0.f);
    // The controller and its static state must both go before the next round adds a new one for
    // another screen size.
    engine::DestroyNow(controllerObj);
    UIController::UnloadStatic();
    controllerObj = GameObject::Create("UI Controller", canvas);
  }
}

TEST_F(PageFrameworkTest, SafeAreaMakesRoomForNotchAndBanner) {
  engine::Screen::SetSize(1080, 1920);
  auto* c = controllerObj->Add<UIController>();
  auto* panel = engine::UIRect::Of(GameObject::Create("safe", canvas));
  c->notchSaveArea.safePanels.push_back(panel);
  engine::NotchSaveArea::BannerHeight = [] { return 150.f; };
  c->Init();
  c->InitPages();
  // The lower edge is expected at 160 pixels, 10 above the banner's 150, written as a fraction of
  // the 1920 pixel height.
  EXPECT_EQ(panel->anchorMin, (engine::Vec2{0, 160 / 1920.f}));
  EXPECT_EQ(panel->anchorMax, (engine::Vec2{1, 1}));
  EXPECT_FLOAT_EQ(engine::NotchSaveArea::TopOffset(), 0);

  // A notch of 80 px at the top, and the banner gone.
  engine::NotchSaveArea::BannerHeight = nullptr;
  // The area starts at the bottom and is 1840 high, which leaves the 80 pixels at the top for the
  // notch.
  engine::Screen::SetSafeArea({0, 0, 1080, 1840});
  // Panels already registered keep their old fit until this call.
  engine::NotchSaveArea::Refresh();
  EXPECT_EQ(panel->anchorMax, (engine::Vec2{1, 1840 / 1920.f}));
  EXPECT_NEAR(engine::NotchSaveArea::TopOffset(), 80, 1e-3);
  // A rectangle registered later gets the current fit straight away.
  auto* late = engine::UIRect::Of(GameObject::Create("late", canvas));
  engine::NotchSaveArea::RegisterRect(late);
  EXPECT_EQ(late->anchorMax, (engine::Vec2{1, 1840 / 1920.f}));
}

TEST_F(PageFrameworkTest, AnimationsAndSimulatedTaps) {
  Start();
  auto* obj = GameObject::Create("panel", canvas);
  engine::UIRect::Of(obj);
  UIFadeAnimation fade(obj);
  int done = 0;
  fade.Show(0.2f, 0, false, [&] { ++done; });
  EXPECT_FLOAT_EQ(fade.group()->alpha, 0);
  engine::Time::SetTimeScale(0);  // fades run on unscaled time
  // 0.3 s covers the 0.2 s fade even though scaled time is at 0.
  Step(15);
  EXPECT_FLOAT_EQ(fade.group()->alpha, 1);
  EXPECT_EQ(done, 1);
  engine::Time::SetTimeScale(1);

  UIScaleAnimation scale(obj);
  scale.Show(1.2f, 0.5f, 0, false, [&] { ++done; });
  float peak = 0;
  // The pop overshoots to 1.2 before it settles at 1. It is sampled once a frame over 0.6 s, so
  // the highest sample may miss the true peak by a little.
  for (int i = 0; i < 30; ++i) {
    Step(1);
    peak = std::max(peak, obj->transform().localScale().x);
  }
  EXPECT_NEAR(peak, 1.2f, 0.02f);
  EXPECT_FLOAT_EQ(obj->transform().localScale().x, 1);
  EXPECT_EQ(done, 2);
  // The last argument makes the hide immediate, so the scale is 0 with no frame stepped.
  scale.Hide(1.2f, 0, 0, true);
  EXPECT_FLOAT_EQ(obj->transform().localScale().x, 0);

  LogCapture log;
  // Built without an object, so there is no group to fade; the callback must still run, or whoever
  // waits for it would wait forever.
  UIFadeAnimation none;
  none.Hide(0.2f, 0, false, [&] { ++done; });
  EXPECT_EQ(done, 3) << "a missing group calls back at once";
  EXPECT_TRUE(log.Contains("[UIFadeAnimation]"));

  // The immediate hide left the scale at 0, and a panel of no size could not be hit by the pointer
  // below.
  obj->transform().SetLocalScale({1, 1, 1});
  obj->Add<engine::Image>();
  auto* button = obj->Add<engine::Button>();
  int clicks = 0, downs = 0;
  button->AddListener([&] { ++clicks; });
  UIExtensions::AddEvent(obj, engine::PointerEventKind::PointerDown, [&](const engine::WidgetEvent&) { ++downs; });
  // Selects the button straight away but clicks it a frame later, so the count is still 0 after
  // the call.
  UIExtensions::ClickButton(button);
  EXPECT_EQ(engine::WidgetInput::selected(), obj);
  EXPECT_EQ(clicks, 0);
  Step(1);
  EXPECT_EQ(clicks, 1) << "clicked on the next frame";
  // With the frame before, 0.26 s have passed, more than the 0.2 s the selection lasts.
  Step(12);
  EXPECT_EQ(engine::WidgetInput::selected(), nullptr) << "selection cleared after 0.2 s";
  // The middle of the 1080 by 1920 screen, where the panel lies.
  engine::Input::Push({engine::PointerEvent::Type::Down, {540, 960}, 0});
  Step(1);
  EXPECT_EQ(downs, 1) << "the added handler hears the pointer";
}

// Quitting just after Play, or Continue just after a win: the show comes while the hide runs.
TEST_F(PageFrameworkTest, AShowAskedWhileThePageHidesEndsWithItShown) {
  auto* menu = AddPage<MenuPage>("Menu");
  Start();
  UIController::ShowPage<MenuPage>();
  Step(10);
  UIController::HidePage<MenuPage>();
  // 0.04 s into the 0.1 s hide, so its closing report is still to come when the show is asked.
  Step(2);
  UIController::ShowPage<MenuPage>();
  // Long enough for the old hide's report to arrive as well, which must not switch the canvas off
  // after the new show.
  Step(20);
  EXPECT_TRUE(UIController::IsDisplayed<MenuPage>());
  EXPECT_TRUE(menu->Canvas()->enabled()) << "not a blank screen";
  EXPECT_EQ(menu->shows, 2);
  UIController::HidePage<MenuPage>();
  Step(10);
  EXPECT_FALSE(menu->Canvas()->enabled()) << "and it still hides afterwards";

  auto* label = GameObject::Create("Level", canvas);
  auto* text = label->Add<engine::Text>();
  label->Add<UILevelNumberText>();
  UILevelNumberText::Show(true);
  UILevelNumberText::Hide(false);  // takes 0.5 s
  // 0.1 s into the 0.5 s hide, which the next show has to overrule.
  Step(5);
  UILevelNumberText::Show(false);
  // 1.2 s reach well past the moment when the old hide would have ended, so a late switch-off
  // would be seen.
  Step(60);
  EXPECT_TRUE(text->enabled()) << "the LEVEL label stays for the next level";
  EXPECT_TRUE(UILevelNumberText::IsDisplayed());
  UILevelNumberText::UnloadStatic();
}

}  // namespace
