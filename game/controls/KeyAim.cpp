#include "game/controls/KeyAim.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/controls/ControlsData.h"
#include "game/flow/LevelController.h"
#include "game/obstacles/BubbleSpecialEffect.h"
#include "game/playfield/LevelBehavior.h"
#include "game/flow/GameController.h"
#include "game/flow/Screens.h"

namespace game {

using engine::Axis;
using engine::Command;
using engine::Keys;
using engine::Vec2;

namespace {

constexpr float kDegrees = 3.14159265f / 180;

bool Playable(const BubbleBehavior* b) {
  if (!b || !b->IsActive() || b->IsMerging() || !b->gameObject().activeInHierarchy()) return false;
  BubbleSpecialEffect* effect = b->SpecialEffect();
  return !effect || effect->IsDragAllowed();
}

Vec2 ScreenOf(engine::Vec3 world) {
  engine::Camera* cam = engine::Camera::main();
  engine::Vec3 s = cam ? cam->WorldToScreen(world) : world;
  return {s.x, s.y};
}

// The drag length that launches with `pull` of the strongest force (the inverse of LaunchFraction).
float DragFor(float pull) {
  const ControlsData* controls = ControlsData::Instance();
  const BubblesPhysicsData* physics = BubblesPhysicsData::Instance();
  float power = controls && controls->ControlsPower() > 0 ? controls->ControlsPower() : 3.f;
  float fMin = physics ? physics->ForceMin() : 1.f, fMax = physics ? physics->ForceMax() : 12.f;
  return (fMin + pull * (fMax - fMin)) / power;
}

}  // namespace

bool KeyAim::Holding() { return instance_ && instance_->pressed_ && Playable(instance_->picked_.Get()); }

void KeyAim::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

Vec2 KeyAim::AimPoint() const {
  const BubbleBehavior* b = picked_.Get();
  if (!b) return {};
  engine::Vec3 at = b->transform().position();
  // The pointer is pulled back from the bubble, away from where it will fly.
  float d = DragFor(pull_);
  return ScreenOf({at.x - std::cos(angle_ * kDegrees) * d, at.y - std::sin(angle_ * kDegrees) * d, at.z});
}

void KeyAim::MovePointer(Vec2 to) {
  engine::Input::Push({engine::PointerEvent::Type::Move, to, engine::Time::unscaledTime()});
}

void KeyAim::Release(bool launch) {
  BubbleBehavior* b = picked_.Get();
  if (pressed_) {
    // Let go on the bubble itself to launch nothing, as a player who drags back does.
    Vec2 at = launch || !b ? AimPoint() : ScreenOf(b->transform().position());
    engine::Input::Push({engine::PointerEvent::Type::Up, at, engine::Time::unscaledTime()});
  }
  pressed_ = false;
  picked_.Reset();
}

void KeyAim::Turn(int direction) {
  float now = engine::Time::unscaledTime();
  bool runsOn = direction == turnDirection_ && lastTurn_ >= 0 && now - lastTurn_ <= kTurnRunGap;
  turnRun_ = runsOn ? turnRun_ + 1 : 0;
  turnDirection_ = direction;
  lastTurn_ = now;
  angle_ += direction * std::min(kTurnStep + turnRun_ * kTurnStepGrowth, kTurnStepMax);
}

void KeyAim::FaceTheField(const BubbleBehavior* b) {
  LevelBehavior* field = LevelController::LevelBehavior();
  if (!b || !field || field->PositionsList().empty()) return;
  Vec2 middle;
  for (Vec2 p : field->PositionsList()) middle = middle + p;
  middle = middle * (1.f / static_cast<float>(field->PositionsList().size()));
  engine::Vec3 at = b->transform().position();
  Vec2 towards{middle.x - at.x, middle.y - at.y};
  if (towards.Length() > 0.1f) angle_ = std::atan2(towards.y, towards.x) / kDegrees;
}

void KeyAim::Pick(int step) {
  LevelBehavior* field = LevelController::LevelBehavior();
  if (!field) return;
  std::vector<BubbleBehavior*> playable;
  for (BubbleBehavior* b : field->GetBubbles())
    if (Playable(b)) playable.push_back(b);
  if (playable.empty()) return;
  // In reading order across the field, so Tab walks it as the eye does.
  std::sort(playable.begin(), playable.end(), [](BubbleBehavior* a, BubbleBehavior* b) {
    engine::Vec3 p = a->transform().position(), q = b->transform().position();
    return p.x != q.x ? p.x < q.x : p.y > q.y;
  });
  auto it = std::find(playable.begin(), playable.end(), picked_.Get());
  int n = static_cast<int>(playable.size());
  int index = it == playable.end() ? (step > 0 ? 0 : n - 1) : ((static_cast<int>(it - playable.begin()) + step) % n + n) % n;
  Release(false);
  next_ = playable[static_cast<size_t>(index)];
}

void KeyAim::Update() {
  LevelBehavior* field = LevelController::LevelBehavior();
  Screens* screens = GameController::Screens();
  if (!field || !LevelController::IsGameplayActive() || (screens && screens->PopupOpened())) return;
  // The mouse took the bubble over, the field let it go, or a merge claimed it.
  if (pressed_ && (!Playable(picked_.Get()) || (field->SelectedBubble() && field->SelectedBubble() != picked_.Get()))) {
    pressed_ = false;
    picked_.Reset();
  }
  if (BubbleBehavior* b = next_.Get(); b && !pressed_) {
    // Pressed a frame after any release, so the field sees the two apart.
    next_.Reset();
    if (Playable(b)) {
      picked_ = b;
      pressed_ = true;
      FaceTheField(b);
      // The drag away from it starts next frame: moved in this one, the press would land beside it.
      engine::Input::Push({engine::PointerEvent::Type::Down, ScreenOf(b->transform().position()), engine::Time::unscaledTime()});
    }
    return;
  }
  if (Keys::Pressed(Command::Next)) return Pick(1);
  if (Keys::Pressed(Command::Previous)) return Pick(-1);
  bool aimed = false;
  if (Keys::Pressed(Command::AimLeft)) Turn(1), aimed = true;
  if (Keys::Pressed(Command::AimRight)) Turn(-1), aimed = true;
  if (Keys::Pressed(Command::ScrollUp)) pull_ += kPullStep, aimed = true;
  if (Keys::Pressed(Command::ScrollDown)) pull_ -= kPullStep, aimed = true;
  Vec2 stick{Keys::AxisValue(Axis::AimX), Keys::AxisValue(Axis::AimY)};
  if (stick.Length() > 0.35f) angle_ = std::atan2(stick.y, stick.x) / kDegrees, aimed = true;
  if (float trigger = Keys::AxisValue(Axis::Pull); trigger > 0.05f) pull_ = trigger, aimed = true;
  angle_ = std::fmod(angle_ + 360.f, 360.f);
  pull_ = std::clamp(pull_, 0.f, 1.f);
  if (!pressed_) {
    if (aimed) Pick(1);  // aiming with nothing picked picks the first bubble
    return;
  }
  if (Keys::Pressed(Command::Confirm)) return Release(true);
  MovePointer(AimPoint());  // every frame: the bubble may drift while it is held
}

}  // namespace game
