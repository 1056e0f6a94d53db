#pragma once
// Layout groups place their children every frame: a vertical stack or a grid of cells.
#include "engine/ui/UIRect.h"

namespace engine {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

enum class BoxAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Overrides what a layout group reads from a child.
class LayoutHints : public Component {
 public:
  float preferredWidth = -1, preferredHeight = -1;  // -1: not set
  bool ignoreLayout = false;
};

class Layout : public Component {
 public:
  Padding padding;
  BoxAlign childAlignment = BoxAlign::UpperCenter;
  virtual void Apply() = 0;
  // The preferred height of a child: its layout element, else its text, else its own height.
  static float PreferredHeight(GameObject* child);
  static float PreferredWidth(GameObject* child);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // The children it places, in a buffer of its own kept from frame to frame.
  const std::vector<UIRect*>& LayoutChildren();
  Rect Inner(Rect r) const;  // the rectangle inside the padding
  std::vector<Vec2> sizes_;  // per child, while applying

 private:
  std::vector<UIRect*> kids_;
};

class VerticalLayout : public Layout {
 public:
  float spacing = 0;
  bool childControlWidth = true, childControlHeight = true;
  bool childForceExpandWidth = true;
  void Apply() override;
  float preferredHeight();  // of the whole stack
};

class GridLayout : public Layout {
 public:
  enum class Constraint { Flexible, FixedColumnCount };
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  void Apply() override;
  int Columns(float width) const;
};

}  // namespace engine
