#pragma once
#include <string>
#include <vector>

#include "app/GameContent.h"
#include "core/particles/ParticlesController.h"
#include "game/bubbles/BubbleTemplate.h"

namespace app {

// The engine demo: a deforming textured mesh, a tinted sprite, a line of text and a particle burst.
void BuildDemoScene();
// Widgets over it: anchored panels, a button grid, an inline coin, a see-through group, fills.
void BuildDemoPage();
// What the field demos stand on: the services, a camera, the game's backdrop and base walls and
// the particle effects given. Returns the bubble settings (they live as long as the demo), or null
// with a reason.
const game::BubbleSettings* StageFieldDemo(const GameContent& content, std::vector<core::Particle> effects,
                                           std::string* error);
// A walled field of bubbles that plays itself, the aim and a wobble on show. False with a reason.
bool BuildFieldDemo(const GameContent& content, std::string* error);
std::string FieldDemoSummary();
// Each obstacle on a field: ice and crates by strength, a bomb going off, a crate bursting, portals.
bool BuildObstacleDemo(const GameContent& content, std::string* error);
// A slim bar over the field: level, moves and coins.
void BuildFieldHud();

}  // namespace app
