#pragma once

namespace game {

// The combo settings.
struct ComboDatabase {};

}  // namespace game
