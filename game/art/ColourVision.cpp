/*
 * Measures how different two sRGB colours look to a given viewer. Distance runs both colours
 * through Simulate, converts them with ToLab and compares them with Ciede2000. Simulation and the
 * XYZ step both work on linear light, so each undoes the gamma first, and Simulate puts it back so
 * that its result can be shown or passed on as a normal colour.
 */
#include "game/art/ColourVision.h"

#include <cmath>

namespace game {

namespace {

constexpr double kPi = 3.14159265358979323846;

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double ToGamma(double c) {
  // The matrices have negative entries and can leave the range: pure red under tritanopia gives
  // linear 1.26 and -0.08, which become 1 and 0.
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

using Matrix = std::array<std::array<double, 3>, 3>;

// Each row sums to 1 within rounding, so greys pass through practically unchanged.
const Matrix& MatrixFor(Vision v) {
  static const Matrix protan{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
  static const Matrix deutan{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
  static const Matrix tritan{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
  static const Matrix identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  switch (v) {
    case Vision::Protanopia: return protan;
    case Vision::Deuteranopia: return deutan;
    case Vision::Tritanopia: return tritan;
    case Vision::Normal: break;
  }
  return identity;
}

// The two branches meet at 216/24389, where both give 6/29. Zero gives 16/116, which makes the
// lightness of black exactly 0 in ToLab.
double LabF(double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; }

}  // namespace

const char* VisionName(Vision v) {
  switch (v) {
    case Vision::Protanopia: return "protanopia";
    case Vision::Deuteranopia: return "deuteranopia";
    case Vision::Tritanopia: return "tritanopia";
    case Vision::Normal: break;
  }
  return "normal";
}

engine::Color Simulate(engine::Color srgb, Vision v) {
  // Returning early keeps the colour exact, with no clamping or rounding from the gamma round
  // trip.
  if (v == Vision::Normal) return srgb;
  const Matrix& m = MatrixFor(v);
  double in[3] = {ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b)};
  double out[3];
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
  return {static_cast<float>(ToGamma(out[0])), static_cast<float>(ToGamma(out[1])), static_cast<float>(ToGamma(out[2])), srgb.a};
}

Lab ToLab(engine::Color srgb) {
  double r = ToLinear(srgb.r), g = ToLinear(srgb.g), b = ToLinear(srgb.b);
  // sRGB to XYZ, relative to the D65 white.
  double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  double fx = LabF(x), fy = LabF(y), fz = LabF(z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double Ciede2000(Lab p, Lab q) {
  auto deg = [](double r) { return r * 180 / kPi; };
  auto rad = [](double d) { return d * kPi / 180; };
  double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
  double cm = (c1 + c2) / 2, cm7 = std::pow(cm, 7);
  // Stretches the a axis for dull colours: the factor 1 + g is 1.5 at zero chroma and nears 1 for
  // vivid ones.
  double g = 0.5 * (1 - std::sqrt(cm7 / (cm7 + std::pow(25.0, 7))));
  double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
  double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
  auto hue = [&](double b, double a) {
    // A grey has no hue; 0 stands in for it, and the chroma product checks below keep it from
    // counting.
    if (a == 0 && b == 0) return 0.0;
    double h = deg(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  double dl = q.l - p.l, dc = c2p - c1p, dh = 0;
  if (c1p * c2p != 0) {
    dh = h2 - h1;
    // Takes the shorter way round the circle: from 350 to 10 the raw -340 becomes 20.
    if (dh > 180) dh -= 360;
    else if (dh < -180) dh += 360;
  }
  double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
  double lm = (p.l + q.l) / 2, cmp = (c1p + c2p) / 2, hm = h1 + h2;
  if (c1p * c2p != 0) {
    // The mean hue must lie on the shorter arc too: 350 and 10 give 0, not 180, and 10 and 200
    // give 285. If one colour is grey, its hue of 0 leaves the sum as the other's hue.
    if (std::fabs(h1 - h2) <= 180) hm = (h1 + h2) / 2;
    else hm = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  }
  double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) + 0.32 * std::cos(rad(3 * hm + 6)) -
             0.20 * std::cos(rad(4 * hm - 63));
  double dtheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
  double cmp7 = std::pow(cmp, 7);
  double rc = 2 * std::sqrt(cmp7 / (cmp7 + std::pow(25.0, 7)));
  double sl = 1 + 0.015 * (lm - 50) * (lm - 50) / std::sqrt(20 + (lm - 50) * (lm - 50));
  double sc = 1 + 0.045 * cmp, sh = 1 + 0.015 * cmp * t;
  // Couples the chroma and hue differences for vivid blues; dtheta peaks at a mean hue of 275 and
  // fades quickly on both sides.
  double rt = -std::sin(rad(2 * dtheta)) * rc;
  double vl = dl / sl, vc = dc / sc, vh = dH / sh;
  return std::sqrt(vl * vl + vc * vc + vh * vh + rt * vc * vh);
}

double Distance(engine::Color x, engine::Color y, Vision v) {
  return Ciede2000(ToLab(Simulate(x, v)), ToLab(Simulate(y, v)));
}

}  // namespace game
