#pragma once
// Builds a chunk from a layout: background, decorations and level buttons wired to its
// `MapChunkBehavior`. The game's looks and the tests' plain chunks both come through here.
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace ui {

struct MapDecoration {
  std::shared_ptr<engine::Sprite> sprite;
  engine::Vec2 position;  // local units, the chunk centred at 0
  float height = 1;       // local units
  bool flip = false;
};

struct MapButtonArt {
  std::shared_ptr<engine::Sprite> circle, halo, star;
};

struct MapChunkLayout {
  std::shared_ptr<engine::Sprite> background;  // plain white when none
  engine::Vec2 size{9, 20};                    // local units
  std::vector<engine::Vec2> levels;            // button centres, in level order
  std::vector<MapDecoration> decorations;
  MapDecoration bottom;                        // under the very first chunk; none without a sprite
  MapDecoration endSign;                       // where the levels run out; its position is the first missing level's
  MapButtonArt buttons;
  float buttonRadius = 0.62f;
};

engine::GameObject* BuildMapChunk(const MapChunkLayout& layout, engine::GameObject* parent);

}  // namespace ui
