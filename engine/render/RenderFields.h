#pragma once
// Scene-file reading of the render model's own field types.
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Reflect.h"

namespace vorn {

/// A material is written inline, {"shader": "lit", "color": [r, g, b, a], "floats": {…}, …}, or
/// by name, "name", from content/materials.json. Copies of a template share its material.
template <>
struct FieldTraits<MaterialPtr> {
  static void Read(MaterialPtr& out, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const MaterialPtr& m);
  static void Copy(const MaterialPtr& from, MaterialPtr& to, const CopyMap&) { to = from; }
};

/// A number, or [min, max] for a random value between two constants.
template <>
struct FieldTraits<MinMaxFloat> {
  static void Read(MinMaxFloat& out, const nlohmann::json& j, FieldReadContext&);
  static nlohmann::json Write(const MinMaxFloat& v);
  static void Copy(const MinMaxFloat& from, MinMaxFloat& to, const CopyMap&) { to = from; }
};

/// {"amplitudeGain": a, "frequencyGain": f}.
template <>
struct FieldTraits<NoiseChannel> {
  static void Read(NoiseChannel& out, const nlohmann::json& j, FieldReadContext&);
  static nlohmann::json Write(const NoiseChannel& v) {
    return {{"amplitudeGain", v.amplitudeGain}, {"frequencyGain", v.frequencyGain}};
  }
  static void Copy(const NoiseChannel& from, NoiseChannel& to, const CopyMap&) { to = from; }
};

/// Reads a material description (as in a scene file) into a new material.
MaterialPtr ReadMaterial(const nlohmann::json& j);

}  // namespace vorn
