#pragma once
// Vector drawing into engine textures, so every picture of the game is made from code.
#include <cairo.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Draws with cairo into a w x h canvas (origin top left) and returns it as a texture.
std::shared_ptr<engine::Texture> Paint(int w, int h, const std::string& name, const std::function<void(cairo_t*)>& draw);

void SetColor(cairo_t* cr, engine::Color c);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A glossy highlight: white at `alpha` in the ellipse of radii rx, ry about (x, y) turned by
// `angle`, fading to nothing at its edge when `fading`.
void Gloss(cairo_t* cr, double x, double y, double angle, double rx, double ry, double alpha, bool fading);

}  // namespace engine
