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
  int measured = 0;
  for (auto* sc : {&runtime->scenes().ActiveScene(), &runtime->scenes().PersistentScene()})
    for (auto& root : sc->roots()) {
      std::vector<engine::Text*> texts;
      root->GetAllInTree(texts, true);
      for (engine::Text* t : texts) {
        engine::Canvas* canvas = nullptr;
        for (engine::GameObject* p = &t->gameObject(); p && !canvas; p = p->parent()) canvas = p->Get<engine::Canvas>();
        if (!canvas) continue;
        ++measured;
        float smallest = (t->autoSize ? std::min(t->minFontSize, t->fontSize) : t->fontSize) * canvas->rootCanvas()->scaleFactor();
        std::string path;
        for (engine::GameObject* p = &t->gameObject(); p; p = p->parent()) path = p->name() + "/" + path;
        EXPECT_GE(smallest, 12.f) << path << " '" << t->text << "'";
      }
    }
  EXPECT_GT(measured, 50) << "the pages were built";
}

}  // namespace
