// Every text the game builds, on every page and pop-up shown or not, is at least 12 px tall at
// the 540x960 window, also where it shrinks to fit.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/support/GameSceneTest.h"

namespace {

class TextSize : public testkit::GameSceneTest {};

TEST_F(TextSize, NoTextIsSmallerThan12PxAt540x960) {
  OpenGraphics(540, 960);
  ASSERT_NO_FATAL_FAILURE(Build());
  Step(120);
  auto texts = testkit::CanvasTexts(*runtime, true);
  for (const testkit::CanvasText& c : texts) {
    float smallest = std::min(c.text->minFontSize, c.text->fontSize) * c.canvas->rootCanvas()->scaleFactor();
    EXPECT_GE(smallest, 12.f) << c.path << " '" << c.text->text << "'";
  }
  EXPECT_GT(texts.size(), 50u) << "the pages were built";
}

}  // namespace
