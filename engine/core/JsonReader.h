#pragma once
// Reading outside JSON data (scene files, prefabs, the project file, input scripts): one way to
// read the file, parse it, take numbers out of it and word what is wrong.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace vorn {

/// A key as a JSON pointer token: "~" becomes "~0" and "/" becomes "~1".
std::string EscapePointerToken(std::string_view token);

/// "FILE: /json/pointer: what is wrong"; an empty pointer is the document itself, "/".
std::string FormatError(std::string_view file, std::string_view pointer, std::string_view what);

/// The whole of a regular file. The failure message is the reason alone, as the system gives it
/// ("No such file or directory", "Is a directory").
Result<std::string> ReadTextFile(const std::string& path);

/// Parses a JSON document. Every fault, numbers beyond the range of a double among them, fails
/// with "FILE: /json/pointer: what is wrong", the pointer naming the value being read.
Result<nlohmann::json> ParseJson(std::string_view text, std::string_view file);

/// A JSON number as a finite float; fails with "expected a number, found TYPE" or "number out
/// of range" (NaN, infinite or beyond float range).
Result<float> JsonToFloat(const nlohmann::json& j);
/// A JSON number as a finite double.
Result<double> JsonToDouble(const nlohmann::json& j);

/// A JSON integer within [min, max]; fails with "expected an integer, found TYPE" or "integer out
/// of range" (JSON integers above the int64 range arrive unsigned and are checked as such).
template <class I>
Result<I> JsonToInteger(const nlohmann::json& j, I min = std::numeric_limits<I>::min(),
                        I max = std::numeric_limits<I>::max()) {
  static_assert(std::is_integral_v<I> && !std::is_same_v<I, bool>);
  if (!j.is_number_integer()) return Result<I>::Failure(std::string("expected an integer, found ") + j.type_name());
  const auto inRange = [&](auto v) { return std::cmp_greater_equal(v, min) && std::cmp_less_equal(v, max); };
  if (j.is_number_unsigned()) {
    const std::uint64_t v = j.get<std::uint64_t>();
    if (!inRange(v)) return Result<I>::Failure("integer out of range");
    return static_cast<I>(v);
  }
  const std::int64_t v = j.get<std::int64_t>();
  if (!inRange(v)) return Result<I>::Failure("integer out of range");
  return static_cast<I>(v);
}

}  // namespace vorn
