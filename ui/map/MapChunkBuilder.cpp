/*
 * Turns a chunk layout into a tree of scene objects: a root with the chunk component, a stretched
 * background, optional decorations and one object per level button. All of it is placed in local
 * units around the root's centre, and the pointers that the chunk and level components use later
 * are filled in here. Level numbers and button states are not set at this point; they come when
 * the chunk's Init runs.
 */
#include "ui/map/MapChunkBuilder.h"

#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "ui/map/MapChunkBehavior.h"

namespace ui {

namespace {
// Back to front: ground and path, decorations, then the buttons on top.
constexpr int kBackgroundOrder = -100, kDecorationOrder = -96, kHaloOrder = -92, kCircleOrder = -91, kMarkOrder = -90,
              kNumberOrder = -89;

// Makes a sprite object scaled evenly to the wanted height, so its width follows the picture's own
// proportions. A missing sprite becomes a plain white one.
engine::SpriteRenderer* SpriteChild(engine::GameObject* parent, const char* name, const std::shared_ptr<engine::Sprite>& sprite,
                                    engine::Vec2 at, float height, int order) {
  auto* o = engine::GameObject::Create(name, parent);
  o->transform().SetLocalPosition({at.x, at.y, 0});
  auto* r = o->Add<engine::SpriteRenderer>();
  r->sprite = sprite ? sprite : engine::Sprite::Whole(engine::Texture::White(), 1);
  r->sortingOrder = order;
  float h = r->sprite->SizeInUnits().y;
  // A sprite 4 units high asked to be 2 high gets 0.5; one without height keeps scale 1 to avoid
  // dividing by zero.
  float k = h > 0 ? height / h : 1;
  o->transform().SetLocalScale({k, k, 1});
  return r;
}
}  // namespace

engine::GameObject* BuildMapChunk(const MapChunkLayout& layout, engine::GameObject* parent) {
  auto* root = engine::GameObject::Create("Map Chunk", parent);
  auto* chunk = root->Add<MapChunkBehavior>();
  auto* bg = engine::GameObject::Create("Background", root);
  chunk->background = bg->Add<engine::SpriteRenderer>();
  chunk->background->sortingOrder = kBackgroundOrder;
  chunk->background->sprite = layout.background ? layout.background : engine::Sprite::Whole(engine::Texture::White(), 1);
  engine::Vec2 native = chunk->background->sprite->SizeInUnits();
  // The two axes are scaled separately, so the picture fills the layout's size exactly. A 4.5 by 5
  // sprite in a 9 by 20 layout gets 2 and 4; the chunk multiplies this scale back in when it
  // measures itself.
  bg->transform().SetLocalScale({layout.size.x / native.x, layout.size.y / native.y, 1});
  for (const MapDecoration& d : layout.decorations) {
    auto* r = SpriteChild(root, "Decoration", d.sprite, d.position, d.height, kDecorationOrder);
    r->flipX = d.flip;
  }
  if (layout.bottom.sprite) {
    chunk->bottom = &SpriteChild(root, "Bottom", layout.bottom.sprite, layout.bottom.position, layout.bottom.height,
                                 kDecorationOrder + 1)->gameObject();
  }
  if (layout.endSign.sprite) {
    chunk->endMark = &SpriteChild(root, "End Sign", layout.endSign.sprite, {}, layout.endSign.height, kMarkOrder)->gameObject();
    // Hidden until Init finds a level that does not exist and moves the sign there.
    chunk->endMark->SetActive(false);
  }
  // The button's parts are sized from its diameter: a radius of 0.62 gives 1.24, so the number is
  // 0.62 high and the halo about 2.11.
  const float d = layout.buttonRadius * 2;
  for (size_t i = 0; i < layout.levels.size(); ++i) {
    auto* o = engine::GameObject::Create("Level " + std::to_string(i), root);
    o->transform().SetLocalPosition({layout.levels[i].x, layout.levels[i].y, 0});
    auto* level = o->Add<MapLevelBehavior>();
    // The tap area reaches a tenth beyond the drawn circle.
    level->tapRadius = layout.buttonRadius * 1.1f;
    level->reachedCircle = engine::Color::FromRGBA8(255, 150, 60);
    level->reachedText = engine::Color::White();
    level->openedCircle = engine::Color::FromRGBA8(250, 210, 90);
    level->openedText = engine::Color::FromRGBA8(90, 50, 20);
    level->closedCircle = engine::Color::FromRGBA8(120, 116, 140);
    level->closedText = engine::Color::FromRGBA8(200, 196, 215);
    level->currentMark = &SpriteChild(o, "Halo", layout.buttons.halo, {0, 0}, d * 1.7f, kHaloOrder)->gameObject();
    level->currentMark->Get<engine::SpriteRenderer>()->color = engine::Color::FromRGBA8(255, 220, 120, 220);
    level->innerCircle = SpriteChild(o, "Circle", layout.buttons.circle, {0, 0}, d, kCircleOrder);
    if (layout.buttons.star)
      level->openedMark = &SpriteChild(o, "Star", layout.buttons.star, {0, d * 0.52f}, d * 0.5f, kMarkOrder)->gameObject();
    auto* number = engine::GameObject::Create("Number", o);
    level->levelNumber = number->Add<engine::TextRenderer>();
    level->levelNumber->lineHeight = d * 0.5f;
    level->levelNumber->sortingOrder = kNumberOrder;
    auto* stars = engine::GameObject::Create("Stars", o);
    stars->transform().SetLocalPosition({0, -d * 0.72f, 0});
    level->bestStars = stars->Add<engine::TextRenderer>();
    level->bestStars->lineHeight = d * 0.32f;
    level->bestStars->sortingOrder = kNumberOrder;
    level->bestStars->color = engine::Color::FromRGBA8(255, 206, 64);
    // An empty object at the level's centre: it draws nothing, but its transform is what Hits
    // measures from and its active flag follows the level's state.
    level->button = engine::GameObject::Create("Button", o);
    // The position in this list decides the level's index, as Init adds it to the chunk's start
    // level.
    chunk->levels.push_back(level);
  }
  return root;
}

}  // namespace ui
