/*
 * Reads scripted input from JSON and replays it into an InputState frame by frame. Load fetches
 * the file's text and passes it to Parse, which builds the list of frames. The Read helpers throw
 * a ScriptError on a bad value, and Parse turns it into a failed Result. Parse sorts the frames by
 * number before returning, and Apply depends on that order for its binary search. Apply keeps no
 * position between calls, so frames can be asked for in any order or repeatedly.
 */
#include "session/InputScript.h"

#include <algorithm>

#include "engine/core/JsonReader.h"

namespace vorn {

namespace {
// Carries the JSON pointer of the bad value up to Parse, which adds the file path, so the helpers
// need not know it.
struct ScriptError {
  std::string pointer;
  std::string message;
};

float ReadFloat(const nlohmann::json& j, const std::string& ptr) {
  Result<float> v = JsonToFloat(j);
  if (!v) throw ScriptError{ptr, std::move(v.error)};
  return *v;
}

// Each element extends the pointer, so a bad y in the screen size is reported at /screen/1.
Vec2 ReadVec2(const nlohmann::json& j, const std::string& ptr) {
  if (!j.is_array() || j.size() != 2) throw ScriptError{ptr, "expected [x, y]"};
  return {ReadFloat(j[0], ptr + "/0"), ReadFloat(j[1], ptr + "/1")};
}

// Matching is exact and case-sensitive, and both spellings of cancelled give the same phase. A
// value that is not a string ends in the same error as an unknown name.
TouchPhase ReadPhase(const nlohmann::json& j, const std::string& ptr) {
  static const std::pair<const char*, TouchPhase> kPhases[] = {
      {"began", TouchPhase::Began}, {"moved", TouchPhase::Moved},        {"stationary", TouchPhase::Stationary},
      {"ended", TouchPhase::Ended}, {"cancelled", TouchPhase::Canceled}, {"canceled", TouchPhase::Canceled}};
  if (j.is_string())
    for (auto& [name, phase] : kPhases)
      if (j.get<std::string>() == name) return phase;
  throw ScriptError{ptr, "expected a phase: began, moved, stationary, ended or cancelled"};
}
}  // namespace

Result<InputScript> InputScript::Load(const std::string& path) {
  Result<std::string> text = ReadTextFile(path);
  if (!text) return Result<InputScript>::Failure(FormatError(path, "/", "cannot read the file: " + text.error));
  return Parse(*text, path);
}

Result<InputScript> InputScript::Parse(std::string_view text, const std::string& path) {
  Result<nlohmann::json> doc = ParseJson(text, path);
  if (!doc) return Result<InputScript>::Failure(std::move(doc.error));
  const nlohmann::json& j = *doc;
  InputScript script;
  try {
    if (!j.is_object()) throw ScriptError{"/", "expected an object"};
    if (j.contains("screen")) script.screen = ReadVec2(j["screen"], "/screen");
    if (!j.contains("frames") || !j["frames"].is_array()) throw ScriptError{"/frames", "expected an array"};
    const auto& frames = j["frames"];
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const std::string fp = "/frames/" + std::to_string(i);
      const auto& f = frames[i];
      if (!f.is_object()) throw ScriptError{fp, "expected an object"};
      // A missing number is turned into a failure too, so the one check below covers both cases.
      // The number comes from the entry itself, not from its place in the array, so scripts may
      // skip frames.
      Result<int64_t> number =
          f.contains("frame") ? JsonToInteger<int64_t>(f["frame"], 1) : Result<int64_t>::Failure("");
      if (!number) throw ScriptError{fp + "/frame", "expected a frame number from 1"};
      Frame frame;
      frame.frame = *number;
      if (f.contains("touches")) {
        const auto& touches = f["touches"];
        if (!touches.is_array()) throw ScriptError{fp + "/touches", "expected an array"};
        for (std::size_t t = 0; t < touches.size(); ++t) {
          const std::string tp = fp + "/touches/" + std::to_string(t);
          const auto& tj = touches[t];
          if (!tj.is_object()) throw ScriptError{tp, "expected an object"};
          Touch touch;
          // The id, position and delta may be left out and then keep the defaults of Touch; only
          // the phase is required.
          if (tj.contains("id")) {
            Result<int> id = JsonToInteger<int>(tj["id"]);
            if (!id) throw ScriptError{tp + "/id", std::move(id.error)};
            touch.fingerId = *id;
          }
          if (!tj.contains("phase")) throw ScriptError{tp + "/phase", "a touch needs a phase"};
          touch.phase = ReadPhase(tj["phase"], tp + "/phase");
          if (tj.contains("position")) touch.position = ReadVec2(tj["position"], tp + "/position");
          if (tj.contains("delta")) touch.deltaPosition = ReadVec2(tj["delta"], tp + "/delta");
          frame.touches.push_back(touch);
        }
      }
      if (f.contains("pointer")) {
        const auto& p = f["pointer"];
        if (!p.is_object()) throw ScriptError{fp + "/pointer", "expected {\"position\": [x, y], \"held\": bool}"};
        // Members left out keep the defaults of Pointer, and Apply passes on both values, so an
        // entry giving only "held" sets the position as well.
        Pointer pointer;
        if (p.contains("position")) pointer.position = ReadVec2(p["position"], fp + "/pointer/position");
        if (p.contains("held")) {
          if (!p["held"].is_boolean()) throw ScriptError{fp + "/pointer/held", "expected true or false"};
          pointer.held = p["held"].get<bool>();
        }
        frame.pointer = pointer;
      }
      if (f.contains("axes")) {
        if (!f["axes"].is_object()) throw ScriptError{fp + "/axes", "expected {name: value}"};
        for (auto& [name, v] : f["axes"].items()) {
          // Names are free text and may contain "/" or "~", which a JSON pointer has to write as
          // ~1 and ~0.
          frame.axes.emplace_back(name, ReadFloat(v, fp + "/axes/" + EscapePointerToken(name)));
        }
      }
      if (f.contains("buttons")) {
        if (!f["buttons"].is_object()) throw ScriptError{fp + "/buttons", "expected {name: bool}"};
        for (auto& [name, v] : f["buttons"].items()) {
          if (!v.is_boolean()) throw ScriptError{fp + "/buttons/" + EscapePointerToken(name), "expected true or false"};
          frame.buttons.emplace_back(name, v.get<bool>());
        }
      }
      script.frames_.push_back(std::move(frame));
    }
  } catch (const ScriptError& e) {
    return Result<InputScript>::Failure(FormatError(path, e.pointer, e.message));
  } catch (const nlohmann::json::exception& e) {
    // Every value is checked before it is taken; this is the last guard at the boundary.
    return Result<InputScript>::Failure(FormatError(path, "/", std::string("unexpected JSON: ") + e.what()));
  }
  // Stable, so entries sharing a number keep their script order: 5, 2, 5 becomes 2, then the first
  // 5, then the second.
  std::stable_sort(script.frames_.begin(), script.frames_.end(),
                   [](const Frame& a, const Frame& b) { return a.frame < b.frame; });
  return script;
}

void InputScript::Apply(int64_t frame, InputState& input) const {
  // Finds the first entry not before the wanted frame. With entries 2, 5, 5, asking for 3 lands on
  // a 5, the loop ends at once and the input is untouched; asking for 5 applies both.
  auto it =
      std::lower_bound(frames_.begin(), frames_.end(), frame, [](const Frame& f, int64_t n) { return f.frame < n; });
  for (; it != frames_.end() && it->frame == frame; ++it) {
    for (const Touch& t : it->touches) input.AddTouch(t);
    // A frame without a pointer entry makes no call here, so it does not reset the pointer.
    if (it->pointer) input.SetPointer(it->pointer->position, it->pointer->held);
    for (const auto& [name, v] : it->axes) input.SetAxisRaw(name, v);
    for (const auto& [name, held] : it->buttons) input.SetButton(name, held);
  }
}

}  // namespace vorn
