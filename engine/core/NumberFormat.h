#pragma once
#include <cmath>
#include <cstdio>
#include <string>

namespace vorn {

/// Writes `value` into `out` in the general number format of the game's on-screen numbers:
/// up to `digits` significant digits without trailing zeros, fixed notation for exponents
/// from -5 up to below `digits`, otherwise scientific with an upper-case E, a sign and at
/// least two exponent digits (12345678 → "1.234568E+07", 0.00001 → "1E-05"). Not-a-number
/// and infinities read "NaN", "Infinity" and "-Infinity". Reuses `out`'s storage.
inline void FormatGeneral(double value, int digits, std::string& out) {
  if (std::isnan(value)) {
    out.assign("NaN");
    return;
  }
  if (std::isinf(value)) {
    out.assign(value > 0 ? "Infinity" : "-Infinity");
    return;
  }
  // printf's %G switches notation at the same exponents and writes the exponent the same way.
  char buffer[48];
  const int n = std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
  out.assign(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace vorn
