// libFuzzer target for the save file decoder. Any input must be decoded
// without reading outside it; a rejected input must come with an error that
// points inside it, and an accepted one must survive being written and read
// again unchanged.
#include "level/SaveFileFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "save_file_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace VornRunner;

  const vorn::Result<SavedPlayer> first = DecodeSaveFile(std::span<const uint8_t>(data, size));
  if (!first) {
    if (first.error.rfind("offset ", 0) != 0) Fail("error without an offset", first.error);
    if (std::stoull(first.error.substr(7)) > size) Fail("error offset past the end", first.error);
    return 0;
  }
  if (!first.error.empty()) Fail("accepted input with an error", first.error);

  const std::vector<uint8_t> encoded = EncodeSaveFile(*first);
  const vorn::Result<SavedPlayer> second = DecodeSaveFile(encoded);
  if (!second) Fail("re-encoded file rejected", second.error);
  if (!(*second == *first)) Fail("round trip changed the player", "");
  if (EncodeSaveFile(*second) != encoded) Fail("encoding is not stable", "");
  return 0;
}
