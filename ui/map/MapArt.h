#pragma once
// The level map's looks, drawn in code: a winding path through a herb meadow, a mushroom
// grove and a crystal cave, with cauldrons, bottles and plants along the way.
#include "ui/map/MapChunkBuilder.h"
#include "ui/map/MapData.h"

namespace ui {

class MapArt {
 public:
  static constexpr int kStyles = 3;
  static constexpr int kLevelsPerChunk = 10;
  // The layout of look `style` (its pictures are drawn on first use).
  static MapChunkLayout Layout(int style);
  // The game's map: one template per look, in turn.
  static MapData GameMapData();
  static void UnloadStatic();
};

}  // namespace ui
