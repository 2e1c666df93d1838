/*
 * Loads the project settings from JSON and answers look-ups of layers, scenes and collision pairs.
 * Load reads and parses the text, then Read starts from the constructor's defaults and overwrites
 * what the file gives; the first bad value ends it with an error naming the file and the JSON
 * pointer. The order of the sections matters: layers come before the collision pairs that name
 * them, and scenes before the start scene that must be among them.
 */
#include "engine/scene/Project.h"

#include <filesystem>

#include "engine/core/JsonReader.h"

namespace vorn {

ProjectSettings::ProjectSettings() {
  collisionMask.fill(0xFFFFFFFFu);
  layerNames[0] = "Default";
  contentDir = VORN_CONTENT_DIR;
}

int ProjectSettings::LayerByName(std::string_view name) const {
  // Unused slots hold empty names, so without this test an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (layerNames[i] == name) return i;
  return -1;
}

void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
  // Wraps the numbers into 0..31, so 33 becomes 1, which keeps the array index and the shift in
  // range.
  a &= 31;
  b &= 31;
  if (collide) {
    // Both rows change together, so LayersCollide gives the same answer in either order: for
    // layers 1 and 3, row 1 gets bit 3 and row 3 gets bit 1.
    collisionMask[a] |= 1u << b;
    collisionMask[b] |= 1u << a;
  } else {
    collisionMask[a] &= ~(1u << b);
    collisionMask[b] &= ~(1u << a);
  }
}

const ProjectSettings::SceneEntry* ProjectSettings::FindScene(std::string_view sceneName) const {
  // The first entry wins when a name is listed twice; the pointer is good only until scenes
  // changes.
  for (const SceneEntry& e : scenes)
    if (e.name == sceneName) return &e;
  return nullptr;
}

std::optional<std::string> ProjectSettings::SceneFile(std::string_view sceneName) const {
  const SceneEntry* e = FindScene(sceneName);
  if (!e) return std::nullopt;
  // Only joins the paths; whether the file exists is not looked at.
  return contentDir + "/" + e->file;
}

namespace {

Result<ProjectSettings> Read(const nlohmann::json& j, const std::string& path) {
  if (!j.is_object()) return Result<ProjectSettings>::Failure(FormatError(path, "/", "not a JSON object"));
  ProjectSettings p;
  // The project file's folder, made absolute so that later changes of the working directory do not
  // matter: content/project.json read from /game gives /game/content. The loop drops trailing
  // slashes but leaves a lone root slash.
  p.contentDir = std::filesystem::absolute(std::filesystem::path(path).parent_path()).lexically_normal().string();
  while (p.contentDir.size() > 1 && p.contentDir.back() == '/') p.contentDir.pop_back();
  auto fail = [&](const std::string& pointer, const std::string& what) {
    return Result<ProjectSettings>::Failure(FormatError(path, pointer, what));
  };
  if (j.contains("layers")) {
    const auto& layers = j["layers"];
    if (!layers.is_object()) return fail("/layers", "expected an object of layer name to number");
    for (auto& [name, number] : layers.items()) {
      Result<int> layer = JsonToInteger<int>(number, 0, 31);
      if (!layer) return fail("/layers/" + EscapePointerToken(name), "expected a layer number 0..31");
      // A name given to number 0 replaces Default; of two names with one number, the one visited
      // last stays.
      p.layerNames[*layer] = name;
    }
  }
  if (j.contains("ignoreCollisions")) {
    const auto& pairs = j["ignoreCollisions"];
    if (!pairs.is_array()) return fail("/ignoreCollisions", "expected an array of [layer, layer] pairs");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const auto& pair = pairs[i];
      const std::string ptr = "/ignoreCollisions/" + std::to_string(i);
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
        return fail(ptr, "expected [layer name, layer name]");
      const int a = p.LayerByName(pair[0].get<std::string>());
      const int b = p.LayerByName(pair[1].get<std::string>());
      if (a < 0 || b < 0) return fail(ptr, "unknown layer name");
      // The two names may be equal, and then the layer does not meet itself.
      p.SetLayersCollide(a, b, false);
    }
  }
  if (j.contains("fixedDeltaTime")) {
    Result<float> step = JsonToFloat(j["fixedDeltaTime"]);
    if (!step || *step <= 0) return fail("/fixedDeltaTime", "expected a positive number of seconds");
    p.fixedDeltaTime = *step;
  }
  if (j.contains("screen")) {
    const auto& s = j["screen"];
    // A value of the wrong shape becomes a failed Result, so the one test below covers shape, type
    // and sign, and s is indexed only when it has two elements.
    Result<float> width = s.is_array() && s.size() == 2 ? JsonToFloat(s[0]) : Result<float>::Failure("");
    Result<float> height = s.is_array() && s.size() == 2 ? JsonToFloat(s[1]) : Result<float>::Failure("");
    if (!width || !height || *width <= 0 || *height <= 0) return fail("/screen", "expected [width, height] in pixels");
    p.screenSize = {*width, *height};
  }
  if (j.contains("scenes")) {
    const auto& scenes = j["scenes"];
    if (!scenes.is_array()) return fail("/scenes", "expected an array of {name, file}");
    for (std::size_t i = 0; i < scenes.size(); ++i) {
      const auto& e = scenes[i];
      const std::string ptr = "/scenes/" + std::to_string(i);
      if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
          !e["file"].is_string())
        return fail(ptr, "expected {\"name\": …, \"file\": …}");
      p.scenes.push_back({e["name"].get<std::string>(), e["file"].get<std::string>()});
    }
  }
  if (j.contains("startScene")) {
    if (!j["startScene"].is_string()) return fail("/startScene", "expected a scene name");
    p.startScene = j["startScene"].get<std::string>();
    // Without a scenes section the list is empty, so any start scene is refused.
    if (!p.FindScene(p.startScene)) return fail("/startScene", "not in the scene list");
  }
  if (j.contains("keyButtons")) {
    const auto& keys = j["keyButtons"];
    if (!keys.is_object()) return fail("/keyButtons", "expected {\"KEY\": [button names]}");
    for (const auto& [key, buttons] : keys.items()) {
      const std::string ptr = "/keyButtons/" + EscapePointerToken(key);
      if (!buttons.is_array()) return fail(ptr, "expected a list of button names");
      for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i].is_string()) return fail(ptr + "/" + std::to_string(i), "expected a button name");
        // One entry per pair of key and button: {"Space": ["Jump", "Fire"]} adds two.
        p.keyButtons.push_back({key, buttons[i].get<std::string>()});
      }
    }
  }
  if (j.contains("figureBools")) {
    const auto& bools = j["figureBools"];
    if (!bools.is_object()) return fail("/figureBools", "expected {\"fall\": name, \"rise\": name, …}");
    // Maps each accepted key to the string it fills inside p; a key outside this table is an
    // error, so a misspelt pose is reported.
    const std::pair<const char*, std::string*> fields[] = {{"fall", &p.figureBools.fall},
                                                           {"rise", &p.figureBools.rise},
                                                           {"runAgain", &p.figureBools.runAgain},
                                                           {"running", &p.figureBools.running}};
    for (const auto& [key, value] : bools.items()) {
      std::string* field = nullptr;
      for (const auto& [name, target] : fields)
        if (key == name) field = target;
      const std::string ptr = "/figureBools/" + EscapePointerToken(key);
      if (!field) return fail(ptr, "not a figure pose: fall, rise, runAgain or running");
      if (!value.is_string()) return fail(ptr, "expected an animator bool's name");
      *field = value.get<std::string>();
    }
  }
  if (j.contains("keyAxes")) {
    const auto& axes = j["keyAxes"];
    if (!axes.is_object()) return fail("/keyAxes", "expected {\"AXIS\": {\"KEY\": value}}");
    for (const auto& [axis, keys] : axes.items()) {
      const std::string ptr = "/keyAxes/" + EscapePointerToken(axis);
      if (!keys.is_object()) return fail(ptr, "expected {\"KEY\": value from -1 to 1}");
      for (const auto& [key, value] : keys.items()) {
        Result<float> v = JsonToFloat(value);
        if (!v || *v < -1 || *v > 1) return fail(ptr + "/" + EscapePointerToken(key), "expected a value from -1 to 1");
        // Stored key first, though the file nests keys under the axis: {"Horizontal": {"Left":
        // -1}} becomes {Left, Horizontal, -1}.
        p.keyAxes.push_back({key, axis, *v});
      }
    }
  }
  return p;
}

}  // namespace

Result<ProjectSettings> ProjectSettings::Load(const std::string& path) {
  Result<std::string> text = ReadTextFile(path);
  if (!text) return Result<ProjectSettings>::Failure(FormatError(path, "/", "cannot read the file: " + text.error));
  Result<nlohmann::json> doc = ParseJson(*text, path);
  if (!doc) return Result<ProjectSettings>::Failure(std::move(doc.error));
  try {
    return Read(*doc, path);
  } catch (const nlohmann::json::exception& e) {
    // Every value is checked before it is taken; this is the last guard at the boundary.
    return Result<ProjectSettings>::Failure(FormatError(path, "/", std::string("unexpected JSON: ") + e.what()));
  }
}

}  // namespace vorn
