#include "engine/scene/Project.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace vorn {

ProjectSettings::ProjectSettings() {
  collisionMask.fill(0xFFFFFFFFu);
  layerNames[0] = "Default";
  contentDir = VORN_CONTENT_DIR;
}

int ProjectSettings::LayerByName(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (layerNames[i] == name) return i;
  return -1;
}

void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
  a &= 31;
  b &= 31;
  if (collide) {
    collisionMask[a] |= 1u << b;
    collisionMask[b] |= 1u << a;
  } else {
    collisionMask[a] &= ~(1u << b);
    collisionMask[b] &= ~(1u << a);
  }
}

const ProjectSettings::SceneEntry* ProjectSettings::FindScene(std::string_view sceneName) const {
  for (const SceneEntry& e : scenes)
    if (e.name == sceneName) return &e;
  return nullptr;
}

std::optional<std::string> ProjectSettings::SceneFile(std::string_view sceneName) const {
  const SceneEntry* e = FindScene(sceneName);
  if (!e) return std::nullopt;
  return contentDir + "/" + e->file;
}

std::optional<ProjectSettings> ProjectSettings::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open the file";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = path + ": /: not a JSON object";
    return std::nullopt;
  }
  ProjectSettings p;
  p.contentDir = std::filesystem::absolute(std::filesystem::path(path).parent_path()).lexically_normal().string();
  while (p.contentDir.size() > 1 && p.contentDir.back() == '/') p.contentDir.pop_back();
  auto fail = [&](const std::string& pointer, const std::string& what) {
    error = path + ": " + pointer + ": " + what;
    return std::nullopt;
  };
  if (j.contains("layers")) {
    const auto& layers = j["layers"];
    if (!layers.is_object()) return fail("/layers", "expected an object of layer name to number");
    for (auto& [name, number] : layers.items()) {
      if (!number.is_number_integer() || number.get<int>() < 0 || number.get<int>() > 31)
        return fail("/layers/" + name, "expected a layer number 0..31");
      p.layerNames[number.get<int>()] = name;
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
      p.SetLayersCollide(a, b, false);
    }
  }
  if (j.contains("fixedDeltaTime")) {
    if (!j["fixedDeltaTime"].is_number() || j["fixedDeltaTime"].get<double>() <= 0)
      return fail("/fixedDeltaTime", "expected a positive number of seconds");
    p.fixedDeltaTime = j["fixedDeltaTime"].get<float>();
  }
  if (j.contains("screen")) {
    const auto& s = j["screen"];
    if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number())
      return fail("/screen", "expected [width, height]");
    p.screenSize = {s[0].get<float>(), s[1].get<float>()};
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
    if (!p.FindScene(p.startScene)) return fail("/startScene", "not in the scene list");
  }
  return p;
}

}  // namespace vorn
