/*
 * Keeps the recipe bar from covering the field by adjusting the camera it sits on. Awake records
 * the scene's own view, and each LateUpdate works out the wanted view afresh from that record, so
 * corrections never pile up. When a needed piece is missing or the map is shown, the recorded view
 * is restored.
 */
#include "ui/game/FieldFit.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "game/art/FieldArt.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"
#include "ui/GameScreens.h"
#include "ui/UIController.h"
#include "ui/map/MapBehavior.h"
#include "ui/pages/GamePages.h"

namespace ui {

void FieldFit::Awake() {
  if (auto* cam = gameObject().Get<engine::Camera>()) orthographicSize_ = cam->orthographicSize;
  position_ = transform().localPosition();
}

void FieldFit::LateUpdate() {
  auto* cam = gameObject().Get<engine::Camera>();
  if (!cam) return;
  float size = orthographicSize_;
  engine::Vec3 position = position_;
  MapBehavior* map = GameScreens::Map();
  game::LevelBehavior* field = game::LevelController::LevelBehavior();
  UIGame* hud = UIController::Instance() && UIController::HasPage<UIGame>() ? UIController::GetPage<UIGame>() : nullptr;
  engine::Canvas* canvas = hud ? hud->gameObject().Get<engine::Canvas>() : nullptr;
  const float H = cam->pixelHeight();
  if (field && hud && hud->recipeBar && canvas && H > 0 && !(map && map->IsShown())) {
    const game::LevelDatabase* db = game::LevelController::Database();
    const game::Level* level = game::LevelController::Level();
    const game::LevelShape* shape = db && level ? db->GetShape(level->levelShapeType) : nullptr;
    static const std::string kNoShape;
    const std::string& name = shape ? shape->templ.name : kNoShape;
    // An empty name is a valid key, and boxShape_ starts empty too, so boxKnown_ is what forces
    // the first lookup.
    if (!boxKnown_ || name != boxShape_) {
      box_ = game::FieldArt::FrameBox(name);
      boxShape_ = name;
      boxKnown_ = true;
    }
    const engine::Rect box = box_;
    const float origin = field->transform().position().y;
    const float top = origin + box.y + box.h, bottom = origin + box.y;
    // Pixels from the bottom of the game area, under the scene's own view.
    const float scale = H / (2 * size), viewBottom = position.y - size;
    const float topPx = (top - viewBottom) * scale, bottomPx = (bottom - viewBottom) * scale;
    const engine::Rect bar = hud->recipeBar->ScreenBounds();
    const float needed = bar.y + bar.h + kGap * canvas->rootCanvas()->scaleFactor();
    // The second test keeps the fitted scale above zero: with the field's top at or below the
    // needed line, no zoom could fit it.
    if (bottomPx < needed && topPx > needed) {
      // Squeezes the frame between its unchanged top pixel and the needed line. With H = 1000,
      // size 5, camera y 0, a frame from -3 to 3 and needed = 320, the top is at 800 px, so fitted
      // = 480 / 6 = 80, size = 6.25 and y = 3 + 6.25 - 10 = -0.75.
      const float fitted = (topPx - needed) / (top - bottom);  // pixels a unit
      size = H / (2 * fitted);
      position.y = top + size - topPx / fitted;
    }
  }
  if (cam->orthographicSize != size) cam->orthographicSize = size;
  if (transform().localPosition() != position) transform().SetLocalPosition(position);
}

}  // namespace ui
