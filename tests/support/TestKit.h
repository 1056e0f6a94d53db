#pragma once
// What every suite needs: a fresh runtime on the hand-driven clock and a temporary data directory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace testkit {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A file under tests/data of the source tree.
std::string DataPath(const std::string& relative);

// An http address on this machine where nobody listens, so a connection to it is refused at once.
std::string RefusedUrl();

// A text of the scenes that lies on a canvas, with its canvas and the names leading to it.
struct CanvasText {
  engine::Text* text;
  engine::Canvas* canvas;
  std::string path;
};
std::vector<CanvasText> CanvasTexts(engine::Runtime& runtime, bool includeInactive);

// A runtime and a data directory per test; headless drawing when asked.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void OpenGraphics(int w = 270, int h = 480);
  void Step(int frames, float dt = 0.02f) { runtime->Step(frames, dt); }
  // A tap on the centre of a widget through the pointer, as a finger makes it: down, a frame, up.
  void Tap(engine::GameObject* widget);
  void Tap(engine::Vec2 pixels);  // origin bottom left, as the pointer reports
  // Draws the current frame and reads one pixel of it (origin top left).
  engine::Color Pixel(int x, int yTop);

  std::unique_ptr<TempDir> dir;
  std::unique_ptr<engine::Runtime> runtime;
  bool graphics = false;
};

}  // namespace testkit
