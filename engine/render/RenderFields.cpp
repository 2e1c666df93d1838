/*
 * Converts materials, constant-or-range floats and noise settings between JSON and their C++
 * types. A material given by name is looked up among those already built, then in the content
 * directory's library, and is built by ReadMaterial; an inline one goes straight to ReadMaterial.
 * Bad input throws a FieldError, and the handlers on the way out prepend their key to its pointer,
 * so the caller gets the path of the faulty value. The library and the named materials sit in
 * function-level statics that last for the whole run.
 */
#include "engine/render/RenderFields.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/scene/World.h"

namespace vorn {

namespace {

// Reading a colour needs a context, but ReadMaterial is given none. This stand-alone one resolves
// any object reference to null.
class NoReferences final : public FieldReadContext {
 public:
  SceneObject* ResolveObject(std::string_view) override { return nullptr; }
};

// Takes two to four numbers and leaves the others 0: [0.5, 0.25] becomes (0.5, 0.25, 0, 0).
// Texture offsets are read through it too, and their third and fourth numbers are dropped.
Vec4 ReadVec4(const nlohmann::json& j) {
  if (!j.is_array() || j.size() < 2 || j.size() > 4) throw FieldError{"expected [x, y, z, w]", ""};
  float v[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < j.size(); ++i) v[i] = detail::ReadFloat(j[i], "/" + std::to_string(i));
  return {v[0], v[1], v[2], v[3]};
}

// content/materials.json: {"name": {material}, …}, read once per content directory.
const nlohmann::json* MaterialLibraryEntry(const std::string& name) {
  static std::map<std::string, nlohmann::json> libraries;
  World* world = World::CurrentOrNull();
  // With no current world, the content directory set at build time is used.
  const std::string dir = world ? world->project().contentDir : std::string(VORN_CONTENT_DIR);
  auto it = libraries.find(dir);
  if (it == libraries.end()) {
    nlohmann::json lib = nlohmann::json::object();
    std::ifstream in(dir + "/materials.json");
    if (in) {
      std::stringstream s;
      s << in.rdbuf();
      // With exceptions turned off, malformed text parses to a discarded value, which is not an
      // object. It therefore ends up as an empty library, just like a missing file, and each name
      // looked up in it is reported as not found.
      lib = nlohmann::json::parse(s.str(), nullptr, false);
      if (!lib.is_object()) lib = nlohmann::json::object();
    }
    // Empty results are stored too, so a file added or edited later in the run is not picked up.
    it = libraries.emplace(dir, std::move(lib)).first;
  }
  auto entry = it->second.find(name);
  // The pointer stays valid because std::map does not move its nodes and a stored library is not
  // changed afterwards.
  return entry == it->second.end() ? nullptr : &*entry;
}

// The map holds owning pointers, so a named material outlives the renderers using it, and a change
// made to the shared instance is seen by later reads of the same name.
std::map<std::string, MaterialPtr>& SharedByName() {
  static std::map<std::string, MaterialPtr> materials;
  return materials;
}

}  // namespace

MaterialPtr ReadMaterial(const nlohmann::json& j) {
  if (!j.is_object()) throw FieldError{"expected a material {\"shader\", \"color\", …} or a material name", ""};
  auto m = std::make_shared<Material>();
  for (auto& [key, value] : j.items()) {
    try {
      if (key == "shader") {
        if (!value.is_string()) throw FieldError{"expected a shader name", ""};
        m->shader = value.get<std::string>();
      } else if (key == "name") {
        if (!value.is_string()) throw FieldError{"expected a string", ""};
        m->name = value.get<std::string>();
      } else if (key == "color") {
        Rgba c;
        NoReferences none;
        FieldTraits<Rgba>::Read(c, value, none);
        // "color" is a shorthand for an entry named _Color under "colors".
        m->SetColor("_Color", c);
      } else if (key == "colors" || key == "vectors" || key == "floats" || key == "textureOffsets") {
        if (!value.is_object()) throw FieldError{"expected {property: value}", ""};
        for (auto& [prop, v] : value.items()) {
          try {
            if (key == "colors") {
              Rgba c;
              NoReferences none;
              FieldTraits<Rgba>::Read(c, v, none);
              m->SetColor(prop, c);
            } else if (key == "vectors") {
              m->SetVector(prop, ReadVec4(v));
            } else if (key == "floats") {
              m->SetFloat(prop, detail::ReadFloat(v));
            } else {
              const Vec4 o = ReadVec4(v);
              m->SetTextureOffset(prop, {o.x, o.y});
            }
          } catch (FieldError& e) {
            // The error is caught by reference, so the bare rethrow carries the longer pointer. A
            // vector _Tint of the wrong length starts with an empty pointer, gets "/_Tint" here
            // and "/vectors/_Tint" in the outer handler.
            e.pointer = "/" + prop + e.pointer;
            throw;
          }
        }
      } else {
        // Unknown keys are refused, so a misspelt one surfaces as an error instead of being
        // ignored.
        throw FieldError{"unknown material key", ""};
      }
    } catch (FieldError& e) {
      e.pointer = "/" + key + e.pointer;
      throw;
    }
  }
  return m;
}

void FieldTraits<MaterialPtr>::Read(MaterialPtr& out, const nlohmann::json& j, FieldReadContext&) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    // Every renderer naming a library material shares one instance of it.
    auto& shared = SharedByName();
    World* world = World::CurrentOrNull();
    // The directory is part of the key, so equal names in two projects' libraries stay separate
    // materials.
    const std::string key = (world ? world->project().contentDir : "") + "|" + name;
    if (auto it = shared.find(key); it != shared.end()) {
      out = it->second;
      return;
    }
    const nlohmann::json* entry = MaterialLibraryEntry(name);
    if (!entry) throw FieldError{"no material named \"" + name + "\" in content/materials.json", ""};
    out = ReadMaterial(*entry);
    // The library key replaces any "name" written inside the entry.
    out->name = name;
    // Stored only after ReadMaterial has succeeded; an entry that throws leaves nothing behind
    // under its name.
    shared[key] = out;
    return;
  }
  // An inline description yields a new material at each read, even when two are identical.
  out = ReadMaterial(j);
}

// Writes the full inline form even for a library material, so reading the result back gives a
// separate material and not the shared one. The main colour appears under "colors", not as
// "color".
nlohmann::json FieldTraits<MaterialPtr>::Write(const MaterialPtr& m) {
  if (!m) return nullptr;
  nlohmann::json j;
  j["name"] = m->name;
  j["shader"] = m->shader;
  nlohmann::json colors = nlohmann::json::object();
  for (const auto& p : m->colors()) colors[p.name] = FieldTraits<Rgba>::Write(p.value);
  j["colors"] = colors;
  nlohmann::json floats = nlohmann::json::object();
  for (const auto& p : m->floats()) floats[p.name] = p.value;
  j["floats"] = floats;
  nlohmann::json vectors = nlohmann::json::object();
  for (const auto& p : m->vectors()) vectors[p.name] = {p.value.x, p.value.y, p.value.z, p.value.w};
  j["vectors"] = vectors;
  nlohmann::json offsets = nlohmann::json::object();
  for (const auto& p : m->textureOffsets()) offsets[p.name] = {p.value.x, p.value.y};
  j["textureOffsets"] = offsets;
  return j;
}

void FieldTraits<MinMaxFloat>::Read(MinMaxFloat& out, const nlohmann::json& j, FieldReadContext&) {
  if (j.is_number()) {
    out = MinMaxFloat(detail::ReadFloat(j));
    return;
  }
  if (j.is_array() && j.size() == 2) {
    // The order is kept as written. [3, 1] stays min 3 and max 1, and Evaluate(0.25) gives 2.5.
    out = MinMaxFloat(detail::ReadFloat(j[0], "/0"), detail::ReadFloat(j[1], "/1"));
    return;
  }
  detail::Expected("a number or [min, max]", j);
}

nlohmann::json FieldTraits<MinMaxFloat>::Write(const MinMaxFloat& v) {
  // A single constant is written from max, the member Evaluate returns in that case.
  if (v.twoConstants) return {v.min, v.max};
  return v.max;
}

// Keys that are absent leave their members as they were, so a partial object changes just what it
// names.
void FieldTraits<NoiseChannel>::Read(NoiseChannel& out, const nlohmann::json& j, FieldReadContext&) {
  if (!j.is_object()) detail::Expected("{\"amplitudeGain\", \"frequencyGain\"}", j);
  for (auto& [key, value] : j.items()) {
    if (key == "amplitudeGain")
      out.amplitudeGain = detail::ReadFloat(value, "/amplitudeGain");
    else if (key == "frequencyGain")
      out.frequencyGain = detail::ReadFloat(value, "/frequencyGain");
    else
      throw FieldError{"unknown key", "/" + key};
  }
}

}  // namespace vorn
