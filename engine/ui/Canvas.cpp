/*
 * Resolves nested canvases to the one that decides for them and computes the scale from canvas
 * units to pixels. Scale comes from the root canvas, while sorting order climbs canvas by canvas
 * until one overrides or is the root. A canvas is registered with the UISystem from enable to
 * disable.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace engine {

bool Canvas::isRootCanvas() const {
  GameObject* p = gameObject().parent();
  return !p || !p->GetInAncestry<Canvas>();
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // No early exit: the last canvas found is the highest one.
  for (GameObject* p = gameObject().parent(); p; p = p->parent())
    if (auto* c = p->Get<Canvas>()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  auto* scaler = root->gameObject().Get<CanvasFit>();
  if (!scaler || !scaler->enabled()) return 1;
  return scaler->ScaleFactorFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

int Canvas::EffectiveSortingOrder() const {
  if (overrideSorting || isRootCanvas()) return sortingOrder;
  GameObject* p = gameObject().parent();
  Canvas* above = p ? p->GetInAncestry<Canvas>() : nullptr;
  return above ? above->EffectiveSortingOrder() : sortingOrder;
}

void Canvas::OnEnable() {
  UIRect::Of(&gameObject());
  UISystem::Get().AddCanvas(this);
}

void Canvas::OnDisable() {
  // Get is called only once a UISystem is known to exist, so a canvas can be disabled when there
  // is none.
  if (UISystem::Exists()) UISystem::Get().RemoveCanvas(this);
}

// With a 1080x1920 reference, a 540x3840 screen gives lw = -1 and lh = 1; a match of 0.5 blends
// them to 0, so the factor is 1. A size of zero or less on either side also yields 1, as it has no
// usable logarithm.
float CanvasFit::ScaleFactorFor(float w, float h) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
  // Blended in log space, so a half-way match treats halving and doubling alike.
  float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
  float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  return std::exp2(lw + (lh - lw) * m);
}

}  // namespace engine
