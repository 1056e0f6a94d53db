/*
 * Shows one recipe line as a slot: an icon, a count, and a check mark or a cross. SlotTemplate
 * builds the object tree and wires the child pointers, and Init then fills the slot from a
 * requirement and can run again when the line changes. SetVisuallyCompleted and SetVisuallyFailed
 * swap the marks later without touching the stored state. The two mark sprites and the slot
 * background are painted once and shared by the slots, until StaticState resets them.
 */
#include "game/playfield/RequirementBehavior.h"

#include "engine/render/Painter.h"
#include "engine/scene/StaticState.h"
#include "game/flow/LevelController.h"

namespace game {

using engine::Color;
using engine::Paint;
using engine::RoundedRect;
using engine::SetColor;

void RequirementBehavior::Init(const game::Requirement& requirement, int id) {
  // Read before requirement_ is overwritten, because the completed case below needs the stage of
  // the earlier Init.
  int previousStage = requirement_.stageId;
  requirement_ = requirement;
  id_ = id;
  isSetCompleted_ = false;
  // Neither branch below touches the cross, so a slot that showed a failure must lose it here.
  if (crossObject) crossObject->SetActive(false);
  juicyBounce.Init(&gameObject());
  // Stage -1 marks a line that is already complete. It is no real stage to look up, so the old
  // stage is put back with an amount of 0.
  if (requirement.stageId == -1) {
    isSetCompleted_ = true;
    requirement_ = game::Requirement(requirement.branch, previousStage, 0);  // keep the icon it showed
  }
  BubbleData data;
  // When no bubble data can be made, the icon keeps its current sprite.
  if (LevelController::CreateBubbleData(requirement_, data) && iconImage) iconImage->sprite = data.icon;
  if (isSetCompleted_) {
    if (checkmarkObject) checkmarkObject->SetActive(true);
    if (totalAmountText) totalAmountText->gameObject().SetActive(false);
  } else {
    if (checkmarkObject) checkmarkObject->SetActive(false);
    if (totalAmountText) {
      totalAmountText->gameObject().SetActive(true);
      const GeneralLevelTarget* t = LevelController::GeneralLevelTargets();
      // The live count for this id wins over the requirement's own amount, which serves only while
      // there are no level targets. With 2 left of 5 the text is "x2".
      totalAmountText->text = "x" + std::to_string(t ? t->GetRequirementsLeftAmount(id) : requirement.amount);
    }
  }
  isDone_ = false;
}

// Changes only what is seen: IsDone() and IsSetCompleted() keep their values, so a caller that
// needs the state changed must also call SetDone.
void RequirementBehavior::SetVisuallyCompleted() {
  if (checkmarkObject) checkmarkObject->SetActive(true);
  if (crossObject) crossObject->SetActive(false);
  if (totalAmountText) totalAmountText->gameObject().SetActive(false);
}

void RequirementBehavior::SetVisuallyFailed() {
  if (crossObject) crossObject->SetActive(true);
  if (checkmarkObject) checkmarkObject->SetActive(false);
  if (totalAmountText) totalAmountText->gameObject().SetActive(false);
}

namespace {
std::shared_ptr<engine::Sprite> Mark(bool check) {
  static std::shared_ptr<engine::Sprite> sprites[2];
  // A function static, so the reset is registered once, on the first call. After a reset the empty
  // pointer makes the next call paint again.
  static const bool reset [[maybe_unused]] = engine::StaticState::Register([] { sprites[0].reset(), sprites[1].reset(); });
  auto& s = sprites[check ? 1 : 0];
  if (s) return s;
  auto tex = Paint(64, 64, check ? "check" : "cross", [check](cairo_t* cr) {
    cairo_arc(cr, 32, 32, 28, 0, 6.2832);
    cairo_set_source_rgba(cr, check ? 0.2 : 0.85, check ? 0.75 : 0.2, check ? 0.3 : 0.25, 1);
    // Keeps the circle's path for the white outline; a plain cairo_fill would clear it and leave
    // the stroke nothing to draw. The outline reaches 28 + 4 / 2 = 30 pixels from the centre,
    // inside the 32 available.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (check) {
      cairo_move_to(cr, 18, 33);
      cairo_line_to(cr, 28, 43);
      cairo_line_to(cr, 46, 22);
    } else {
      cairo_move_to(cr, 21, 21);
      cairo_line_to(cr, 43, 43);
      cairo_move_to(cr, 43, 21);
      cairo_line_to(cr, 21, 43);
    }
    cairo_stroke(cr);
  });
  s = engine::Sprite::Whole(tex);
  return s;
}

std::shared_ptr<engine::Sprite> SlotBack() {
  static std::shared_ptr<engine::Sprite> s;
  static const bool reset [[maybe_unused]] = engine::StaticState::Register([] { s.reset(); });
  if (s) return s;
  auto tex = Paint(96, 96, "slot", [](cairo_t* cr) {
    RoundedRect(cr, 3, 3, 90, 90, 24);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
  });
  s = engine::Sprite::Whole(tex);
  // The corner curve ends 3 + 24 = 27 pixels in, so borders of 26 hold nearly all of it, and
  // slicing stretches the middle 96 - 2 * 26 = 44 pixels. Change the radius and the border
  // together.
  for (float& b : s->border) b = 26;
  return s;
}
}  // namespace

ObjectTemplateRef RequirementBehavior::SlotTemplate(Color familyColor) {
  // The colour is captured by value because the builder can run after SlotTemplate has returned.
  return {"RequirementSlot", [familyColor](engine::GameObject* parent) {
            auto* root = engine::GameObject::Create("Requirement", parent);
            auto* rt = engine::UIRect::Of(root);
            rt->sizeOffset = {150, 150};
            auto* back = root->Add<engine::Image>();
            back->sprite = SlotBack();
            back->type = engine::Image::Type::Sliced;
            // Darkens the family colour but keeps it off black: a channel of 1 becomes 0.65 and a
            // channel of 0 becomes 0.1.
            back->color = Color{familyColor.r * 0.55f + 0.1f, familyColor.g * 0.55f + 0.1f, familyColor.b * 0.55f + 0.1f, 0.92f};
            auto* iconObj = engine::GameObject::Create("Icon", root);
            engine::UIRect::Of(iconObj)->Stretch(8, 14, 8, 2);
            auto* icon = iconObj->Add<engine::Image>();
            icon->preserveAspect = true;
            auto* countObj = engine::GameObject::Create("Count", root);
            auto* cr = engine::UIRect::Of(countObj);
            cr->anchorMin = cr->anchorMax = {1, 0};
            cr->pivot = {1, 0};
            cr->sizeOffset = {90, 50};
            cr->anchoredPosition = {4, -8};
            auto* count = countObj->Add<engine::Text>();
            count->fontSize = 40;
            count->alignment = engine::TextAlign::Right;
            // Capturing by reference is fine here, as the lambda is called only while the slot is
            // being built. Both marks start hidden, and Init or the SetVisually methods show them.
            auto mark = [&](bool check) {
              auto* o = engine::GameObject::Create(check ? "Check" : "Cross", root);
              auto* r = engine::UIRect::Of(o);
              r->anchorMin = r->anchorMax = {1, 0};
              r->pivot = {0.7f, 0.3f};
              r->sizeOffset = {64, 64};
              o->Add<engine::Image>()->sprite = Mark(check);
              o->SetActive(false);
              return o;
            };
            auto* slot = root->Add<RequirementBehavior>();
            slot->iconImage = icon;
            slot->totalAmountText = count;
            slot->checkmarkObject = mark(true);
            slot->crossObject = mark(false);
            slot->juicyBounce.bounceDuration = 0.3f;
            // Squash and stretch: X peaks at 1.18 while Y dips to 0.86, then they swap to 0.94 and
            // 1.06. Both curves end at 1, so the slot returns to its own size.
            slot->juicyBounce.bounceScaleX = core::Curve{{{0, 1, 0, 0}, {0.3f, 1.18f, 0, 0}, {0.65f, 0.94f, 0, 0}, {1, 1, 0, 0}}};
            slot->juicyBounce.bounceScaleY = core::Curve{{{0, 1, 0, 0}, {0.3f, 0.86f, 0, 0}, {0.65f, 1.06f, 0, 0}, {1, 1, 0, 0}}};
            slot->juicyBounce.bounceScaleZ = core::Curve::Constant(1);
            return root;
          }};
}

}  // namespace game
