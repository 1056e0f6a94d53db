/*
 * Builds and drives the tutorial's hand pointer and text line over the field. Build assembles the
 * object tree but leaves the statics alone; Init then makes one controller current and finds its
 * surface. The static calls work through those two handles and skip whatever part is gone. The
 * surface's active flag switches the whole layer, while pointer and line keep flags of their own
 * beneath it.
 */
#include "ui/tutorial/TutorialCanvasController.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "game/art/TutorialArt.h"
#include "ui/PlayerNotes.h"
#include "ui/tutorial/PointerBehavior.h"

namespace ui {

// Hashed once, on the first call; the string must match the state name that Build gives the
// animator.
int TutorialCanvasController::POINTER_DEFAULT() {
  static const int id = engine::Animator::StringToHash("Default");
  return id;
}

int TutorialCanvasController::POINTER_TOPDOWN() {
  static const int id = engine::Animator::StringToHash("Top Down");
  return id;
}

// Both handles are dropped before the null check, so passing null leaves nothing of the previous
// layer. Only direct children are searched, by the name Build gives the surface.
void TutorialCanvasController::Init(TutorialCanvasController* instance) {
  instance_ = instance;
  tutorialCanvas_.Reset();
  if (!instance) return;
  for (auto& child : instance->gameObject().children())
    if (child->name() == "Surface") tutorialCanvas_ = child.get();
  if (engine::GameObject* s = tutorialCanvas_.Get()) s->SetActive(false);
}

void TutorialCanvasController::ActivatePointer(engine::Vec3 position, int animationState) {
  TutorialCanvasController* c = instance_.Get();
  engine::Animator* anim = c ? c->pointerAnimator : nullptr;
  if (!anim) return;
  engine::GameObject& pointer = anim->gameObject();
  pointer.SetActive(true);
  engine::Vec3 at = pointer.transform().position();
  // Only x and y follow the target; the pointer keeps its own z, which Build sets in front of the
  // field.
  pointer.transform().SetPosition({position.x, position.y, at.z});
  pointer.SetAsLastSibling();
  if (engine::GameObject* s = tutorialCanvas_.Get()) s->SetActive(true);
  anim->Play(animationState, 0);
}

void TutorialCanvasController::ResetPointer() {
  TutorialCanvasController* c = instance_.Get();
  if (c && c->pointerAnimator) c->pointerAnimator->gameObject().SetActive(false);
  if (engine::GameObject* s = tutorialCanvas_.Get()) s->SetActive(false);
}

// Sets only the line's own flag, so the text appears once ActivatePointer has switched the surface
// on. ResetPointer leaves that flag set, and the next ActivatePointer shows the line again.
void TutorialCanvasController::ShowLine(float fieldTop) {
  engine::TextRenderer* line = Line();
  if (!line) return;
  engine::Vec3 at = line->transform().position();
  line->transform().SetPosition({0, fieldTop + kLineAboveField, at.z});
  line->gameObject().SetActive(true);
}

engine::TextRenderer* TutorialCanvasController::Line() {
  TutorialCanvasController* c = instance_.Get();
  return c ? c->line_ : nullptr;
}

bool TutorialCanvasController::IsLayerOn() {
  engine::GameObject* s = tutorialCanvas_.Get();
  return s && s->activeSelf();
}

void TutorialCanvasController::UnloadStatic() {
  instance_.Reset();
  tutorialCanvas_.Reset();
}

TutorialCanvasController* TutorialCanvasController::Build(engine::GameObject* parent) {
  auto* layer = engine::GameObject::Create("Tutorial Layer", parent);
  auto* controller = layer->Add<TutorialCanvasController>();
  auto* surface = engine::GameObject::Create("Surface", layer);
  auto* pointer = engine::GameObject::Create("Pointer", surface);
  pointer->transform().SetLocalPosition({0, 0, -2});  // in front of the field
  pointer->SetActive(false);

  // The hand stands below and right of the bubble, leaning in, its fingertip on the centre.
  // The motion moves and squeezes about the fingertip; the picture hangs off it.
  auto* motion = engine::GameObject::Create("Motion", pointer);
  auto* hand = engine::GameObject::Create("Hand", motion);
  const float scale = 1.5f, lean = -18;
  // Scale and lean shift the fingertip away from the hand's origin, so the hand is placed at the
  // negated result to bring the tip back onto the motion's origin. With an offset of, say, (-0.2,
  // 0.4), scaling gives (-0.3, 0.6), turning by -18 degrees gives about (-0.10, 0.66), and the
  // hand goes to (0.10, -0.66).
  engine::Vec2 tip = game::TutorialArt::FingertipOffset() * scale;
  float a = lean * 3.14159265f / 180;
  engine::Vec2 rotated{tip.x * std::cos(a) - tip.y * std::sin(a), tip.x * std::sin(a) + tip.y * std::cos(a)};
  hand->transform().SetLocalPosition({-rotated.x, -rotated.y, 0});
  hand->transform().SetLocalRotation(engine::Quat::Euler({0, 0, lean}));
  hand->transform().SetLocalScale({scale, scale, 1});
  auto* sprite = hand->Add<engine::SpriteRenderer>();
  sprite->sprite = game::TutorialArt::HandPointer();
  sprite->sortingOrder = 90;

  auto* lineObject = engine::GameObject::Create("Line", surface);
  lineObject->transform().SetLocalPosition({0, 0, -2});
  auto* line = lineObject->Add<engine::TextRenderer>();
  line->text = engine::Tr(texts::kPullBackAndFlick);
  line->lineHeight = 0.34f;
  line->color = engine::Color::FromRGBA8(255, 230, 150);
  line->sortingOrder = 90;
  lineObject->SetActive(false);
  controller->line_ = line;

  auto* anim = pointer->Add<engine::Animator>();
  engine::AnimatorController ac;
  // The pull shows from 0.55 s to 1.75 s, 1.2 s of the 2.6 s cycle. "Top Down" has the same length
  // but no events, so it never calls the trajectory methods.
  ac.states.push_back({"Default", PointerBehavior::kCycle, true,
                       {{PointerBehavior::kPull, "ActivateTrajectory"}, {PointerBehavior::kRelease, "DisableTrajectory"}}});
  ac.states.push_back({"Top Down", PointerBehavior::kCycle, true, {}});
  anim->SetController(std::move(ac));
  auto* behavior = pointer->Add<PointerBehavior>();
  behavior->hand = motion;
  // The callback holds a handle rather than the raw pointer, so an event arriving after the
  // behavior is gone is ignored. The names compared must equal those in the state's event list.
  engine::Handle<PointerBehavior> bh(behavior);
  anim->onEvent = [bh](const std::string& name) {
    PointerBehavior* b = bh.Get();
    if (!b) return;
    if (name == "ActivateTrajectory") b->ActivateTrajectory();
    else if (name == "DisableTrajectory") b->DisableTrajectory();
  };
  controller->pointerAnimator = anim;
  return controller;
}

}  // namespace ui
