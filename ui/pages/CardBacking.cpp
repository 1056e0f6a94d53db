/*
 * Makes a card-coloured panel whose opacity is either full or none. After the frame's updates it
 * reads the page's fade group and shows itself while that alpha is above 0.
 */
#include "ui/pages/CardBacking.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WidgetKit.h"
#include "ui/pages/CardColor.h"

namespace ui {

engine::GameObject* CardBacking::Make(engine::GameObject* parent, engine::GameObject* page) {
  auto* o = engine::Panel("Card Backing", parent, kCardColor);
  if (auto* img = o->Get<engine::Image>()) img->hitTarget = false;
  auto* group = o->Add<engine::WidgetGroup>();
  group->ignoresParents = true;  // not the page's fade, nor its taps
  group->takesHits = false;
  group->interactable = false;
  group->alpha = 0;
  auto* b = o->Add<CardBacking>();
  b->page = page;
  b->own = group;
  return o;
}

void CardBacking::LateUpdate() {
  engine::GameObject* p = page.Get();
  engine::WidgetGroup* fade = p ? p->Get<engine::WidgetGroup>() : nullptr;
  // A page alpha of 0.1 already gives 1 here. A page that is gone or has no fade group gives 0, so
  // the backing does not outlive it on screen.
  if (engine::WidgetGroup* g = own.Get()) g->alpha = fade && fade->alpha > 0 ? 1.f : 0.f;
}

}  // namespace ui
