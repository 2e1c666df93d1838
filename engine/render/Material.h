#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"

namespace vorn {

/// Four floats, for vector properties of materials.
struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const Vec4&) const = default;
};

/// A surface description: a shader name and named colour, vector, float and texture-offset
/// properties. Renderers share one material until something asks for its own copy.
class Material {
 public:
  /// "lit" (default), "unlit", "shield" (hit ripple from "_HitPosition"/"_HitTime"), "scroll".
  std::string shader = "lit";
  std::string name;

  void SetColor(std::string_view property, Rgba value);
  Rgba GetColor(std::string_view property) const;
  /// The main colour, "_Color".
  Rgba color() const { return GetColor("_Color"); }
  void SetColor(Rgba value) { SetColor("_Color", value); }
  void SetVector(std::string_view property, Vec4 value);
  Vec4 GetVector(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vec2 offset);
  Vec2 GetTextureOffset(std::string_view property) const;
  bool HasProperty(std::string_view property) const;

  template <class T>
  struct Property {
    std::string name;
    T value;
  };
  const std::vector<Property<Rgba>>& colors() const { return colors_; }
  const std::vector<Property<Vec4>>& vectors() const { return vectors_; }
  const std::vector<Property<float>>& floats() const { return floats_; }
  const std::vector<Property<Vec2>>& textureOffsets() const { return offsets_; }

 private:
  std::vector<Property<Rgba>> colors_;
  std::vector<Property<Vec4>> vectors_;
  std::vector<Property<float>> floats_;
  std::vector<Property<Vec2>> offsets_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace vorn
