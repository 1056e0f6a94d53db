/*
 * Draws a level button in one of three states and answers taps on it. Init compares the level's
 * index with the highest reached to choose the state, and Paint applies that state to the colours,
 * the marks and the tap target. A tap on an opened or current level raises the shared click event,
 * while a closed one shows a note and starts a shake that Update plays out. Update also swings the
 * current level's halo.
 */
#include "ui/map/MapLevelBehavior.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/audio/AudioController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/platform/Motion.h"
#include "ui/PlayerNotes.h"
#include "ui/map/MapLinker.h"

namespace ui {

std::string StarsLine(int lit) {
  std::string line;
  // StarsLine(2) gives two filled stars and a hollow one; a count outside 0 to 3 still yields
  // three stars.
  for (int i = 0; i < 3; ++i) line += i < lit ? "\u2605" : "\u2606";
  return line;
}

void MapLevelAbstractBehavior::Init(int id) {
  levelId_ = id;
  if (levelNumber) levelNumber->text = std::to_string(id + 1);
  if (bestStars) {
    int best = MapLinker::BestStars(id);
    bestStars->text = best > 0 ? StarsLine(best) : "";
  }
  int m = MapLinker::MaxLevelReached();
  // With 4 as the highest reached, indices 0 to 3 are opened, 4 is current and 5 onwards are
  // closed.
  if (id < m) InitOpen();
  else if (id == m) InitCurrent();
  else InitClose();
}

void MapLevelAbstractBehavior::OnButtonClicked() {
  core::AudioController::PlayNamed(&core::AudioClips::buttonSound);
  onLevelClicked_.Invoke(levelId_);
}

bool MapLevelAbstractBehavior::Hits(engine::Vec2 world) const {
  if (!button) return false;
  // The active flag is not consulted, so a closed level is hit too and can refuse the tap.
  engine::Vec3 c = button->transform().position();
  engine::Vec3 s = button->transform().worldScale();
  float r = tapRadius * std::max(std::abs(s.x), std::abs(s.y));
  engine::Vec2 d{world.x - c.x, world.y - c.y};
  return d.x * d.x + d.y * d.y <= r * r;
}

void MapLevelBehavior::InitOpen() {
  Paint(State::Opened, openedText, openedCircle);
}

void MapLevelBehavior::InitCurrent() {
  Paint(State::Current, reachedText, reachedCircle);
}

void MapLevelBehavior::InitClose() {
  Paint(State::Closed, closedText, closedCircle);
}

void MapLevelBehavior::Paint(State s, engine::Color text, engine::Color circle) {
  state_ = s;
  if (levelNumber) levelNumber->color = text;
  if (innerCircle) innerCircle->color = circle;
  if (button) button->SetActive(s != State::Closed);
  if (openedMark) openedMark->SetActive(s == State::Opened);
  if (currentMark) currentMark->SetActive(s == State::Current);
}

namespace {
constexpr float kShakeSeconds = 0.35f, kShakeReach = 0.12f, kShakeSpeed = 45.f;
}  // namespace

void MapLevelBehavior::OnButtonClicked() {
  if (state_ != State::Closed) {
    MapLevelAbstractBehavior::OnButtonClicked();
    return;
  }
  ShowNote(texts::FinishLevelFirst(MapLinker::MaxLevelReached() + 1));
  if (!engine::Motion::Reduced()) {
    // The resting place is read only when no shake is running; a second tap in mid-shake would
    // otherwise take a shifted position as the rest.
    if (shakeLeft_ <= 0) restX_ = transform().localPosition().x;
    shakeLeft_ = kShakeSeconds;
  }
}

void MapLevelBehavior::Shake() {
  shakeLeft_ = std::max(0.f, shakeLeft_ - engine::Time::unscaledDeltaTime());
  float fade = shakeLeft_ / kShakeSeconds;
  engine::Vec3 p = transform().localPosition();
  // The swing shrinks with the time left: at 0.175 of 0.35 seconds its reach is 0.06. At the end
  // fade is 0, which puts the level back exactly on restX_.
  p.x = restX_ + kShakeReach * fade * std::sin((kShakeSeconds - shakeLeft_) * kShakeSpeed);
  transform().SetLocalPosition(p);
}

void MapLevelBehavior::Update() {
  if (shakeLeft_ > 0) Shake();
  if (state_ != State::Current || !currentMark) return;
  // Taken once, before the first swing, because later the scale already contains the swing and the
  // halo would drift in size.
  if (haloScale_ <= 0) haloScale_ = currentMark->transform().localScale().x;
  float k = haloScale_ * (1 + 0.08f * std::sin(static_cast<float>(engine::Time::unscaledTime()) * 3.5f));
  currentMark->transform().SetLocalScale({k, k, 1});
}

}  // namespace ui
