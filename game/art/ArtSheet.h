#pragma once
// Every family's stages on one picture: one row per family, one column per stage, square cells,
// each bubble tinted as on the field over the field's dusk. The palette is measured from it.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "game/levels/LevelData.h"

namespace game {

struct ArtSheet {
  static constexpr int kCell = 112, kStages = 5;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // RGBA8888, row by row
  engine::Color At(int x, int y) const;
};

// Needs GameArt::BindDatabase(db) first, for the stage icons.
ArtSheet DrawArtSheet(const LevelDatabase& db);
// The colour of the disc in `row`: the mean of its first-stage cell over the ring between icon
// and rim, on the half that holds neither the highlight nor the stage badge.
engine::Color DiskColour(const ArtSheet& sheet, int row);
// The colour of that disc's edge, the last few pixels inside its outline on the same half: what
// parts it from the field around it.
engine::Color RimColour(const ArtSheet& sheet, int row);
// The field's colour around the bubbles, under every cell.
inline constexpr engine::Color kSheetDusk{0.15f, 0.12f, 0.22f, 1};

}  // namespace game
