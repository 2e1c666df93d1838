// Colour measures the readability tests judge by: WCAG contrast, the CIEDE2000 difference of
// two sRGB colours, and how a colour looks to a deuteranope (Machado, Oliveira and Fernandes
// 2009, full severity, applied in linear RGB).
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Rgba.h"

namespace readable_test {

// Decodes one sRGB channel in 0..1 to linear light. The cut-over matches the one in ToSrgb, as
// 0.04045 / 12.92 is about 0.0031308, so the two functions undo each other within that range.
inline double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
inline double ToSrgb(double c) {
  // The matrix in Deuteranopia can leave 0..1: full yellow gives a red of 0.367 + 0.861 = 1.228,
  // and pure red gives a slightly negative blue.
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// The weights add up to 1, so black gives 0 and white gives 1. Alpha is ignored: flatten a
// translucent colour with Over first.
inline double Luminance(const vorn::Rgba& c) {
  return 0.2126 * ToLinear(c.r) + 0.7152 * ToLinear(c.g) + 0.0722 * ToLinear(c.b);
}

/// WCAG contrast ratio, 1..21.
inline double Contrast(const vorn::Rgba& a, const vorn::Rgba& b) {
  // Sorting the luminances makes the argument order irrelevant. White against black gives 1.05 /
  // 0.05 = 21, and equal colours give 1.
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// `over` drawn with its alpha on top of the opaque `under`.
inline vorn::Rgba Over(const vorn::Rgba& over, const vorn::Rgba& under) {
  // The mix is made on the encoded channels, not in linear light: white at alpha 0.5 over black
  // gives 0.5.
  const float a = over.a;
  return {over.r * a + under.r * (1 - a), over.g * a + under.g * (1 - a), over.b * a + under.b * (1 - a), 1};
}

inline vorn::Rgba Deuteranopia(const vorn::Rgba& c) {
  const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
  // Each row of the matrix adds up to about 1, so greys come out practically unchanged.
  return {static_cast<float>(ToSrgb(0.367322 * r + 0.860646 * g - 0.227968 * b)),
          static_cast<float>(ToSrgb(0.280085 * r + 0.672501 * g + 0.047413 * b)),
          static_cast<float>(ToSrgb(-0.011820 * r + 0.042940 * g + 0.968881 * b)), 1};
}

struct Lab {
  double L, a, b;
};

inline Lab ToLab(const vorn::Rgba& c) {
  const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
  // Dividing by the white point brings x, y and z of white to about 1, which puts white near L =
  // 100, a = b = 0.
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  // Both branches meet at the threshold, where each gives 24 / 116, about 0.207. Black takes the
  // straight one and ends at L = 0.
  const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

/// CIEDE2000 colour difference (kL = kC = kH = 1).
inline double Ciede2000(const Lab& p, const Lab& q) {
  constexpr double kPi = 3.14159265358979323846;
  const auto rad = [](double deg) { return deg * kPi / 180; };
  const auto deg = [](double r) { return r * 180 / kPi; };
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cMean = (c1 + c2) / 2;
  const double c7 = std::pow(cMean, 7);
  // Stretches the a axis for weak colours: g nears 0.5 at low chroma, is about 0.15 at a mean
  // chroma of 25 and fades towards 0 beyond.
  const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
  const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
  const auto hue = [&](double b, double a) {
    const double h = deg(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  const double dL = q.L - p.L, dC = c2p - c1p;
  double dh = 0;
  // A grey has no hue, so with either chroma at zero the hue difference stays 0.
  if (c1p * c2p != 0) {
    dh = h2 - h1;
    // Takes the short way round the circle: from 350 to 10 degrees the raw -340 becomes 20.
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
  const double lMean = (p.L + q.L) / 2, cpMean = (c1p + c2p) / 2;
  double hMean = h1 + h2;
  if (c1p * c2p != 0) {
    // The mean must lie on the shorter arc. Hues 20 and 300 add up to 320, so the result is (320 +
    // 360) / 2 = 340, not 160.
    if (std::fabs(h1 - h2) <= 180)
      hMean = (h1 + h2) / 2;
    else
      hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(rad(hMean - 30)) + 0.24 * std::cos(rad(2 * hMean)) +
                   0.32 * std::cos(rad(3 * hMean + 6)) - 0.20 * std::cos(rad(4 * hMean - 63));
  const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double cp7 = std::pow(cpMean, 7);
  const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
  const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
  // Couples the chroma and hue terms for strong colours with a mean hue near 275 degrees;
  // elsewhere dTheta or rc brings it close to zero.
  const double rt = -std::sin(rad(2 * dTheta)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

inline double Ciede2000(const vorn::Rgba& first, const vorn::Rgba& second) {
  return Ciede2000(ToLab(first), ToLab(second));
}

}  // namespace readable_test
