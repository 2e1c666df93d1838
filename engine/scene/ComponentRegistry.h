#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Signal.h"

namespace vorn {

class SceneObject;
class SceneComponent;

/// Bad field data; `pointer` is relative to the field (empty for the field itself).
struct FieldError {
  std::string message;
  std::string pointer;
};

/// What reading a field needs from the scene being loaded.
class FieldReadContext {
 public:
  virtual ~FieldReadContext() = default;
  /// The object with this scene-file id (nearest enclosing prefab scope first), or nullptr.
  virtual SceneObject* ResolveObject(std::string_view id) = 0;
};

/// Template-to-copy correspondence used when a template is spawned.
class CopyMap {
 public:
  virtual ~CopyMap() = default;
  /// The copy's counterpart of a template object, or the object itself when it is outside the template.
  virtual SceneObject* MapObject(SceneObject* templateObject) const = 0;
  virtual SceneComponent* MapComponent(SceneComponent* templateComponent) const = 0;
};

/// One reflected field: its scene-file name and how to read, write (dump) and copy it.
struct FieldInfo {
  std::string name;
  std::function<void(SceneComponent&, const nlohmann::json&, FieldReadContext&)> read;
  std::function<nlohmann::json(const SceneComponent&)> write;
  std::function<void(const SceneComponent& from, SceneComponent& to, const CopyMap&)> copy;
};

/// A registered component class.
struct ComponentType {
  std::string name;
  std::string baseName;  ///< registered base class whose fields and methods are inherited
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<SceneComponent>()> create;  ///< empty for abstract classes
  std::vector<FieldInfo> fields;                            ///< own fields only
  std::vector<BindableMethod> methods;                      ///< own methods only
  /// TickStep bits (SceneComponent.h) of the per-step hooks the class overrides; all of them for
  /// an unregistered class, which is then simply visited in every step.
  uint8_t tickSteps = 7;
  const ComponentType* base = nullptr;  ///< resolved on first lookup

  /// Own and inherited fields, base fields first (worked out once, when the registry resolves
  /// its base classes, so spawning and dumping do not rebuild the list).
  const std::vector<const FieldInfo*>& AllFields() const { return allFields; }
  std::vector<const FieldInfo*> allFields;
  const FieldInfo* FindField(std::string_view fieldName) const;
  const BindableMethod* FindMethod(std::string_view methodName) const;
  bool IsA(std::string_view typeName) const;
};

/// Every component class by its class name. Classes register themselves once, next to
/// their definition (VORN_REGISTER_COMPONENT); loading, copying, dumping and binding all go
/// through this table.
class ComponentRegistry {
 public:
  static ComponentRegistry& Get();
  ComponentType& Add(ComponentType type);
  const ComponentType* Find(std::string_view name);
  /// The registered type of a C++ class; an unregistered class gets a type named after it
  /// with no fields.
  const ComponentType& Of(const std::type_info& info);
  std::vector<const ComponentType*> All();

 private:
  void ResolveBases();
  std::vector<std::unique_ptr<ComponentType>> types_;
  bool resolved_ = false;
};

}  // namespace vorn
