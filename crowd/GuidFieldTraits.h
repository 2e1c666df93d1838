/*
 * Reads an identifier from JSON text into 16 bytes and writes it back as text.
 */
#pragma once
// Scene-file form of a 128-bit identifier: its 8-4-4-4-12 hex text.
#include <string>

#include "engine/core/Random.h"
#include "engine/scene/Reflect.h"

namespace vorn {

template <>
struct FieldTraits<Guid> {
  static void Read(Guid& out, const nlohmann::json& j, FieldReadContext&) {
    if (!j.is_string()) detail::Expected("an identifier \"xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx\"", j);
    const std::string text = j.get<std::string>();
    Guid id;
    std::size_t nibble = 0;
    for (char c : text) {
      // Dashes are skipped wherever they stand; only the 32 digits count.
      if (c == '-') continue;
      int v = -1;
      if (c >= '0' && c <= '9')
        v = c - '0';
      else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
      if (v < 0 || nibble >= 32) throw FieldError{"expected 32 hex digits", ""};
      // Even digits fill the high half of a byte, odd ones the low half: "a7" gives 0xa0, then
      // 0xa7.
      id.bytes[nibble / 2] = static_cast<uint8_t>(id.bytes[nibble / 2] | (nibble % 2 == 0 ? v << 4 : v));
      ++nibble;
    }
    if (nibble != 32) throw FieldError{"expected 32 hex digits", ""};
    // Assigned only after the whole text has parsed, so a failed read leaves the target unchanged.
    out = id;
  }
  static nlohmann::json Write(const Guid& id) { return id.ToString(); }
  static void Copy(const Guid& from, Guid& to, const CopyMap&) { to = from; }
};

}  // namespace vorn
