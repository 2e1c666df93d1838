#pragma once
// Scene-file form of a touch, so lists of touches can be reflected fields:
// {"fingerId": 0, "position": [x, y], "deltaPosition": [x, y], "phase": 0..4}.
#include "engine/core/Input.h"
#include "engine/scene/Reflect.h"

namespace vorn {

template <>
struct FieldTraits<Touch> {
  static void Read(Touch& out, const nlohmann::json& j, FieldReadContext& ctx) {
    if (!j.is_object()) detail::Expected("a touch object", j);
    Touch t;
    if (j.contains("fingerId")) FieldTraits<int>::Read(t.fingerId, j["fingerId"], ctx);
    if (j.contains("position")) FieldTraits<Vec2>::Read(t.position, j["position"], ctx);
    if (j.contains("deltaPosition")) FieldTraits<Vec2>::Read(t.deltaPosition, j["deltaPosition"], ctx);
    if (j.contains("phase")) FieldTraits<TouchPhase>::Read(t.phase, j["phase"], ctx);
    out = t;
  }
  static nlohmann::json Write(const Touch& t) {
    return {{"fingerId", t.fingerId},
            {"position", FieldTraits<Vec2>::Write(t.position)},
            {"deltaPosition", FieldTraits<Vec2>::Write(t.deltaPosition)},
            {"phase", static_cast<int>(t.phase)}};
  }
  static void Copy(const Touch& from, Touch& to, const CopyMap&) { to = from; }
};

}  // namespace vorn
