#pragma once
// The colour of every page's and pop-up's panel, and of the game page's bars. Opaque: a panel lies
// above every field object, so no wind band, cage or wall of the field shows through it.
#include "engine/math/Math.h"

namespace ui {

inline const engine::Color kCardColor = engine::Color::FromRGBA8(26, 20, 44, 255);

}  // namespace ui
