#pragma once

namespace app {

// The engine demo: a deforming textured mesh, a tinted sprite, a line of text and a particle burst.
void BuildDemoScene();

}  // namespace app
