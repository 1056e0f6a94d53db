/*
 * Checks that the overlay covers the screen, catches taps, calls back once done and uncovers the
 * screen again, first with the plain panel it makes itself and then with a sliding one. Overlay is
 * reached through its static Instance, and Show and Hide finish over the following frames, so each
 * test steps past the duration before it looks.
 */
#include "core/ui/Overlay.h"

#include "core/tween/Tween.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/WidgetInput.h"
#include "tests/support/TestKit.h"

using namespace core;
using engine::GameObject;

namespace {

class OverlayTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Tween::Create(50, 5, 5);
  }
};

TEST_F(OverlayTest, OverlayCurtainWithTheDummyPanel) {
  auto* host = GameObject::Create("Initializer");
  auto* overlay = host->Add<Overlay>();
  ASSERT_TRUE(Overlay::Instance());
  // The host has no panel of its own here, so Overlay makes this one below it.
  auto* temp = host->FindChild("[TEMP OVERLAY]");
  ASSERT_TRUE(temp);
  EXPECT_EQ(temp->Get<engine::Canvas>()->sortingOrder, 999);
  auto* dummy = temp->Get<DummyOverlayPanel>();
  EXPECT_FALSE(overlay->Panel()->IsActive());
  ASSERT_TRUE(dummy->image());
  EXPECT_FLOAT_EQ(dummy->image()->color.a, 0);

  int shown = 0, hidden = 0;
  Overlay::Show(0.2f, [&] { ++shown; });
  EXPECT_TRUE(overlay->Panel()->IsActive());
  Step(15);
  EXPECT_EQ(shown, 1);
  EXPECT_FLOAT_EQ(dummy->image()->color.a, 1);
  EXPECT_EQ(engine::WidgetInput::HitTest({10, 10}), &dummy->image()->gameObject()) << "the curtain catches taps";
  Overlay::Show(0.2f, [&] { ++shown; });
  EXPECT_EQ(shown, 1) << "already up";
  Overlay::Hide(0.2f, [&] { ++hidden; });
  Step(15);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(overlay->Panel()->IsActive());
  Overlay::Hide(0.2f, [&] { ++hidden; });
  EXPECT_EQ(hidden, 2) << "nothing to hide: called back at once";
}

TEST_F(OverlayTest, SwapPanelSlidesItsOpaqueBandOverTheScreen) {
  auto* host = GameObject::Create("Initializer");
  auto* panelObj = GameObject::Create("Swap", host);
  engine::UIRect::Of(panelObj)->Stretch();
  panelObj->Add<engine::Canvas>()->sortingOrder = 999;
  panelObj->Add<engine::CanvasFit>();
  auto* swap = panelObj->Add<SwapOverlayPanel>();
  engine::Color ink{0.1f, 0.1f, 0.2f, 1};
  // Opaque from 0.2 to 0.8, which is 0.6 of the sheet. For that part to cover 1920 units the sheet
  // must be 1920 / 0.6 = 3200 high.
  swap->gradient.keys = {{0, ink.WithAlpha(0)}, {0.2f, ink}, {0.8f, ink}, {1, ink.WithAlpha(0)}};
  // Overlay comes last, so that the panel is already there for it to take.
  host->Add<Overlay>();
  EXPECT_EQ(Overlay::Instance()->Panel(), swap);
  EXPECT_NEAR(swap->SheetHeight(), 1920 / 0.6f, 0.1f);

  // Gives the lower and upper screen edge of the opaque part, to be compared with 0 and 1920.
  auto band = [&] {
    engine::Rect r = swap->image->uiRect()->ScreenBounds();
    return std::pair<float, float>{r.y + 0.2f * r.h, r.y + 0.8f * r.h};
  };
  EXPECT_GE(swap->image->uiRect()->ScreenBounds().y, 1920) << "starts above the screen";
  int shown = 0;
  Overlay::Show(0.3f, [&] { ++shown; });
  Step(20);
  ASSERT_EQ(shown, 1);
  auto [lo, hi] = band();
  EXPECT_LE(lo, 0.5f);
  EXPECT_GE(hi, 1919.5f);
  Overlay::Hide(0.3f);
  Step(20);
  engine::Rect r = swap->image->uiRect()->ScreenBounds();
  EXPECT_LE(r.y + r.h, 0.5f) << "gone on below";
}

}  // namespace
