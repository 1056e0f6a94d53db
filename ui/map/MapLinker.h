#pragma once
// What the map needs to know of the levels: the highest reached, how many exist, and whether
// levels go on past the last one.
#include <functional>

#include "engine/scene/StaticState.h"

namespace ui {

class MapLinker {
 public:
  static int MaxLevelReached();  // never negative
  static int AmountOfLevels();
  static bool InfiniteLevels();

  // Other sources than the level controller and the game data (tools, tests); empty: those.
  static inline std::function<int()> maxLevelReachedSource, amountOfLevelsSource;
  static inline std::function<bool()> infiniteLevelsSource;
  static void UnloadStatic() {
    maxLevelReachedSource = amountOfLevelsSource = nullptr;
    infiniteLevelsSource = nullptr;
  }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);
};

}  // namespace ui
