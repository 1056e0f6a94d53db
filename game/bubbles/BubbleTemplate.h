#pragma once
// The bubble as content describes it, and the template the playfield pools.
#include <string>

#include "game/bubbles/BubbleGraphicsBehavior.h"
#include "game/controls/ControlsData.h"
#include "game/levels/LevelData.h"

namespace game {

struct BubbleSettings {
  ControlsData controls;
  BubblesPhysicsData physics;
  float bubbleSize = 0.8f;
  float forceMult = 1;
  int meshSegments = 48, meshRings = 6;
  core::Curve squishCurve, distanceCurve, mergeCurve, mergeScaleCurve;
  float maxDist = 1, maxForce = 0.12f;

  // Throws ContentError naming the file and field.
  static BubbleSettings Load(const std::string& relativePath = "settings/bubbles.json");
  // Root tagged "Bubble": dynamic body, circular collider, the soft mesh, and a child on
  // "Magnet" holding the attraction trigger.
  ObjectTemplateRef BubbleTemplate() const;
};

}  // namespace game
