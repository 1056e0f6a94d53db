#pragma once
// Under a page's card, a solid panel that does not fade with the page: while the page shows at all,
// even in the middle of its fade, nothing of the field shows through the card.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"

namespace ui {

class CardBacking : public engine::Component {
 public:
  // A backing under `parent` for the card made next in it, following the fade of `page`.
  static engine::GameObject* Make(engine::GameObject* parent, engine::GameObject* page);
  engine::Handle<engine::GameObject> page;
  engine::Handle<engine::WidgetGroup> own;

 protected:
  void LateUpdate() override;
};

}  // namespace ui
