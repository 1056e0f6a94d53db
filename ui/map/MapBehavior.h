#pragma once
// The level map: an endless vertical path of level buttons built from repeating chunk
// templates. It opens on the highest level reached, follows a drag one to one, springs back
// at its ends and glides after a flick; the wheel and the scrolling keys move it too.
#include <vector>

#include "core/tween/TweenCase.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/StaticState.h"
#include "ui/map/MapChunkBehavior.h"
#include "ui/map/MapData.h"

namespace ui {

class MapBehavior : public engine::Component {
 public:
  const MapData* data = nullptr;

  static MapBehavior* Instance() { return instance_; }
  static int MaxLevelReached();

  void Show();
  void Hide();
  bool IsShown() const { return shown_; }
  static void EnableScroll();
  static void DisableScroll();

  // Moves the map by `screens` screen heights over a short ease (positive moves it up, towards
  // the first level); the ends hold as they hold a drag.
  void ScrollBy(float screens, float duration = 0.18f);
  // Opens the map again at its first level, or at the highest level reached.
  void ShowFirstLevel();
  void ShowCurrentLevel();

  float MapVisibleRectWidth() const { return width_; }
  float MapVisibleRectHeight() const { return height_; }
  const std::vector<MapChunkBehavior*>& LoadedChunks() const { return loadedChunks_; }
  MapChunkBehavior* LowestLoadedChunk() const { return loadedChunks_.empty() ? nullptr : loadedChunks_.front(); }
  MapChunkBehavior* HighestLoadedChunk() const { return loadedChunks_.empty() ? nullptr : loadedChunks_.back(); }
  // The loaded button of a level, or none.
  MapLevelBehavior* FindLevel(int levelId) const;
  bool IsDragging() const { return isMouseDown_; }
  bool IsMoving() const { return core::TweenExtensions::ExistsAndActive(rubberCase_); }
  bool IsPopupOpened() const { return isPopupOpened_; }
  bool IsScrollEnabled() const { return updateEnabled_; }
  // How far a pointer may travel, in screen heights, for its release to still tap a level.
  static constexpr float kTapSlop = 0.02f;

  static void UnloadStatic() { instance_ = nullptr; }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The level the map opens on: the highest reached, or the last one once all are done.
  static int OpeningLevel();
  int GetLastReachedChunkId(int& totalLevelsCount) const;
  const std::vector<int>& TemplateLevelCounts() const;
  MapChunkBehavior* CreateChunk(int chunkId);  // linked to the map, not yet given its levels
  void OpenAt(float offset);  // the one loaded chunk at 0, moved by `offset`, the screen filled
  void ReleaseAll();
  void ReleaseNext();
  void ScrollMap();
  void SetChunksPosition(float p);
  void CheckTopChunks();
  void CheckBottomChunks();
  MapChunkBehavior* FirstChunkWithDisabledLevel() const;
  void OnRelease(float y);
  void ContinuousScroll(float speed);
  void MoveEnded();  // a glide or a scroll came to rest: spring back past an end
  void BottomRubber();
  void TopRubber(MapChunkBehavior* chunk);
  bool TapLevel();
  void ReadWheelAndKeys();
  float PointerHeight() const;
  void OnPopupState(bool opened);
  float F() const;
  float L() const;

  static inline MapBehavior* instance_ = nullptr;
  engine::GameObject* root_ = nullptr;  // the chunks' parent, owned by this object
  std::vector<MapChunkBehavior*> loadedChunks_;
  mutable std::vector<int> levelCounts_;  // of each template
  std::vector<engine::Handle<engine::GameObject>> releasing_;  // hidden chunks, dropped one by one
  core::TweenHandle releaseCase_;
  float width_ = 0, height_ = 0;
  bool shown_ = false, updateEnabled_ = false;
  bool isMouseDown_ = false, isPopupOpened_ = false;
  float mousePressPosY_ = 0, mouseReleasePosY_ = 0, currentLowestChunkPosY_ = 0, mousePrevFramePosY_ = 0,
        mouseMoveDeltaY_ = 0;
  engine::Vec2 pressScreen_;
  float pressTravel_ = 0;  // the farthest the pointer went from its press, in screen heights
  core::TweenHandle rubberCase_;
  float scrollLeft_ = 0;  // of a wheel or key scroll under way
  int popupOpenedSub_ = 0, popupClosedSub_ = 0;
};

}  // namespace ui
