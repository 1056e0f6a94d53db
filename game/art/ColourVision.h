#pragma once
// How far apart two colours look, to people with full colour vision and to those without one kind
// of cone: CIEDE2000 over CIELAB (D65), and the dichromat simulations of Machado, Oliveira and
// Fernandes (2009) at full severity, applied in linear RGB.
#include <array>

#include "engine/math/Math.h"

namespace game {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<Vision, 4> kVisions{Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                                Vision::Tritanopia};
const char* VisionName(Vision v);

struct Lab {
  double l, a, b;
};

// `srgb` as that viewer sees it, still in sRGB; alpha kept.
engine::Color Simulate(engine::Color srgb, Vision v);
Lab ToLab(engine::Color srgb);
double Ciede2000(Lab x, Lab y);
// The distance of two sRGB colours as seen with `v`.
double Distance(engine::Color x, engine::Color y, Vision v);

}  // namespace game
