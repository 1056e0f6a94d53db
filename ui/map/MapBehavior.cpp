/*
 * Drives a vertically scrolling level map built from a stack of chunks, of which roughly one
 * screen's worth is loaded at a time. Heights are in screen heights, with 0 at the bottom edge and
 * 1 at the top, and loadedChunks_ is ordered from the lowest chunk to the highest. Show and
 * ShowFirstLevel build a starting chunk, and OpenAt places it and fills the screen around it.
 * Drags, glides, wheel and keys put a step in mouseMoveDeltaY_ and call ScrollMap, which limits
 * the step at the map's ends, then loads and drops chunks. Glides, key scrolls and end springs
 * share the tween handle rubberCase_, so starting one must first kill the last.
 */
#include "ui/map/MapBehavior.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/tween/Tween.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/platform/Motion.h"
#include "engine/render/Camera.h"
#include "engine/ui/WidgetInput.h"
#include "ui/UIController.h"
#include "ui/map/MapLinker.h"

namespace ui {

namespace {
constexpr float kOverscroll = 0.1f;      // the farthest past an end, in screen heights
constexpr float kSpringTime = 0.3f;
constexpr float kReleaseInterval = 0.5f;  // hidden chunks go one at a time
// Steps are fractions of the screen height, so they feel the same at any resolution.
constexpr float kWheelStep = 0.12f, kKeyStep = 0.15f, kPageStep = 0.8f;

float SineOut(float t) { return core::Ease::Interpolate(t, core::Ease::Type::SineOut); }

// The tolerance grows with the larger value: around 0.5 it is 5e-7. The tiny floor is needed at
// zero, where a purely relative test would ask for 0 < 0 and call two equal zeros different.
bool Approximately(float a, float b) {
  return std::abs(b - a) <
         std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min() * 8);
}
}  // namespace

int MapBehavior::MaxLevelReached() { return MapLinker::MaxLevelReached(); }

// Resting height of chunk 0's lower edge. Above it, the map counts as pulled past its start.
float MapBehavior::F() const { return data ? data->firstChunkMaxLevelVerticalOffset : 0; }
// Height at which the first disabled level comes to rest. At or below it, the map counts as pulled
// past its last level.
float MapBehavior::L() const { return data ? data->lastLevelVerticalOffset : 1; }

void MapBehavior::Awake() {
  instance_ = this;
  root_ = engine::GameObject::Create("Map", &gameObject());
  engine::Camera* cam = engine::Camera::main();
  height_ = cam ? 2 * cam->orthographicSize : 10;
  float aspect = cam ? cam->aspect() : 9.f / 16;
  // Wide screens are held to a 9:16 column. With an orthographic size of 5 the map is 10 units
  // high and at most 5.625 wide.
  if (data && data->adjustForWideScreenes && aspect >= 0.5625f) aspect = 9.f / 16;
  width_ = height_ * aspect;
  // The callbacks hold a handle, not a bare pointer, so they can test whether the map still
  // exists.
  engine::Handle<MapBehavior> self(this);
  popupOpenedSub_ = UIController::OnPopupOpenedEvent([self](IPopupWindow*, bool state) {
    if (self) self->OnPopupState(state);
  });
  popupClosedSub_ = UIController::OnPopupClosedEvent([self](IPopupWindow*, bool state) {
    if (self) self->OnPopupState(state);
  });
}

void MapBehavior::OnDestroy() {
  UIController::Unsubscribe(popupOpenedSub_);
  UIController::Unsubscribe(popupClosedSub_);
  core::TweenExtensions::KillActive(rubberCase_);
  core::TweenExtensions::KillActive(releaseCase_);
  if (instance_ == this) instance_ = nullptr;
}

// The flag follows the last event: with two pop-ups open, closing one gives the map its input back.
void MapBehavior::OnPopupState(bool opened) {
  isPopupOpened_ = opened;
  // Forgetting the press keeps a finger lifted after the pop-up from being taken for a tap or a
  // flick.
  isMouseDown_ = false;
  core::TweenExtensions::KillActive(rubberCase_);
  if (!opened && !loadedChunks_.empty()) MoveEnded();  // a spring cut short by the pop-up finishes now
}

void MapBehavior::EnableScroll() {
  if (!instance_) return;
  instance_->updateEnabled_ = true;
  instance_->isMouseDown_ = false;
}

// Blocks new input only. A glide or spring already in rubberCase_ runs on to its end.
void MapBehavior::DisableScroll() {
  if (!instance_) return;
  instance_->updateEnabled_ = false;
  instance_->isMouseDown_ = false;
}

const std::vector<int>& MapBehavior::TemplateLevelCounts() const {
  // Counts come from the templates themselves: one probe chunk per template, made once.
  if (levelCounts_.size() != data->chunks.size()) {
    // A template that yields no chunk still gets an entry, 0, so indexes in levelCounts_ keep
    // matching those in data->chunks.
    levelCounts_.clear();
    for (const auto& tpl : data->chunks) {
      engine::GameObject* probe = tpl.Instantiate(nullptr);
      auto* chunk = probe ? probe->Get<MapChunkBehavior>() : nullptr;
      levelCounts_.push_back(chunk ? chunk->LevelsCount() : 0);
      if (probe) engine::DestroyNow(probe);
    }
  }
  return levelCounts_;
}

// Levels count from 0: with 30 levels and 30 reached, the result is 29. The outer max covers an
// empty map, where the last index would be -1.
int MapBehavior::OpeningLevel() {
  const int m = std::max(0, MaxLevelReached());
  if (MapLinker::InfiniteLevels()) return m;
  // Past the last level (every level done) the map opens on the last one, with the end in view.
  return std::max(0, std::min(m, MapLinker::AmountOfLevels() - 1));
}

// Adds up level counts, repeating the templates in turn, until the sum passes the opening level.
// With 10 levels per chunk and level 25, the sums 10, 20, 30 give chunk 2 and a total of 30. The
// total includes the returned chunk, so callers subtract its own count to get its first level,
// here 20.
int MapBehavior::GetLastReachedChunkId(int& totalLevelsCount) const {
  totalLevelsCount = 0;
  if (!data || data->chunks.empty()) return 0;
  const std::vector<int>& counts = TemplateLevelCounts();
  // If no template has levels the sum would never grow and the loop below would not end.
  if (std::all_of(counts.begin(), counts.end(), [](int v) { return v <= 0; })) return 0;
  const int m = OpeningLevel();
  for (int k = 0;; ++k) {
    totalLevelsCount += counts[static_cast<size_t>(k) % counts.size()];
    // Strictly greater, because levels start at 0: level 10 belongs to chunk 1, not to chunk 0.
    if (totalLevelsCount > m) return k;
  }
}

// Ids grow without limit while templates repeat: with three templates, chunk 7 uses template 1.
// The caller must still call Init and set the position.
MapChunkBehavior* MapBehavior::CreateChunk(int chunkId) {
  const auto& tpl = data->chunks[static_cast<size_t>(chunkId) % data->chunks.size()];
  engine::GameObject* o = tpl.Instantiate(root_);
  auto* chunk = o ? o->Get<MapChunkBehavior>() : nullptr;
  if (!chunk) {
    if (o) engine::Destroy(o);
    return nullptr;
  }
  chunk->SetMap(this);
  return chunk;
}

void MapBehavior::Show() {
  ReleaseAll();
  shown_ = true;
  updateEnabled_ = true;
  isMouseDown_ = false;
  if (!data || data->chunks.empty()) return;
  int total = 0;
  int c = GetLastReachedChunkId(total);
  MapChunkBehavior* chunk = CreateChunk(c);
  if (!chunk) return;
  chunk->Init(c, total - chunk->LevelsCount());
  const int open = OpeningLevel();
  float at = open == MaxLevelReached() ? chunk->CurrentLevelPosition() : chunk->LevelPosition(open);
  // The shift that brings the opening level to its wanted height: a level at 0.65 wanted at 0.4
  // gives -0.25, so the chunk slides down a quarter of a screen.
  float offset = data->currentLevelVerticalOffset - at;
  // Chunk 0 has nothing beneath it, so it may not open above its resting height.
  if (c == 0) offset = std::min(offset, F());
  loadedChunks_.push_back(chunk);
  OpenAt(offset);
}

void MapBehavior::ShowFirstLevel() {
  if (!shown_ || !data || data->chunks.empty()) return;
  ReleaseAll();
  MapChunkBehavior* chunk = CreateChunk(0);
  if (!chunk) return;
  chunk->Init(0, 0);
  loadedChunks_.push_back(chunk);
  OpenAt(F());
}

void MapBehavior::ShowCurrentLevel() {
  if (shown_) Show();
}

// Expects exactly one chunk in loadedChunks_, already initialised. It starts at 0 and is moved by
// the offset as if dragged, so the usual limits and chunk loading apply.
void MapBehavior::OpenAt(float offset) {
  loadedChunks_.front()->SetPosition(0);
  currentLowestChunkPosY_ = 0;
  mouseMoveDeltaY_ = offset;
  ScrollMap();
  CheckBottomChunks();
  CheckTopChunks();
  if (MapLinker::InfiniteLevels()) return;
  for (MapChunkBehavior* chunk : loadedChunks_) {
    if (!chunk->HasDisabledLevels() || chunk->FirstDisabledLevelPostion() > L()) continue;
    // The step is 0 by now, so this pass only pulls the map back within the overscroll limit
    // before the spring starts.
    ScrollMap();
    if (MapChunkBehavior* end = FirstChunkWithDisabledLevel()) TopRubber(end);
    break;
  }
}

void MapBehavior::Hide() {
  shown_ = false;
  updateEnabled_ = false;
  isMouseDown_ = false;
  core::TweenExtensions::KillActive(rubberCase_);
  for (MapChunkBehavior* chunk : loadedChunks_) {
    // Chunks vanish at once but are destroyed later, one per interval: five chunks take 2.5
    // seconds.
    chunk->gameObject().SetActive(false);
    releasing_.emplace_back(&chunk->gameObject());
  }
  loadedChunks_.clear();
  // A release chain already running will also take the chunks just added; a second one would
  // double the pace.
  if (!core::TweenExtensions::ExistsAndActive(releaseCase_)) ReleaseNext();
}

// Each call destroys one object after the delay and then schedules the next, until releasing_ is
// empty.
void MapBehavior::ReleaseNext() {
  if (releasing_.empty()) return;
  engine::Handle<MapBehavior> self(this);
  releaseCase_ = core::Tween::DelayedCall(kReleaseInterval, [self] {
    MapBehavior* map = self.Get();
    if (!map || map->releasing_.empty()) return;
    if (engine::GameObject* o = map->releasing_.back().Get()) engine::Destroy(o);
    map->releasing_.pop_back();
    map->ReleaseNext();
  });
}

void MapBehavior::ReleaseAll() {
  // The timer goes first, so it cannot fire on a list that is being emptied here.
  core::TweenExtensions::KillActive(releaseCase_);
  core::TweenExtensions::KillActive(rubberCase_);
  for (auto& h : releasing_)
    if (engine::GameObject* o = h.Get()) engine::Destroy(o);
  releasing_.clear();
  for (MapChunkBehavior* chunk : loadedChunks_) engine::Destroy(&chunk->gameObject());
  loadedChunks_.clear();
}

// Takes the height of the lowest chunk and stacks the rest on it: p = -0.3 with heights 1.2 and
// 1.5 puts the second chunk at 0.9 and a third at 2.4.
void MapBehavior::SetChunksPosition(float p) {
  for (MapChunkBehavior* chunk : loadedChunks_) {
    chunk->SetPosition(p);
    p += chunk->AdjustedHeight();
  }
}

// Searches from the bottom up, so the result is the chunk where the playable levels run out.
MapChunkBehavior* MapBehavior::FirstChunkWithDisabledLevel() const {
  for (MapChunkBehavior* chunk : loadedChunks_)
    if (chunk->HasDisabledLevels()) return chunk;
  return nullptr;
}

void MapBehavior::ScrollMap() {
  if (loadedChunks_.empty()) return;
  const float f = F(), l = L(), d = mouseMoveDeltaY_;
  float p = currentLowestChunkPosY_ + d;
  if (p > f && LowestLoadedChunk()->ChunkId() == 0) {
    float q = p + ((f + SineOut(p - f)) - p) * std::clamp(d, 0.f, 1.f);
    // However hard the pull, the start of the map stays within kOverscroll of its rest: with F()
    // at 0, a drag to 0.3 stops at 0.1.
    p = std::clamp(q, f, f + kOverscroll);
  }
  SetChunksPosition(p);
  if (!MapLinker::InfiniteLevels())
    if (MapChunkBehavior* end = FirstChunkWithDisabledLevel()) {
      float e = end->FirstDisabledLevelPostion();
      if (e <= l) {
        float e2 = e + ((l + SineOut(l - e)) - e) * std::min(std::abs(d), 1.f);
        e2 = std::clamp(e2, l - kOverscroll, l);
        // The whole stack shifts by the correction made to the disabled level. With L() at 1, a
        // level dragged to 0.7 by a step of -0.2 is held at 0.9, so every chunk goes up by 0.2.
        SetChunksPosition(p + (e2 - e));
      }
    }
  CheckTopChunks();
  CheckBottomChunks();
}

void MapBehavior::CheckTopChunks() {
  // A chunk is added once the top edge is at 1 or lower but dropped only above 1.05. The gap stops
  // small movements from creating and destroying the same chunk over and over.
  while (loadedChunks_.size() > 1 && HighestLoadedChunk()->Position() > 1.05f) {
    engine::Destroy(&HighestLoadedChunk()->gameObject());
    loadedChunks_.pop_back();
  }
  while (!loadedChunks_.empty()) {
    MapChunkBehavior* top = HighestLoadedChunk();
    float edge = top->Position() + top->AdjustedHeight();
    // A chunk without height would leave the edge where it was, and the loop would add chunks
    // forever.
    if (edge > 1 || top->AdjustedHeight() <= 0) break;
    MapChunkBehavior* next = CreateChunk(top->ChunkId() + 1);
    if (!next) break;
    next->Init(top->ChunkId() + 1, top->StartLevelCount() + top->LevelsCount());
    next->SetPosition(edge);
    loadedChunks_.push_back(next);
  }
}

void MapBehavior::CheckBottomChunks() {
  if (loadedChunks_.empty()) return;
  while (loadedChunks_.size() > 1 && LowestLoadedChunk()->Position() + LowestLoadedChunk()->AdjustedHeight() < -0.05f) {
    engine::Destroy(&LowestLoadedChunk()->gameObject());
    loadedChunks_.erase(loadedChunks_.begin());
  }
  while (true) {
    MapChunkBehavior* low = LowestLoadedChunk();
    if (low->Position() < 0 || low->ChunkId() == 0) break;
    MapChunkBehavior* below = CreateChunk(low->ChunkId() - 1);
    if (!below) break;
    // Going down, the start is found backwards: below a chunk starting at level 20, a 10-level
    // chunk starts at 10.
    below->Init(low->ChunkId() - 1, low->StartLevelCount() - below->LevelsCount());
    if (below->AdjustedHeight() <= 0) {
      engine::Destroy(&below->gameObject());
      break;
    }
    below->SetPosition(low->Position() - below->AdjustedHeight());
    loadedChunks_.insert(loadedChunks_.begin(), below);
  }
  // Every scroll step is measured from the one before.
  mousePressPosY_ = PointerHeight();
  mouseMoveDeltaY_ = 0;
  // Must follow the adding and dropping above, since either can change which chunk is lowest.
  // ScrollMap therefore calls this method last.
  currentLowestChunkPosY_ = LowestLoadedChunk()->Position();
}

float MapBehavior::PointerHeight() const {
  engine::Camera* cam = engine::Camera::main();
  float h = cam ? cam->pixelHeight() : 0;
  return h > 0 ? engine::Input::PointerPosition().y / h : 0;
}

void MapBehavior::Update() {
  if (!updateEnabled_ || isPopupOpened_ || loadedChunks_.empty()) return;
  const float y = PointerHeight();
  const engine::Vec2 pointer = engine::Input::PointerPosition();
  // A press on the menu's own widgets (settings, coins, play) is theirs, not the map's.
  if (!isMouseDown_ && engine::Input::PressedThisFrame() && !engine::WidgetInput::PressTakenByUI()) {
    mousePressPosY_ = mousePrevFramePosY_ = y;
    isMouseDown_ = true;
    // Read afresh because a spring moves the chunks without updating this base; the old value
    // would make the map jump when caught.
    currentLowestChunkPosY_ = LowestLoadedChunk()->Position();
    core::TweenExtensions::KillActive(rubberCase_);
    pressScreen_ = pointer;
    pressTravel_ = 0;
  }
  if (!isMouseDown_) {
    ReadWheelAndKeys();
    return;
  }
  engine::Camera* cam = engine::Camera::main();
  if (cam && cam->pixelHeight() > 0)
    pressTravel_ = std::max(pressTravel_, (pointer - pressScreen_).Length() / cam->pixelHeight());
  if (engine::Input::ReleasedThisFrame()) {
    OnRelease(y);
    return;
  }
  mouseMoveDeltaY_ = y - mousePressPosY_;
  mousePrevFramePosY_ = y;
  ScrollMap();
}

// Order matters: the tap comes first, then the springs at either end, and a glide only if neither
// end claims the release.
void MapBehavior::OnRelease(float y) {
  isMouseDown_ = false;
  // A press that stayed put is a tap on a level, not a flick.
  bool tapped = pressTravel_ < kTapSlop && TapLevel();
  MapChunkBehavior* low = LowestLoadedChunk();
  if (!low) return;
  if (low->ChunkId() == 0 && low->Position() > F()) {
    BottomRubber();
    return;
  }
  if (!MapLinker::InfiniteLevels())
    if (MapChunkBehavior* end = FirstChunkWithDisabledLevel()) {
      if (end->FirstDisabledLevelPostion() <= L()) TopRubber(end);
      return;  // no glide while the end of the map is loaded
    }
  // mousePrevFramePosY_ still holds the previous frame's height, so the difference is the
  // pointer's speed per frame.
  mouseReleasePosY_ = y;
  if (!tapped && !engine::Motion::Reduced() && std::abs(y - mousePrevFramePosY_) > 0.001f)
    ContinuousScroll(y - mousePrevFramePosY_);
}

bool MapBehavior::TapLevel() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  engine::Vec2 p = engine::Input::PointerPosition();
  engine::Vec3 w = cam->ScreenToWorld({p.x, p.y, 0});
  for (MapChunkBehavior* chunk : loadedChunks_)
    for (MapLevelBehavior* level : chunk->levels)
      if (level->gameObject().activeInHierarchy() && level->Hits({w.x, w.y})) {
        level->OnButtonClicked();
        return true;
      }
  return false;
}

void MapBehavior::ContinuousScroll(float speed) {
  core::TweenExtensions::KillActive(rubberCase_);
  scrollLeft_ = 0;
  engine::Handle<MapBehavior> self(this);
  rubberCase_ = core::Tween::DoFloat(speed, 0, std::min(std::abs(speed) / 0.1f, 1.f), [self](float value) {
    MapBehavior* map = self.Get();
    if (!map || map->loadedChunks_.empty()) return;
    MapChunkBehavior* before = map->LowestLoadedChunk();
    float was = before->Position();
    map->mouseMoveDeltaY_ += value;
    map->ScrollMap();
    // Same lowest chunk at the same height means the map is held at an end, so the glide stops
    // early and the spring can begin.
    if (map->LowestLoadedChunk() == before && Approximately(was, before->Position())) {
      core::TweenExtensions::KillActive(map->rubberCase_);
      map->MoveEnded();
    }
  });
  if (!rubberCase_) return;
  rubberCase_->SetEasing(core::Ease::Type::SineOut);
  rubberCase_->OnComplete([self] {
    if (self) self->MoveEnded();
  });
}

void MapBehavior::ScrollBy(float screens, float duration) {
  if (!updateEnabled_ || isPopupOpened_ || isMouseDown_ || loadedChunks_.empty()) return;
  // A scroll under way hands what it had left to this one.
  float total = screens + (IsMoving() ? scrollLeft_ : 0);
  core::TweenExtensions::KillActive(rubberCase_);
  scrollLeft_ = total;
  currentLowestChunkPosY_ = LowestLoadedChunk()->Position();
  mouseMoveDeltaY_ = 0;
  engine::Handle<MapBehavior> self(this);
  if (engine::Motion::Reduced()) duration = 0;  // the map jumps where it would glide
  rubberCase_ = core::Tween::DoFloat(0, 1, duration, [self, total, last = 0.f](float v) mutable {
    MapBehavior* map = self.Get();
    if (!map) return;
    // Only the progress since the last update is added, because ScrollMap resets the step to 0
    // each time.
    map->mouseMoveDeltaY_ += total * (v - last);
    map->scrollLeft_ = total * (1 - v);
    last = v;
    map->ScrollMap();
  });
  if (!rubberCase_) return;
  rubberCase_->SetEasing(core::Ease::Type::CubicOut);
  rubberCase_->OnComplete([self] {
    if (!self) return;
    self->scrollLeft_ = 0;
    self->MoveEnded();
  });
}

void MapBehavior::MoveEnded() {
  MapChunkBehavior* low = LowestLoadedChunk();
  if (!low) return;
  if (low->ChunkId() == 0 && low->Position() > F()) {
    BottomRubber();
    return;
  }
  if (MapLinker::InfiniteLevels()) return;
  if (MapChunkBehavior* end = FirstChunkWithDisabledLevel(); end && end->FirstDisabledLevelPostion() <= L()) TopRubber(end);
}

void MapBehavior::BottomRubber() {
  core::TweenExtensions::KillActive(rubberCase_);
  engine::Handle<MapBehavior> self(this);
  // Moves the chunks directly, as ScrollMap would apply its end limits to every step. Chunks are
  // loaded and the scroll base renewed only on completion.
  rubberCase_ = core::Tween::DoFloat(LowestLoadedChunk()->Position(), F(), kSpringTime, [self](float v) {
    if (self) self->SetChunksPosition(v);
  });
  if (!rubberCase_) return;
  rubberCase_->SetEasing(core::Ease::Type::QuadOut);
  rubberCase_->OnComplete([self] {
    if (!self) return;
    self->CheckTopChunks();
    self->CheckBottomChunks();
  });
}

void MapBehavior::TopRubber(MapChunkBehavior* chunk) {
  core::TweenExtensions::KillActive(rubberCase_);
  // Both starting values are fixed here, so each update sets an absolute height: with e0 = 0.9,
  // L() = 1 and b = -0.4, the lowest chunk ends at -0.3.
  const float e0 = chunk->FirstDisabledLevelPostion(), b = currentLowestChunkPosY_;
  engine::Handle<MapBehavior> self(this);
  rubberCase_ = core::Tween::DoFloat(e0, L(), kSpringTime, [self, e0, b](float v) {
    if (self) self->SetChunksPosition(b + (v - e0));
  });
  if (!rubberCase_) return;
  rubberCase_->SetEasing(core::Ease::Type::QuadOut);
  rubberCase_->OnComplete([self] {
    if (!self) return;
    self->CheckTopChunks();
    self->CheckBottomChunks();
  });
}

void MapBehavior::ReadWheelAndKeys() {
  using engine::Command;
  using engine::Keys;
  // Up (the wheel away, the up keys) climbs towards the later levels: the path moves down.
  if (float wheel = engine::Input::WheelThisFrame(); wheel != 0) ScrollBy(-wheel * kWheelStep);
  if (Keys::Pressed(Command::ScrollUp)) ScrollBy(-kKeyStep);
  if (Keys::Pressed(Command::ScrollDown)) ScrollBy(kKeyStep);
  // A page is less than a full screen, so a fifth of the old view stays visible.
  if (Keys::Pressed(Command::PageUp)) ScrollBy(-kPageStep, 0.3f);
  if (Keys::Pressed(Command::PageDown)) ScrollBy(kPageStep, 0.3f);
  // Home and End rebuild the map at its destination instead of scrolling through the chunks
  // between.
  if (Keys::Pressed(Command::Home)) ShowFirstLevel();
  if (Keys::Pressed(Command::End)) ShowCurrentLevel();
}

// Finds a level only while its chunk is loaded and the level is active; otherwise the result is
// null, even for a valid id.
MapLevelBehavior* MapBehavior::FindLevel(int levelId) const {
  for (MapChunkBehavior* chunk : loadedChunks_)
    for (MapLevelBehavior* level : chunk->levels)
      if (level->gameObject().activeInHierarchy() && level->LevelId() == levelId) return level;
  return nullptr;
}

}  // namespace ui
