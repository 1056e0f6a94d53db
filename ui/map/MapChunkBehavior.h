#pragma once
// One piece of the level map: a background as wide as the screen, its level buttons and
// decorations. Pieces stack upward; the map makes and drops them as they near the screen.
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "ui/map/MapLevelBehavior.h"

namespace ui {

class MapBehavior;

class MapChunkBehavior : public engine::Component {
 public:
  engine::SpriteRenderer* background = nullptr;  // its size is the chunk's extent
  engine::GameObject* bottom = nullptr;          // shown under the very first chunk only
  engine::GameObject* endMark = nullptr;         // stands in for the first level that does not exist
  std::vector<MapLevelBehavior*> levels;         // in level order

  void SetMap(MapBehavior* map) { map_ = map; }
  MapBehavior* Map() const { return map_; }
  void Init(int chunkId, int startLevelCount);
  // Puts the chunk's bottom edge `y` screen heights above the screen's bottom edge.
  void SetPosition(float y);

  int ChunkId() const { return chunkId_; }
  int StartLevelCount() const { return startLevelCount_; }
  int LevelsCount() const { return static_cast<int>(levels.size()); }
  float Position() const { return position_; }
  float CurrentLevelPosition() const { return currentLevelPosition_; }
  // The height of a level's button above the chunk's bottom edge in screen heights, or -1 when
  // the level is not in this chunk.
  float LevelPosition(int levelId) const;
  MapLevelBehavior* FirstDisabledLevel() const { return firstDisabledLevel_; }
  bool HasDisabledLevels() const { return firstDisabledLevel_ != nullptr; }
  float Height() const;          // world units
  float AdjustedHeight() const;  // screen heights
  float FirstDisabledLevelPostion() const { return position_ + FirstDisabledLevelLocalPostion(); }
  float FirstDisabledLevelLocalPostion() const;

 private:
  float BackgroundWidth() const;  // world units before the chunk's own scale
  MapBehavior* map_ = nullptr;
  int chunkId_ = 0, startLevelCount_ = 0;
  float position_ = 0, currentLevelPosition_ = -1;
  MapLevelBehavior* firstDisabledLevel_ = nullptr;
};

}  // namespace ui
