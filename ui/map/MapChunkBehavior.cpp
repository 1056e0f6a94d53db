/*
 * Sizes one map chunk to the visible width, gives its buttons consecutive level indices and
 * expresses heights inside it as fractions of the visible height. Init sets the scale before it
 * measures anything, because Height and the level heights depend on that scale; SetPosition then
 * places the chunk by its bottom edge. SetMap has to come before Init: without a map the scale
 * stays 1 and level heights come out as 0 or -1.
 */
#include "ui/map/MapChunkBehavior.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "ui/map/MapBehavior.h"
#include "ui/map/MapLinker.h"

namespace ui {

float MapChunkBehavior::BackgroundWidth() const {
  if (!background || !background->sprite) return 1;
  return background->sprite->SizeInUnits().x * background->transform().localScale().x;
}

float MapChunkBehavior::Height() const {
  if (!background || !background->sprite) return 0;
  return background->sprite->SizeInUnits().y * background->transform().localScale().y * transform().localScale().y;
}

float MapChunkBehavior::AdjustedHeight() const {
  float h = map_ ? map_->MapVisibleRectHeight() : 0;
  return h > 0 ? Height() / h : 0;
}

float MapChunkBehavior::FirstDisabledLevelLocalPostion() const {
  float h = map_ ? map_->MapVisibleRectHeight() : 0;
  if (!firstDisabledLevel_ || h <= 0) return 0;
  // The button's height in the chunk, scaled as the chunk is.
  float y = firstDisabledLevel_->transform().localPosition().y * transform().localScale().y;
  // The chunk's origin is its centre, so half the height is added to measure from the bottom edge.
  // At scale 1, a button at 5 in a chunk 20 high, seen in a view 20 high, gives (5 + 10) / 20 =
  // 0.75.
  return (y + Height() / 2) / h;
}

float MapChunkBehavior::LevelPosition(int levelId) const {
  int i = levelId - startLevelCount_;
  float h = map_ ? map_->MapVisibleRectHeight() : 0;
  if (i < 0 || i >= LevelsCount() || h <= 0) return -1;
  float y = levels[static_cast<size_t>(i)]->transform().localPosition().y * transform().localScale().y;
  return (y + Height() / 2) / h;
}

void MapChunkBehavior::Init(int chunkId, int startLevelCount) {
  chunkId_ = chunkId;
  startLevelCount_ = startLevelCount;
  currentLevelPosition_ = -1;
  firstDisabledLevel_ = nullptr;
  float w = map_ ? map_->MapVisibleRectWidth() : 0, h = map_ ? map_->MapVisibleRectHeight() : 0;
  // BackgroundWidth leaves out the chunk's own scale, so a repeated Init does not compound it. A
  // view 9 wide over a background 4.5 wide gives 2.
  float s = w > 0 ? w / BackgroundWidth() : 1;
  transform().SetLocalScale({s, s, 1});
  const bool infinite = MapLinker::InfiniteLevels();
  const int amount = MapLinker::AmountOfLevels(), reached = MapLinker::MaxLevelReached();
  for (size_t i = 0; i < levels.size(); ++i) {
    MapLevelBehavior* level = levels[i];
    int n = startLevelCount + static_cast<int>(i);
    if (infinite || n < amount) {
      level->gameObject().SetActive(true);
      level->Init(n);
      if (n == reached && h > 0) currentLevelPosition_ = (level->transform().localPosition().y * s + Height() / 2) / h;
    } else {
      level->gameObject().SetActive(false);
      // The first missing level is kept, since the end mark takes its place on the path.
      if (!firstDisabledLevel_) firstDisabledLevel_ = level;
    }
  }
  if (bottom) bottom->SetActive(startLevelCount == 0);
  if (endMark) {
    endMark->SetActive(firstDisabledLevel_ != nullptr);
    if (firstDisabledLevel_) endMark->transform().SetLocalPosition(firstDisabledLevel_->transform().localPosition());
  }
}

void MapChunkBehavior::SetPosition(float y) {
  position_ = y;
  float h = map_ ? map_->MapVisibleRectHeight() : 0;
  engine::Camera* cam = engine::Camera::main();
  engine::Vec3 c = cam ? cam->transform().position() : engine::Vec3{};
  // With the camera at height 0, h = 20, y = 0.5 and a chunk 10 high, the centre goes to 0 - 10 +
  // 10 + 5 = 5, which puts the bottom edge at 0, the middle of the view.
  transform().SetPosition({c.x, c.y - h / 2 + y * h + Height() / 2, 0});
}

}  // namespace ui
