#pragma once
// The level map's authored data: the chunk templates that repeat in turn and where the map
// stands at its ends. Vertical measures are screen heights above the screen's bottom edge.
#include <vector>

#include "engine/scene/Template.h"

namespace ui {

// A chunk template builds one chunk: a root with a `MapChunkBehavior`, centred at height 0.
struct MapChunkStyle {
  int index = 0;  // which of the authored looks
};
using MapChunkTemplate = engine::Template<MapChunkStyle>;

struct MapData {
  std::vector<MapChunkTemplate> chunks;  // chunk k uses template k mod the count
  bool adjustForWideScreenes = true;     // wider than 9:16: chunks sized for 9:16
  float currentLevelVerticalOffset = 0.42f;
  float firstChunkMaxLevelVerticalOffset = 0.2f;  // the first level clear of the menu's Play
  float lastLevelVerticalOffset = 0.72f;
};

}  // namespace ui
