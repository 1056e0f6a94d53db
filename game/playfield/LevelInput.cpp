// The player's touches, read once per frame, and the stall check.
#include "game/playfield/LevelBehavior.h"

#include "core/audio/AudioController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "core/tween/Tween.h"
#include "engine/ui/WidgetInput.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/controls/ControlsData.h"
#include "game/controls/InputController.h"
#include "game/controls/TrajectoryController.h"
#include "game/flow/LevelController.h"
#include "game/obstacles/BubbleSpecialEffect.h"
#include "game/flow/GameController.h"
#include "game/flow/Screens.h"

namespace game {

using core::TweenExtensions::KillActive;
using engine::Vec2;
using engine::Vec3;

namespace {
// A flick into a neighbour the bubble already touches makes no new contact, so no contact report
// would tell the neighbour's ice or crate of the blow: it is given here, as from a bubble flying in.
void StrikeTouchedNeighbours(BubbleBehavior* b, Vec2 direction) {
  engine::CircleCollider* own = b->ColliderRef();
  if (!own || direction.SqrLength() < 1e-10f) return;
  Vec3 at = b->transform().position();
  float reach = own->radius() * own->gameObject().transform().worldScale().x + 0.01f;
  uint32_t bubbles = (1u << PhysicsHelper::LAYER_BUBBLE) | (1u << PhysicsHelper::LAYER_BUBBLE_ACTIVE);
  for (engine::Collider* c : engine::PhysicsWorld::Get().OverlapCircleAll({at.x, at.y}, reach, bubbles)) {
    if (c == own || !c->gameObject().HasTag(PhysicsHelper::TAG_BUBBLE)) continue;
    engine::Body* body = c->attachedBody();
    BubbleBehavior* other = body ? body->gameObject().Get<BubbleBehavior>() : c->gameObject().Get<BubbleBehavior>();
    BubbleSpecialEffect* effect = other && other != b ? other->SpecialEffect() : nullptr;
    Vec3 to = other ? other->transform().position() - at : Vec3{};
    if (effect && Vec2::Dot({to.x, to.y}, direction) > 0) effect->OnBubbleCollided(b);
  }
}
}  // namespace

// Input, once per frame

engine::Vec3 LevelBehavior::PointerWorld(float depth) const {
  engine::Camera* cam = engine::Camera::main();
  Vec2 m = InputController::MousePosition();
  if (!cam) return {m.x, m.y, 0};
  return cam->ScreenToWorld({m.x, m.y, depth});
}

void LevelBehavior::Update() {
  // Also while an end waits on the merges: one whose partner has gone must not hold it for ever.
  for (const auto& h : bubbles_)
    if (BubbleBehavior* b = h.Get(); b && b->IsMerging() && !b->ClaimHolds()) b->ReleaseClaim();
  Screens* screens = GameController::Screens();
  if (!LevelController::IsGameplayActive() || (screens && screens->PopupOpened())) return;
  HandleInput();
  if (engine::Time::frameCount() % 60 != 0) return;
  RestoreMissingMaterial();  // whether or not pairs of other families are left
  // Spawns that found no room wait in the queue; the field takes them as room opens up.
  if (!core::TweenExtensions::ExistsAndActive(spawnSequence_))
    for (BubbleBehavior* b : RefillAfterDelivery()) CheckRequirements(b);
  if (!PairAvailable()) StallCheck();
}

void LevelBehavior::HandleInput() {
  const engine::InputAction& click = InputController::ClickAction();
  engine::Camera* cam = engine::Camera::main();
  if (click.WasPressedThisFrame()) {
    if (engine::WidgetInput::PressTakenByUI()) return;  // a page took this touch
    Vec3 p = PointerWorld(cam ? -cam->transform().position().z : 10.f);
    // A bubble released without a launch stays on "BubbleActive"; it must still be pickable.
    uint32_t bubbleLayers = (1u << PhysicsHelper::LAYER_BUBBLE) | (1u << PhysicsHelper::LAYER_BUBBLE_ACTIVE);
    engine::Collider* hit = engine::PhysicsWorld::Get().OverlapPoint({p.x, p.y}, bubbleLayers);
    if (!hit) return;
    engine::GameObject& o = hit->gameObject();
    BubbleBehavior* b = o.HasTag(PhysicsHelper::TAG_BUBBLE) ? o.Get<BubbleBehavior>() : nullptr;
    if (!b || !b->IsActive() || b->IsMerging()) return;
    selectedBubble_ = b;
    OnBubbleSelected.Invoke(b);
    OnTapHappened.Invoke();
    if (!selectedBubble_) return;
    screenPoint_ = cam ? cam->WorldToScreen(b->transform().position()) : b->transform().position();
    TrajectoryController::BeginDrag(b);
    if (b->ColliderRef()) b->ColliderRef()->gameObject().SetLayer(PhysicsHelper::LAYER_BUBBLE_ACTIVE);
    if (highlightedPair_) {
      highlightedPair_->StopDelay();
      highlightedPair_->Disable();
      highlightedPair_->ActivateWithDelay(HighlightedPair::HIGHLIGHT_DELAY);
    }
    return;
  }
  BubbleBehavior* held = selectedBubble_.Get();
  BubbleSpecialEffect* heldEffect = held ? held->SpecialEffect() : nullptr;
  if (held && (held->IsMerging() || !held->gameObject().activeInHierarchy() || (heldEffect && !heldEffect->IsDragAllowed()))) {
    // Claimed by a merge, or frozen, while held: the release launches nothing.
    selectedBubble_.Reset();
    TrajectoryController::EndDrag();
    held = nullptr;
  }
  if (click.WasReleasedThisFrame() && held) {
    Vec3 bp = held->transform().position();
    Vec3 p = PointerWorld(screenPoint_.z);
    p.z = bp.z;
    if ((Vec2{p.x, p.y} - Vec2{bp.x, bp.y}).Length() > 0.25f) {
      ActivateMinDrag();
      held->Launch(p);
      StrikeTouchedNeighbours(held, Vec2{bp.x - p.x, bp.y - p.y});
      OnBubbleLaunched.Invoke(held);
      if (held->ColliderRef()) held->ColliderRef()->gameObject().SetLayer(PhysicsHelper::LAYER_BUBBLE);
      core::AudioController::PlayNamed(&core::AudioClips::launchBubbleSound);
    }
    TrajectoryController::EndDrag();
    selectedBubble_.Reset();
    return;
  }
  if (click.IsPressed() && held) {
    Vec3 w = PointerWorld(screenPoint_.z);
    Vec3 bp = held->transform().position();
    Vec2 d{bp.x - w.x, bp.y - w.y};
    // The arrows read the force the release would launch with, weakest to strongest.
    TrajectoryController::Drag(bp, {d.x, d.y, 0}, TrajectoryController::ShotValue(LaunchFraction(d.Length())));
    held->SetTargetSquish(w);
  }
}

void LevelBehavior::StallCheck() {
  if (GeneralLevelTarget* t = LevelController::GeneralLevelTargets();
      t && t->TotalDoneRequirements() >= t->TotalRequirementsAmount()) {
    LevelController::UpdateRequirements();  // nothing (left) to deliver: won
    return;
  }
  BubbleBehavior* b = SpawnRandomBubble(true, false);
  if (!b) b = SpawnRandomBubble(false, false);
  CheckRequirements(b);
  if (!IsActiveBubbleExists()) LevelController::LevelFail();
}

}  // namespace game
