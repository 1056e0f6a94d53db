/*
 * Answers the map's questions about levels, asking an installed source function first and falling
 * back to the game's controllers and data. Without a level database the amount is 0, and without
 * game data the levels are finite.
 */
#include "ui/map/MapLinker.h"

#include <algorithm>

#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelStars.h"
#include "game/levels/LevelData.h"

namespace ui {

int MapLinker::MaxLevelReached() {
  // The clamp covers both sources, so a source that returns -1 still makes level 0 the current
  // one.
  return std::max(0, maxLevelReachedSource ? maxLevelReachedSource() : game::LevelController::MaxLevelReached());
}

int MapLinker::AmountOfLevels() {
  if (amountOfLevelsSource) return amountOfLevelsSource();
  const game::LevelDatabase* db = game::LevelController::Database();
  return db ? db->AmountOfLevels() : 0;
}

bool MapLinker::InfiniteLevels() {
  if (infiniteLevelsSource) return infiniteLevelsSource();
  const game::GameData* data = game::GameController::Data();
  return data && data->InfiniteLevels();
}

}  // namespace ui

namespace ui {

int MapLinker::BestStars(int levelId) {
  return bestStarsSource ? bestStarsSource(levelId) : game::LevelStars::Best(levelId);
}

}  // namespace ui
