/*
 * Turns cairo drawings into engine textures and offers shapes for use inside them. Paint makes a
 * canvas, hands its context to the caller's draw function, converts the pixels and frees the
 * canvas. The helpers act on that context, so they belong inside the callback, where the context
 * is alive.
 */
#include "engine/render/Painter.h"

#include <vector>

namespace engine {

std::shared_ptr<engine::Texture> Paint(int w, int h, const std::string& name, const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
  draw(cr);
  cairo_destroy(cr);
  // Pending drawing must reach memory before the pixels are read directly. The data belongs to the
  // surface, which is therefore destroyed only after the loop.
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by the stride in bytes, which may be larger than w * 4.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t v = row[x];  // premultiplied ARGB in native order
      float a = ((v >> 24) & 255) / 255.f;
      float r = ((v >> 16) & 255) / 255.f, g = ((v >> 8) & 255) / 255.f, b = (v & 255) / 255.f;
      // Undoes the premultiplication: red 64 at alpha 128 becomes 0.5. Fully transparent pixels
      // are skipped to avoid dividing by zero.
      if (a > 0) r /= a, g /= a, b /= a;
      px[static_cast<size_t>(y) * w + x] = engine::Texture::Pack({r, g, b, a});
    }
  }
  cairo_surface_destroy(s);
  return engine::Texture::FromPixels(w, h, std::move(px), name);
}

void SetColor(cairo_t* cr, engine::Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  const double pi = 3.14159265358979;
  // Starts a fresh sub-path so no line is drawn from the previous point to the first arc; cairo
  // joins the four corner arcs with the straight sides.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

void Gloss(cairo_t* cr, double x, double y, double angle, double rx, double ry, double alpha, bool fading) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  // The scale turns the unit circle below into the ellipse, and the gradient set under it
  // stretches the same way.
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = fading ? cairo_pattern_create_radial(0, 0, 0, 0, 0, 1) : cairo_pattern_create_rgba(1, 1, 1, alpha);
  if (fading) {
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  }
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

}  // namespace engine
