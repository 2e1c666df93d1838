// Scene files: {"name": …, "objects": [ … ]}. See README.md for the format.
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace vorn {

namespace {

/// The error line of a failed load, "FILE: /json/pointer: what is wrong".
struct SceneError {
  SceneError(std::string_view file, std::string_view pointer, std::string_view message)
      : line(FormatError(file, pointer, message)) {}
  // Takes a line that is already formatted, as ParseJson returns it, so the file and pointer are
  // not put in front a second time.
  explicit SceneError(std::string formatted) : line(std::move(formatted)) {}
  std::string line;
};

std::string Escape(std::string_view token) { return EscapePointerToken(token); }

/// An id as scene files write it: a string, or an integer in its decimal form.
std::string IdText(const nlohmann::json& id) { return id.is_string() ? id.get<std::string>() : id.dump(); }

// Deeper hierarchies are no scene anyone builds; the limit keeps the loader's recursion and
// the engine's walks over the tree within the stack.
constexpr int kMaxObjectDepth = 256;
// Prefabs that instance prefabs multiply; one load stops before it eats the device's memory.
constexpr std::size_t kMaxObjectsPerLoad = World::kMaxObjects;

}  // namespace

/// Builds the objects of one scene file into a world, all-or-nothing.
class SceneBuilder final : public FieldReadContext {
 public:
  SceneBuilder(World& world, std::string label) : world_(world), label_(std::move(label)) {}

  // Works in passes. The first makes every object and component but only queues component fields
  // and overrides; the next reads the fields, when every id is known, so a reference may point to
  // an object further down the file; the last applies overrides. Nothing is activated until all of
  // this has succeeded. A SceneError thrown at any depth ends in Abandon and becomes the failure
  // result.
  SceneLoadResult Build(std::string_view text) {
    std::vector<SceneObject*> oldRoots;
    // Gathered before anything is built, so the list cannot contain objects of the new scene.
    // Persistent roots are left out and outlive the change of scene.
    for (auto& slot : world_.slots_)
      if (slot.object && !slot.object->parent_ && !slot.object->persistent_) oldRoots.push_back(slot.object.get());
    try {
      nlohmann::json doc = Parse(text, label_);
      if (!doc.is_object()) throw SceneError{label_, "/", "a scene file is a JSON object"};
      for (auto& [key, value] : doc.items()) {
        if (key != "name" && key != "objects" && key != "description")
          throw SceneError{label_, "/" + Escape(key), "unknown key"};
      }
      if (doc.contains("name")) {
        if (!doc["name"].is_string()) throw SceneError{label_, "/name", "expected a string"};
        sceneName_ = doc["name"].get<std::string>();
      }
      if (!doc.contains("objects") || !doc["objects"].is_array())
        throw SceneError{label_, "/objects", "expected an array of objects"};
      const auto& objects = doc["objects"];
      for (std::size_t i = 0; i < objects.size(); ++i)
        BuildObject(objects[i], label_, "/objects/" + std::to_string(i), "", nullptr);
      // Must stay inside the try block: the queued entries point into doc, which is gone once the
      // block ends.
      for (Pending& p : pendingFields_) ReadFields(p);
      // Runs after all plain fields are read, since an override replaces a value that the prefab's
      // own JSON has just set.
      for (PendingOverride& o : overrides_) ApplyOverride(o);
    } catch (const SceneError& e) {
      return Abandon(e.line);
    } catch (const nlohmann::json::exception& e) {
      // Every value is checked before it is taken; this is the last guard at the boundary.
      return Abandon(FormatError(label_, "/", std::string("unexpected JSON: ") + e.what()));
    }
    // The new scene replaces the old one only once it has loaded whole.
    for (SceneObject* o : oldRoots) world_.Destroy(*o);
    // Flushed here rather than at the frame's end, so the old scene is cleared away before the
    // activation below starts the new one.
    world_.FlushDestroyed();
    // Only roots that are active themselves are started; ActivateTree takes the tree from there.
    // By now fields and references are filled in, so OnCreate can use them.
    for (SceneObject* o : built_)
      if (!o->parent_ && o->activeSelf_) world_.ActivateTree(*o);
    return {};
  }

  /// The scene's "name", when the file gives one.
  const std::optional<std::string>& sceneName() const { return sceneName_; }

  // Looks in the current scope first and then in each enclosing one, so an id inside an instance
  // hides the same id outside it. With scope "a/b" and id "c" it tries "a/b/c", then the root
  // names of instance "a/b", then "a/c", the root names of "a", and last "c". Returns null when no
  // scope has it.
  SceneObject* ResolveObject(std::string_view id) override {
    std::string scope = currentScope_;
    while (true) {
      const std::string key = scope.empty() ? std::string(id) : scope + "/" + std::string(id);
      if (auto it = ids_.find(key); it != ids_.end()) return it->second;
      // The root of an instance is stored under the instance's id, not the id in the prefab file.
      // If "door1" instances a prefab whose root has id "door", a reference to "door" from inside
      // finds nothing in ids_ under "door1/door" and is matched here.
      if (auto it = prefabRoots_.find(scope); it != prefabRoots_.end())
        for (const std::string& rootId : it->second.localIds)
          if (rootId == id) return it->second.object;
      if (scope.empty()) break;
      const auto slash = scope.rfind('/');
      scope = slash == std::string::npos ? "" : scope.substr(0, slash);
    }
    return nullptr;
  }

 private:
  // A component whose fields wait for the second pass. The JSON pointer refers into the scene
  // document or a cached prefab, so both must stay unmoved until the queue is read; file and
  // pointer serve error messages, and scope is where its references are resolved.
  struct Pending {
    SceneComponent* component;
    const nlohmann::json* json;
    std::string file;
    std::string pointer;
    std::string scope;
  };
  struct PendingOverride {
    const nlohmann::json* json;
    std::string file;
    std::string pointer;
    std::string scope;
  };
  struct PrefabRoot {
    std::vector<std::string> localIds;  // the root's id in each prefab built into the instance
    SceneObject* object;
  };

  // Undoes a failed load by destroying the roots built so far, which were never activated. The old
  // scene is untouched at this point, because Build destroys it only after the last step that can
  // raise a load error.
  SceneLoadResult Abandon(std::string line) {
    for (SceneObject* o : built_)
      if (!o->parent_) world_.Destroy(*o);
    world_.FlushDestroyed();
    return SceneLoadResult::Failure(std::move(line));
  }

  static nlohmann::json Parse(std::string_view text, const std::string& file) {
    Result<nlohmann::json> doc = ParseJson(text, file);
    if (!doc) throw SceneError(std::move(doc.error));
    return *std::move(doc);
  }

  // Reads and parses each prefab path once per load. Callers keep references into the returned
  // JSON while further prefabs are loaded, which works because inserting into a std::map does not
  // move its existing elements; another container could break that.
  const nlohmann::json& Prefab(const std::string& relative, const std::string& file, const std::string& pointer) {
    if (relative.find("..") != std::string::npos || (!relative.empty() && relative[0] == '/'))
      throw SceneError{file, pointer, "a prefab path stays inside the content directory"};
    const std::string path = world_.project().contentDir + "/" + relative;
    if (auto it = prefabs_.find(path); it != prefabs_.end()) return it->second;
    Result<std::string> text = ReadTextFile(path);
    if (!text) throw SceneError{file, pointer, "cannot read prefab \"" + relative + "\": " + text.error};
    nlohmann::json j = Parse(*text, relative);
    if (!j.is_object() || !j.contains("object") || !j["object"].is_object())
      throw SceneError{relative, "/object", "a prefab file holds one object under \"object\""};
    return prefabs_.emplace(path, std::move(j)).first->second;
  }

  static SceneError TooManyObjects(const std::string& file, const std::string& ptr) {
    return SceneError{file, ptr, "one load creates at most " + std::to_string(kMaxObjectsPerLoad) + " objects"};
  }

  /// The objects one instance of a prefab makes, counting up to just over the limit. Faults are
  /// left for the build to report in their place.
  std::size_t PrefabSize(const std::string& relative) {
    // The cached count serves repeated instances, so a prefab used a hundred times is walked once.
    if (auto it = prefabSizes_.find(relative); it != prefabSizes_.end()) return it->second;
    prefabSizes_[relative] = 0;  // a prefab that holds itself is refused by the build
    std::size_t size = 0;
    try {
      size = CountObjects(Prefab(relative, label_, "")["object"], 0);
    } catch (const SceneError&) {
    }
    prefabSizes_[relative] = size;
    return size;
  }

  // Counts what BuildObject would make from this entry. An instance and its prefab's root are one
  // object, so the prefab's size replaces the initial 1 instead of adding to it: an instance of a
  // 3-object prefab with two plain children of its own gives 3 + 2 = 5.
  std::size_t CountObjects(const nlohmann::json& j, int depth) {
    if (!j.is_object() || depth >= kMaxObjectDepth) return 0;
    std::size_t count = 1;
    if (auto p = j.find("prefab"); p != j.end() && p->is_string()) count = PrefabSize(p->get<std::string>());
    if (auto c = j.find("children"); c != j.end() && c->is_array())
      for (const auto& child : *c) {
        count += CountObjects(child, depth + 1);
        if (count > kMaxObjectsPerLoad) break;
      }
    // Capped at one over the limit: enough to show that it is exceeded, while sums of nested
    // prefabs stay too small to overflow.
    return std::min(count, kMaxObjectsPerLoad + 1);
  }

  // Accepts a number from 0 to 31 or a layer name of the project; a negative result from
  // LayerByName means the name is unknown.
  static int ReadLayer(const nlohmann::json& v, World& world, const std::string& file, const std::string& ptr) {
    if (v.is_number_integer()) {
      Result<int> n = JsonToInteger<int>(v, 0, 31);
      if (!n) throw SceneError{file, ptr, "layer must be 0..31"};
      return *n;
    }
    if (v.is_string()) {
      const int n = world.project().LayerByName(v.get<std::string>());
      if (n < 0) throw SceneError{file, ptr, "unknown layer name \"" + v.get<std::string>() + "\""};
      return n;
    }
    throw SceneError{file, ptr, "expected a layer number or name"};
  }

  static Vec3 ReadVec3(const nlohmann::json& v, const std::string& file, const std::string& ptr) {
    if (!v.is_array() || v.size() != 3) throw SceneError{file, ptr, "expected [x, y, z]"};
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
      Result<float> n = JsonToFloat(v[i]);
      if (!n) throw SceneError{file, ptr + "/" + std::to_string(i), n.error};
      (&out.x)[i] = *n;
    }
    return out;
  }

  // Writes only the keys that are present, so it can run more than once on the same object: for an
  // instance, first with the prefab's root and then with the instance's entry, where each key
  // given replaces the prefab's value and the others stay.
  void ApplyObjectKeys(SceneObject& o, const nlohmann::json& j, const std::string& file, const std::string& ptr) {
    if (j.contains("name")) {
      if (!j["name"].is_string()) throw SceneError{file, ptr + "/name", "expected a string"};
      o.name_ = j["name"].get<std::string>();
    }
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) throw SceneError{file, ptr + "/tag", "expected a string"};
      o.SetTag(j["tag"].get_ref<const std::string&>());
    }
    if (j.contains("layer")) o.layer_ = ReadLayer(j["layer"], world_, file, ptr + "/layer");
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) throw SceneError{file, ptr + "/active", "expected true or false"};
      o.activeSelf_ = j["active"].get<bool>();
    }
    if (j.contains("position")) o.localPosition_ = ReadVec3(j["position"], file, ptr + "/position");
    if (j.contains("rotation")) o.localRotation_ = Quat::Euler(ReadVec3(j["rotation"], file, ptr + "/rotation"));
    if (j.contains("scale")) o.localScale_ = ReadVec3(j["scale"], file, ptr + "/scale");
    // The local values above are written straight into the members, so world transforms worked out
    // earlier have to be dropped here.
    o.ForgetWorldTransforms();
  }

  // Checks the entry, creates and registers the object, links it to its parent, and hands over to
  // FillInstance or FillObject for the contents. Those come back here through FillParts for the
  // children, so the recursion follows the nesting of the file.
  void BuildObject(const nlohmann::json& j, const std::string& file, const std::string& ptr, const std::string& scope,
                   SceneObject* parent) {
    if (!j.is_object()) throw SceneError{file, ptr, "expected an object"};
    if (depth_ >= kMaxObjectDepth)
      throw SceneError{file, ptr, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels"};
    // Counted before the object is created, so the limit itself is still allowed and the next
    // object is refused.
    if (++objectCount_ > kMaxObjectsPerLoad) throw TooManyObjects(file, ptr);
    CheckObjectKeys(j, file, ptr);
    if (!j.contains("id") || !(j["id"].is_string() || j["id"].is_number_integer()))
      throw SceneError{file, ptr + "/id", "every object needs an id (a string or an integer)"};
    const std::string localId = IdText(j["id"]);
    // The slash is the separator between scope and id in full ids; a local id containing one could
    // be mistaken for an object inside an instance.
    if (localId.empty() || localId.find('/') != std::string::npos || localId.find('#') != std::string::npos)
      throw SceneError{file, ptr + "/id", "an id is not empty and has no '/' or '#'"};
    // Scope changes only at prefab instances. Plain children share their parent's scope, so ids
    // must be unique across the whole scene or instance and not just among siblings. Two instances
    // "door1" and "door2" can both hold a "handle", as "door1/handle" and "door2/handle".
    const std::string fullId = scope.empty() ? localId : scope + "/" + localId;
    if (ids_.count(fullId)) throw SceneError{file, ptr + "/id", "duplicate id \"" + localId + "\""};

    SceneObject& o = world_.NewObject(localId, fullId);
    // Kept out of the active hierarchy while loading, whatever activeSelf_ says; Build activates
    // the roots once everything is in place.
    o.activeInHierarchy_ = false;
    // Recorded at once, so that Abandon can find the object if any later step throws.
    built_.push_back(&o);
    ids_[fullId] = &o;
    if (parent) {
      o.parent_ = parent;
      parent->children_.push_back(&o);
    }

    if (j.contains("prefab")) {
      FillInstance(o, j, file, ptr, fullId);
      return;
    }
    if (j.contains("overrides")) throw SceneError{file, ptr + "/overrides", "overrides belong to prefab instances"};
    FillObject(o, j, file, ptr, scope);
  }

  /// A prefab's root is read like any object of a scene: the same keys, and a "prefab" of its
  /// own builds that prefab first, into the same instance.
  static void CheckObjectKeys(const nlohmann::json& j, const std::string& file, const std::string& ptr) {
    static const char* kKeys[] = {"id",    "name",       "tag",      "layer",  "active",    "position",   "rotation",
                                  "scale", "components", "children", "prefab", "overrides", "description"};
    for (auto& [key, value] : j.items()) {
      bool known = false;
      for (const char* k : kKeys) known = known || key == k;
      if (!known) throw SceneError{file, ptr + "/" + Escape(key), "unknown key"};
    }
  }

  /// Builds the prefab that `j` names into `o`, then what `j` adds: its own keys, parts and
  /// overrides, all in the instance's scope (instance/childId).
  void FillInstance(SceneObject& o, const nlohmann::json& j, const std::string& file, const std::string& ptr,
                    const std::string& scope) {
    if (!j["prefab"].is_string()) throw SceneError{file, ptr + "/prefab", "expected a prefab file path"};
    const std::string prefabFile = j["prefab"].get<std::string>();
    // Eight prefabs may be open inside one another and the ninth is refused. This also ends the
    // recursion for a prefab that contains itself. The counter is not restored on an error, since
    // the whole load is dropped then.
    if (++prefabDepth_ > 8) throw SceneError{file, ptr + "/prefab", "prefabs nest too deep"};
    const nlohmann::json& root = Prefab(prefabFile, file, ptr + "/prefab")["object"];
    // Counted before it is built: prefabs of prefabs can ask for more than memory holds.
    if (objectCount_ - 1 + PrefabSize(prefabFile) > kMaxObjectsPerLoad) throw TooManyObjects(file, ptr + "/prefab");
    CheckObjectKeys(root, prefabFile, "/object");
    if (root.contains("id") && !(root["id"].is_string() || root["id"].is_number_integer()))
      throw SceneError{prefabFile, "/object/id", "an id is a string or an integer"};
    // Inside the instance its root goes by the root id of each prefab built into it.
    PrefabRoot& names = prefabRoots_[scope];
    names.object = &o;
    // One instance can collect several names: if its prefab's root is itself an instance of
    // another prefab, the call below adds that root's id to the same entry, as the scope is
    // unchanged.
    if (root.contains("id")) names.localIds.push_back(IdText(root["id"]));
    if (root.contains("prefab")) {
      // Passes the same object and scope, so the inner prefab fills this object instead of
      // creating a child.
      FillInstance(o, root, prefabFile, "/object", scope);
    } else {
      if (root.contains("overrides"))
        throw SceneError{prefabFile, "/object/overrides", "overrides belong to prefab instances"};
      FillObject(o, root, prefabFile, "/object", scope);
    }
    --prefabDepth_;
    // Has to follow the prefab's own keys, so that the instance's name, transform and other
    // settings win.
    ApplyObjectKeys(o, j, file, ptr);
    // These parts are added to those of the prefab and replace none of them.
    if (j.contains("components") || j.contains("children")) FillParts(o, j, file, ptr, scope);
    if (j.contains("overrides")) {
      if (!j["overrides"].is_array()) throw SceneError{file, ptr + "/overrides", "expected an array"};
      // Queued after the prefab has been built, and so after any overrides inside it.
      // ApplyOverride runs in queue order, so when both set the same field the outer instance has
      // the last word.
      for (std::size_t i = 0; i < j["overrides"].size(); ++i)
        overrides_.push_back({&j["overrides"][i], file, ptr + "/overrides/" + std::to_string(i), scope});
    }
  }

  void FillObject(SceneObject& o, const nlohmann::json& j, const std::string& file, const std::string& ptr,
                  const std::string& scope) {
    ApplyObjectKeys(o, j, file, ptr);
    FillParts(o, j, file, ptr, scope);
  }

  // Attaches the components and builds the children. Component fields are only queued here,
  // because they may refer to objects that do not exist yet.
  void FillParts(SceneObject& o, const nlohmann::json& j, const std::string& file, const std::string& ptr,
                 const std::string& scope) {
    if (j.contains("components")) {
      const auto& comps = j["components"];
      if (!comps.is_array()) throw SceneError{file, ptr + "/components", "expected an array"};
      for (std::size_t i = 0; i < comps.size(); ++i) {
        const std::string cptr = ptr + "/components/" + std::to_string(i);
        const auto& c = comps[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          throw SceneError{file, cptr, "a component needs a \"type\""};
        const std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Get().Find(typeName);
        if (!type) throw SceneError{file, cptr + "/type", "unknown component class \"" + typeName + "\""};
        // A type without a create function is registered but cannot be instantiated, so a scene
        // may not name it directly.
        if (!type->create) throw SceneError{file, cptr + "/type", "\"" + typeName + "\" is abstract"};
        std::unique_ptr<SceneComponent> component = type->create();
        // Needed before the fields are read: ReadFieldsOf finds them through the component's
        // type().
        component->type_ = type;
        if (c.contains("enabled")) {
          if (!c["enabled"].is_boolean()) throw SceneError{file, cptr + "/enabled", "expected true or false"};
          component->enabled_ = c["enabled"].get<bool>();
        }
        SceneComponent* raw = o.Attach(std::move(component));
        pendingFields_.push_back({raw, &c, file, cptr, scope});
      }
    }
    if (j.contains("children")) {
      const auto& children = j["children"];
      if (!children.is_array()) throw SceneError{file, ptr + "/children", "expected an array"};
      // Raised around the loop so that BuildObject sees the children's level. Roots are at 0, so
      // levels 0 to 255 are accepted.
      ++depth_;
      for (std::size_t i = 0; i < children.size(); ++i)
        BuildObject(children[i], file, ptr + "/children/" + std::to_string(i), scope, &o);
      --depth_;
    }
  }

  // Sets each field named in the JSON and leaves the others as they are. With skipReserved, "type"
  // and "enabled" are passed over, because a component entry holds them beside its fields; in an
  // override's "fields" object they count as ordinary field names. A FieldError carries a pointer
  // relative to the field, which is joined here to the full path.
  void ReadFieldsOf(SceneComponent& component, const nlohmann::json& j, const std::string& file, const std::string& ptr,
                    bool skipReserved) {
    const ComponentType& type = component.type();
    for (auto& [key, value] : j.items()) {
      if (skipReserved && (key == "type" || key == "enabled")) continue;
      const FieldInfo* field = type.FindField(key);
      if (!field) throw SceneError{file, ptr + "/" + Escape(key), "unknown field of " + type.name};
      try {
        field->read(component, value, *this);
      } catch (const FieldError& e) {
        throw SceneError{file, ptr + "/" + Escape(key) + e.pointer, e.message};
      }
    }
  }

  void ReadFields(const Pending& p) {
    // ResolveObject reads this member when a field's reader calls back through the context, so it
    // must be set before each component is read.
    currentScope_ = p.scope;
    ReadFieldsOf(*p.component, *p.json, p.file, p.pointer, true);
  }

  // Finds the component that "ref" and "component" name, starting from the instance's scope, and
  // writes the given fields over the values already read. "ref" may name the prefab's root by its
  // own id, or a nested object by path, such as "lamp/bulb".
  void ApplyOverride(const PendingOverride& o) {
    const nlohmann::json& j = *o.json;
    if (!j.is_object() || !j.contains("ref") || !j.contains("component") || !j["component"].is_string() ||
        !j.contains("fields") || !j["fields"].is_object())
      throw SceneError{o.file, o.pointer, "an override is {\"ref\": id, \"component\": Type, \"fields\": {…}}"};
    currentScope_ = o.scope;
    SceneObject* target = nullptr;
    if (j["ref"].is_string()) target = ResolveObject(j["ref"].get<std::string>());
    if (!target) throw SceneError{o.file, o.pointer + "/ref", "no object with this id in the prefab"};
    SceneComponent* c = detail::FindComponentByTypeName(*target, j["component"].get<std::string>());
    if (!c) throw SceneError{o.file, o.pointer + "/component", "the object has no such component"};
    ReadFieldsOf(*c, j["fields"], o.file, o.pointer + "/fields", false);
  }

  World& world_;
  std::string label_;
  // Keyed by full id, scope included; this is also the check for duplicates.
  std::map<std::string, SceneObject*> ids_;
  // Keyed by the full id of the instance, which is the scope of everything inside it.
  std::map<std::string, PrefabRoot> prefabRoots_;
  std::map<std::string, nlohmann::json> prefabs_;
  std::vector<SceneObject*> built_;
  std::vector<Pending> pendingFields_;
  std::vector<PendingOverride> overrides_;
  std::string currentScope_;
  int prefabDepth_ = 0;
  std::optional<std::string> sceneName_;
  int depth_ = 0;  // of the object being built: 0 for a root
  // Already includes the object being filled. FillInstance therefore takes 1 off before adding the
  // prefab's size, which counts that same object as its root: with 10 counted, a 4-object prefab
  // leads to 13.
  std::size_t objectCount_ = 0;
  std::map<std::string, std::size_t> prefabSizes_;
};

// Reads the file, builds it under a label for error messages, and takes over the name and label
// only on success. If the file gives no name, the file name without its extension is used.
SceneLoadResult World::LoadSceneFile(const std::string& path) {
  Result<std::string> read = ReadTextFile(path);
  if (!read) return SceneLoadResult::Failure(FormatError(path, "/", "cannot read the file: " + read.error));
  std::string label = path;
  const std::string& content = project_.contentDir;
  // Shortens paths under the content directory: with contentDir "/data/game",
  // "/data/game/levels/one.json" becomes "content/levels/one.json". The added slash keeps a
  // sibling such as "/data/game2" from matching.
  if (label.rfind(content + "/", 0) == 0) label = "content/" + label.substr(content.size() + 1);
  SceneBuilder builder(*this, label);
  SceneLoadResult r = builder.Build(*read);
  if (r.ok()) {
    sceneName_ = builder.sceneName().value_or(std::filesystem::path(path).stem().string());
    sceneLabel_ = label;
  }
  return r;
}

SceneLoadResult World::LoadSceneJson(std::string_view json, std::string_view label) {
  SceneBuilder builder(*this, std::string(label));
  SceneLoadResult r = builder.Build(json);
  if (r.ok()) sceneLabel_ = label;
  return r;
}

namespace detail {

// Returns the first component in the object's list whose type passes IsA, or null, so with several
// matches the later ones cannot be reached by name.
SceneComponent* FindComponentByTypeName(SceneObject& object, std::string_view typeName) {
  for (const auto& c : object.components())
    if (c->type().IsA(typeName)) return c.get();
  return nullptr;
}

nlohmann::json WriteObjectRef(const SceneObject* object) {
  if (!object) return nullptr;
  return {{"ref", object->fileId()}};
}

nlohmann::json WriteComponentRef(const SceneComponent* component) {
  if (!component) return nullptr;
  return {{"ref", component->object().fileId()}, {"component", std::string(component->typeName())}};
}

// JSON null is a valid empty reference and gives a null pointer, while an id that resolves to
// nothing is an error. Integer and string ids are treated alike: 7 and "7" name the same object.
SceneObject* ReadObjectRef(const nlohmann::json& j, FieldReadContext& ctx) {
  if (j.is_null()) return nullptr;
  if (!j.is_object() || !j.contains("ref") || !(j["ref"].is_string() || j["ref"].is_number_integer()))
    throw FieldError{"expected {\"ref\": id} or null", ""};
  const std::string id = IdText(j["ref"]);
  SceneObject* o = ctx.ResolveObject(id);
  if (!o) throw FieldError{"dangling reference: no object with id \"" + id + "\"", "/ref"};
  return o;
}

// With "component" given, the match must both have that type and pass accept; there is no fallback
// to another component. Without it, the first component that accept takes is used. Null comes back
// only for a null reference, and a missing match throws.
SceneComponent* ReadComponentRef(const nlohmann::json& j, FieldReadContext& ctx,
                                 const std::function<bool(SceneComponent*)>& accept, const char*) {
  SceneObject* o = ReadObjectRef(j, ctx);
  if (!o) return nullptr;
  if (j.contains("component")) {
    if (!j["component"].is_string()) throw FieldError{"expected a component class name", "/component"};
    const std::string typeName = j["component"].get<std::string>();
    for (const auto& c : o->components())
      if (c->type().IsA(typeName) && accept(c.get())) return c.get();
    throw FieldError{"object \"" + o->fileId() + "\" has no " + typeName + " of the field's class", "/component"};
  }
  for (const auto& c : o->components())
    if (accept(c.get())) return c.get();
  throw FieldError{"object \"" + o->fileId() + "\" has no component of the field's class", "/ref"};
}

// Adds one binding per list entry, each resolved to a live target and a bindable method of its
// type. Any faulty entry throws, which fails the load.
void ReadSignalBindings(SignalBase& signal, const nlohmann::json& j, FieldReadContext& ctx) {
  if (!j.is_array()) throw FieldError{"expected a list of bindings {ref, component, method}", ""};
  for (std::size_t i = 0; i < j.size(); ++i) {
    const auto& b = j[i];
    const std::string at = "/" + std::to_string(i);
    if (!b.is_object() || !b.contains("method") || !b["method"].is_string() || !b.contains("component") ||
        !b["component"].is_string())
      throw FieldError{"expected {\"ref\": id, \"component\": Type, \"method\": Name}", at};
    SceneComponent* target = nullptr;
    try {
      target = ReadComponentRef(
          b, ctx, [](SceneComponent*) { return true; }, "");
    } catch (FieldError& e) {
      // Puts the entry's index in front and rethrows: a bad "ref" in the third binding changes
      // from "/ref" to "/2/ref", and ReadFieldsOf then prepends the component and field.
      e.pointer = at + e.pointer;
      throw;
    }
    if (!target) throw FieldError{"a binding needs a target", at + "/ref"};
    const std::string method = b["method"].get<std::string>();
    const BindableMethod* m = target->type().FindMethod(method);
    if (!m) throw FieldError{target->type().name + " has no bindable method " + method, at + "/method"};
    SignalBinding binding;
    binding.target = target;
    binding.method = m;
    if (b.contains("argument")) {
      const auto& a = b["argument"];
      // Integers are tested before numbers in general, because is_number is true for them as well:
      // 3 is stored as an int and 3.0 as a float.
      if (a.is_boolean())
        binding.argument = a.get<bool>();
      else if (a.is_number_integer())
        binding.argument = Take(JsonToInteger<int>(a), at + "/argument");
      else if (a.is_number())
        binding.argument = ReadFloat(a, at + "/argument");
      else if (a.is_string())
        binding.argument = a.get<std::string>();
      else
        throw FieldError{"a fixed argument is a bool, number or string", at + "/argument"};
    }
    signal.AddBinding(binding);
  }
}

nlohmann::json WriteSignalBindings(const SignalBase& signal) {
  nlohmann::json out = nlohmann::json::array();
  for (const SignalBinding& b : signal.bindings()) {
    nlohmann::json e = WriteComponentRef(b.target.Get());
    // A binding whose target is gone is still written, with just its method, so the output has one
    // entry for each binding.
    if (e.is_null()) e = nlohmann::json::object();
    e["method"] = b.method ? b.method->name : "";
    out.push_back(std::move(e));
  }
  return out;
}

void CopySignalBindings(const SignalBase& from, SignalBase& to, const CopyMap& map) {
  for (const SignalBinding& b : from.bindings()) {
    SignalBinding copy = b;
    // Points the copy at whatever the map gives for the original target. A binding whose target no
    // longer exists is copied unchanged.
    if (SceneComponent* t = b.target.Get()) copy.target = map.MapComponent(t);
    to.AddBinding(copy);
  }
}

}  // namespace detail
}  // namespace vorn
