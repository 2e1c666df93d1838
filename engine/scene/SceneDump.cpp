/*
 * Turns the live state of a world into one JSON tree. DumpWorld writes the scene name and clock,
 * then calls DumpObject for each object. The object list is flat: hierarchy shows only in
 * "parent", which holds the parent's file id, or null for a root.
 */
#include "engine/scene/SceneDump.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace vorn {

nlohmann::json DumpObject(const SceneObject& o) {
  nlohmann::json j;
  j["id"] = o.fileId();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["layer"] = o.layer();
  j["active"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  j["parent"] = o.parent() ? nlohmann::json(o.parent()->fileId()) : nlohmann::json(nullptr);
  j["position"] = FieldTraits<Vec3>::Write(o.position());
  j["rotation"] = FieldTraits<Vec3>::Write(o.eulerAngles());
  j["scale"] = FieldTraits<Vec3>::Write(o.localScale());
  nlohmann::json comps = nlohmann::json::array();
  for (const auto& c : o.components()) {
    nlohmann::json cj;
    cj["type"] = std::string(c->typeName());
    cj["enabled"] = c->enabled();
    nlohmann::json fields = nlohmann::json::object();
    // Values come from the type's reflected fields, so a class needs no dump code of its own.
    // Entries are keyed by field name, so two fields sharing a name would leave only the later
    // one.
    for (const FieldInfo* f : c->type().AllFields()) fields[f->name] = f->write(*c);
    cj["fields"] = std::move(fields);
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  return j;
}

nlohmann::json DumpWorld(const World& world) {
  nlohmann::json out;
  out["scene"] = world.sceneName();
  out["frame"] = world.time().frameCount;
  out["time"] = world.time().time;
  out["timeScale"] = world.time().timeScale;
  nlohmann::json objects = nlohmann::json::array();
  for (const SceneObject* o : world.Objects()) objects.push_back(DumpObject(*o));
  out["objects"] = std::move(objects);
  return out;
}

}  // namespace vorn
