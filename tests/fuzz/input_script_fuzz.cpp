// libFuzzer target for the input-script reader. Any bytes must be read or refused with
// "FILE: /json/pointer: what is wrong"; an accepted script must play its first frames.
#include "session/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "input_script_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vorn::Result<vorn::InputScript> script = vorn::InputScript::Parse(text, "input.json");
  if (!script) {
    if (script.error.rfind("input.json: /", 0) != 0) Fail("error without file and pointer", script.error);
    return 0;
  }
  if (!script.error.empty()) Fail("accepted input with an error", script.error);
  vorn::InputState input;
  for (int64_t frame = 1; frame <= 8; ++frame) {
    input.BeginFrame(1.0f / 60);
    script->Apply(frame, input);
    input.EndInput();
  }
  return 0;
}
