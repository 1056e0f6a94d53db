#pragma once
// What the map needs to know of the levels: the highest reached, how many exist, whether
// levels go on past the last one, and the best stars of each.
#include <functional>

#include "engine/scene/StaticState.h"

namespace ui {

class MapLinker {
 public:
  static int MaxLevelReached();  // never negative
  static int AmountOfLevels();
  static bool InfiniteLevels();
  static int BestStars(int levelId);  // 0 to 3: none before the first win

  // Other sources than the level controller and the game data (tools, tests); empty: those.
  static inline std::function<int()> maxLevelReachedSource, amountOfLevelsSource;
  static inline std::function<bool()> infiniteLevelsSource;
  static inline std::function<int(int)> bestStarsSource;
  static void UnloadStatic() {
    maxLevelReachedSource = amountOfLevelsSource = nullptr;
    bestStarsSource = nullptr;
    infiniteLevelsSource = nullptr;
  }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);
};

}  // namespace ui
