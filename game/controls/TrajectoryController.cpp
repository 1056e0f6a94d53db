/*
 * Drives the aiming display through static calls that act on the one registered controller.
 * BeginDrag only arms it; the first Drag fades it in, and each Drag then moves and turns it, maps
 * the force to arrow opacity and lays out or hides the guide dots. EndDrag hides the display and
 * lets go of the held bubble. The tutorial calls borrow the same display and give way while a real
 * drag runs. Init has to come first, since it registers the instance and records the arrows'
 * colours.
 */
#include "game/controls/TrajectoryController.h"

#include <algorithm>
#include <cmath>

#include "core/haptic/Haptic.h"
#include "core/tween/TweenCases.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Particles.h"
#include "engine/scene/GameObject.h"
#include "game/art/GameArt.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/bubbles/PhysicsHelper.h"

namespace game {

using engine::Color;
using engine::Vec3;

namespace {
float Progress(float v, float a, float b) { return a == b ? 0.f : std::clamp((v - a) / (b - a), 0.f, 1.f); }
}  // namespace

// Takes the sprite's present colour as the fully lit one, so it must run after the sprite is
// coloured and before an update writes to it.
void ArrowData::Init() {
  defaultColor = arrowSprite ? arrowSprite->color : Color::White();
  alphaColor = defaultColor.WithAlpha(0);
  tutorialColor = defaultColor.WithAlpha(0.5f);
}

void ArrowData::UpdateState(float s) {
  // The flag latches: the pulse comes once when the strength passes the threshold, and slipping
  // back does not re-arm it. BeginDrag does.
  if (!isVibrationActivate && s >= vibrationStartValue) {
    core::Haptic::Play(core::Haptic::HAPTIC_LIGHT);
    isVibrationActivate = true;
  }
  float a = Progress(s, startValue, endValue);
  if (arrowSprite) arrowSprite->color = alphaColor + (defaultColor - alphaColor) * Color{a, a, a, a};
}

void ArrowData::UpdateTutorialState(float s) {
  float a = Progress(s, startValue, endValue);
  if (arrowSprite) arrowSprite->color = alphaColor + (tutorialColor - alphaColor) * Color{a, a, a, a};
}

void TrajectoryController::Init() {
  instance_ = this;
  for (auto& a : arrows) a.Init();
  if (trajectoryObject) trajectoryObject->SetActive(false);
}

void TrajectoryController::OnDestroy() {
  // A later Init may have registered another controller, and that registration must survive.
  if (instance_ == this) instance_ = nullptr;
}

void TrajectoryController::BeginDrag(BubbleBehavior* bubble) {
  currentCharacter_ = bubble;
  enableTrajectory_ = true;
  if (instance_)
    for (auto& a : instance_->arrows) a.ResetVibration();
}

void TrajectoryController::Show() {
  if (trajectoryObject) trajectoryObject->SetActive(true);
  if (trajectorySprite) {
    // A fade from an earlier show may still be running; left alive, it would write the alpha
    // together with the new one.
    core::TweenExtensions::KillActive(fade_);
    trajectorySprite->color.a = 0;
    fade_ = core::DOFade(trajectorySprite, 1, appearDuration);
  }
}

void TrajectoryController::Turn(Vec3 direction) {
  float x = trajectorySprite ? trajectorySprite->transform().localEulerAngles().x : 0.f;
  // Measured from the local down axis, where the arrows lie: direction (0, -1) gives 0 degrees and
  // (1, 0) gives 90.
  float z = std::atan2(direction.x, -direction.y) * 180.f / 3.14159265f;
  if (trajectoryObject) trajectoryObject->transform().SetLocalEulerAngles({x, 0, z});
}

void TrajectoryController::Drag(Vec3 characterPosition, Vec3 direction, float force) {
  TrajectoryController* t = instance_;
  if (!t) return;
  if (enableTrajectory_) {
    // Spent on the first call, so later calls of the same drag do not restart the fade.
    enableTrajectory_ = false;
    isDragging_ = true;
    t->Show();
  }
  if (t->trajectoryObject) t->trajectoryObject->transform().SetPosition({characterPosition.x, characterPosition.y, -0.1f});
  t->Turn(direction);
  // With the default distances 0.5 and 2.5, a force of 1.5 gives 0.5: of four arrows, the first
  // two are fully lit and the last two dark.
  float s = Progress(force, t->trajectoryMinDistance, t->trajectoryMaxDistance);
  for (auto& a : t->arrows) a.UpdateState(s);
  if (GuideEnabled()) t->PlaceGuide(characterPosition, direction);
  else t->HideGuide();
}

bool TrajectoryController::GuideEnabled() { return engine::Preferences::GetInt("aimGuide", 0) != 0; }

void TrajectoryController::SetGuideEnabled(bool on) {
  engine::Preferences::SetInt("aimGuide", on ? 1 : 0);
  engine::Preferences::Save();
}

int TrajectoryController::VisibleGuideDots() const {
  int n = 0;
  for (auto* d : guideDots) n += d->gameObject().activeSelf();
  return n;
}

// Sweeps a circle of the held bubble's size along the aim and shows the dots that fit before the
// first hit. Without a bubble, its collider or a usable direction, the guide is hidden.
void TrajectoryController::PlaceGuide(Vec3 from, Vec3 direction) {
  engine::Vec2 d{direction.x, direction.y};
  float length = d.Length();
  BubbleBehavior* b = currentCharacter_.Get();
  engine::CircleCollider* own = b ? b->ColliderRef() : nullptr;
  if (length < 1e-4f || !own) return HideGuide();
  d = d * (1 / length);
  // The held bubble sits on its own layer, so the cast sees only what it would hit.
  float radius = own->radius() * own->gameObject().transform().worldScale().x;
  uint32_t mask = (1u << PhysicsHelper::LAYER_BUBBLE) | (1u << PhysicsHelper::LAYER_WALL);
  engine::RayHit hit = engine::PhysicsWorld::Get().CircleCast({from.x, from.y}, radius, d, kGuideReach, mask);
  // Zero means that no bounce was found, even though dots are still shown then.
  guideLength_ = hit ? hit.distance : 0;
  float reach = hit ? hit.distance : kGuideReach;
  for (size_t i = 0; i < guideDots.size(); ++i) {
    // Counted from the centre, so the first dot clears the rim. With radius 0.5 and a hit at 2,
    // the dots at 0.85, 1.2, 1.55 and 1.9 show and the one at 2.25 is hidden.
    float at = radius + kGuideSpacing * static_cast<float>(i + 1);
    engine::GameObject& dot = guideDots[i]->gameObject();
    dot.SetActive(at <= reach);
    dot.transform().SetPosition({from.x + d.x * at, from.y + d.y * at, -0.1f});
  }
}

void TrajectoryController::HideGuide() {
  guideLength_ = 0;
  for (auto* d : guideDots) d->gameObject().SetActive(false);
}

// Inverse of the mapping in Drag: with the default distances, 0.25 becomes 1.0, which Drag maps
// back to 0.25.
float TrajectoryController::ShotValue(float fraction) {
  if (!instance_) return fraction;
  return instance_->trajectoryMinDistance + fraction * (instance_->trajectoryMaxDistance - instance_->trajectoryMinDistance);
}

void TrajectoryController::EndDrag() {
  isDragging_ = false;
  if (instance_ && instance_->trajectoryObject) instance_->trajectoryObject->SetActive(false);
  // The dots hang under the host and not under the display, so deactivating the display does not
  // hide them.
  if (instance_) instance_->HideGuide();
  currentCharacter_.Reset();
}

void TrajectoryController::OnBubblePoped(BubbleBehavior* bubble) {
  if (isDragging_ && bubble && currentCharacter_.Get() == bubble) EndDrag();
}

void TrajectoryController::BeginTutorialDrag(engine::GameObject* target, Vec3 direction) {
  TrajectoryController* t = instance_;
  if (!t || isDragging_ || !target) return;
  if (t->trajectoryObject) {
    Vec3 p = target->transform().position();
    Vec3 at = t->trajectoryObject->transform().position();
    t->trajectoryObject->transform().SetPosition({p.x, p.y, at.z});
  }
  t->Turn(direction);
  t->Show();
  for (auto& a : t->arrows) a.UpdateTutorialState(0);
}

void TrajectoryController::TutorialDrag(float state) {
  if (!instance_ || isDragging_) return;
  for (auto& a : instance_->arrows) a.UpdateTutorialState(state);
}

void TrajectoryController::EndTutorialDrag() {
  // During a real drag the display belongs to that drag, so ending the tutorial must not hide it.
  if (!instance_ || isDragging_) return;
  if (instance_->trajectoryObject) instance_->trajectoryObject->SetActive(false);
}

BubbleBehavior* TrajectoryController::CurrentCharacter() { return currentCharacter_.Get(); }

void TrajectoryController::UnloadStatic() {
  instance_ = nullptr;
  enableTrajectory_ = isDragging_ = false;
  currentCharacter_.Reset();
}

// Init is left to the caller; until it runs, the arrows have no recorded colours and the static
// calls do not reach this controller.
TrajectoryController* TrajectoryController::Build(engine::GameObject* host, int arrowCount) {
  auto* display = engine::GameObject::Create("Trajectory", host);
  auto* baseObj = engine::GameObject::Create("Base", display);
  auto* base = baseObj->Add<engine::SpriteRenderer>();
  base->sprite = GameArt::TrajectoryBase();
  base->color = Color::White().WithAlpha(0.8f);
  base->sortingOrder = 40;
  auto* t = host->Add<TrajectoryController>();
  t->trajectoryObject = display;
  t->trajectorySprite = base;
  // Arrows march down the local y axis, away from the finger; each lights over its own band.
  for (int i = 0; i < arrowCount; ++i) {
    auto* o = engine::GameObject::Create("Arrow", display);
    o->transform().SetLocalPosition({0, -0.75f - 0.42f * i, 0});
    auto* r = o->Add<engine::SpriteRenderer>();
    r->sprite = GameArt::Arrow();
    // The max keeps a single arrow from dividing zero by zero.
    float k = static_cast<float>(i) / std::max(1, arrowCount - 1);
    r->color = Color::Lerp(Color::FromRGBA8(255, 236, 120), Color::FromRGBA8(255, 96, 64), k);
    r->sortingOrder = 41;
    ArrowData a;
    a.arrowSprite = r;
    a.startValue = static_cast<float>(i) / arrowCount;
    a.endValue = static_cast<float>(i + 1) / arrowCount;
    // With four arrows, the second covers 0.25 to 0.5 and pulses at 0.45, just before it is fully
    // lit.
    a.vibrationStartValue = a.endValue - 0.05f;
    t->arrows.push_back(a);
  }
  auto* guide = engine::GameObject::Create("Aim Guide", host);
  auto dotSprite = engine::Sprite::Whole(engine::ParticleSystem::SoftDot(), 130, "aim guide dot");
  for (int i = 0; i < 40; ++i) {
    auto* o = engine::GameObject::Create("Dot", guide);
    auto* r = o->Add<engine::SpriteRenderer>();
    r->sprite = dotSprite;
    r->color = Color::White().WithAlpha(0.85f);
    r->sortingOrder = 42;  // over the arrows, which it runs through
    o->SetActive(false);
    t->guideDots.push_back(r);
  }
  return t;
}

}  // namespace game
