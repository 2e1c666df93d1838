#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Result.h"

namespace vorn {

/// Scripted input: {"screen": [w, h], "frames": [{"frame": F, "touches": […], "pointer": {…},
/// "axes": {name: value}, "buttons": {name: bool}}]}. Frames count from 1; frames that are not
/// listed have no touches, and pointer, axes and buttons keep their last values.
class InputScript {
 public:
  /// Reads a script; on bad data the error is "FILE: /json/pointer: what is wrong".
  static Result<InputScript> Load(const std::string& path);
  /// Reads a script from its text; `path` names it in errors.
  static Result<InputScript> Parse(std::string_view text, const std::string& path);
  /// Writes frame `frame`'s input into `input` (between BeginFrame and EndInput).
  void Apply(int64_t frame, InputState& input) const;
  std::optional<Vec2> screen;

 private:
  struct Pointer {
    Vec2 position;
    bool held = false;
  };
  struct Frame {
    int64_t frame = 0;
    std::vector<Touch> touches;
    std::optional<Pointer> pointer;
    std::vector<std::pair<std::string, float>> axes;
    std::vector<std::pair<std::string, bool>> buttons;
  };
  std::vector<Frame> frames_;  // sorted by frame
};

}  // namespace vorn
