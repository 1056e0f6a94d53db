#pragma once
// Canvases hold widgets and draw them over the world; groups fade and gate whole subtrees.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;  // a nested canvas draws at its own order instead of its parent's

  bool isRootCanvas() const;  // no canvas above it
  Canvas* rootCanvas();
  // Canvas units to pixels: the root's scaler decides; 1 without one.
  float scaleFactor() const;
  // The order this canvas draws at: its own when root or overriding, else its parent canvas's.
  int EffectiveSortingOrder() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Fits the reference resolution to the screen, matching its width (0) or height (1) or a blend.
class CanvasFit : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
  float ScaleFactorFor(float screenWidth, float screenHeight) const;
};

// Opacity for a subtree, multiplied down the hierarchy; can make it pass pointer hits or refuse input.
class WidgetGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool takesHits = true;
  bool ignoresParents = false;
};

// A canvas's pointer-hit receiver: without an enabled one, nothing on the canvas is hit.
class HitReceiver : public Component {};

}  // namespace engine
