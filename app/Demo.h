#pragma once

namespace app {

// The engine demo: a deforming textured mesh, a tinted sprite, a line of text and a particle burst.
void BuildDemoScene();
// Widgets over it: anchored panels, a button grid, an inline coin, a see-through group, fills.
void BuildDemoPage();

}  // namespace app
