/*
 * Keeps a material's properties in four lists, one for each value type, all served by the same two
 * search templates. A setter overwrites or appends, and a getter falls back to a default for an
 * unknown name. The lists are independent, so one name may hold both a colour and a float.
 */
#include "engine/render/Material.h"

namespace vorn {

namespace {
template <class T>
void Set(std::vector<Material::Property<T>>& list, std::string_view name, const T& value) {
  for (auto& p : list)
    if (p.name == name) {
      p.value = value;
      return;
    }
  list.push_back({std::string(name), value});
}
// The pointer leads into the list and lasts only until an append moves its storage; the getters
// copy the value out at once.
template <class T>
const T* Get(const std::vector<Material::Property<T>>& list, std::string_view name) {
  for (const auto& p : list)
    if (p.name == name) return &p.value;
  return nullptr;
}
}  // namespace

void Material::SetColor(std::string_view property, Rgba value) { Set(colors_, property, value); }
Rgba Material::GetColor(std::string_view property) const {
  const Rgba* c = Get(colors_, property);
  return c ? *c : Rgba::White();
}
void Material::SetVector(std::string_view property, Vec4 value) { Set(vectors_, property, value); }
Vec4 Material::GetVector(std::string_view property) const {
  const Vec4* v = Get(vectors_, property);
  return v ? *v : Vec4{};
}
void Material::SetFloat(std::string_view property, float value) { Set(floats_, property, value); }
float Material::GetFloat(std::string_view property) const {
  const float* f = Get(floats_, property);
  return f ? *f : 0.0f;
}
void Material::SetTextureOffset(std::string_view property, Vec2 offset) { Set(offsets_, property, offset); }
Vec2 Material::GetTextureOffset(std::string_view property) const {
  const Vec2* v = Get(offsets_, property);
  return v ? *v : Vec2{};
}
// Tells a property set to its default from one not set, which the getters cannot.
bool Material::HasProperty(std::string_view property) const {
  return Get(colors_, property) || Get(vectors_, property) || Get(floats_, property) || Get(offsets_, property);
}

}  // namespace vorn
