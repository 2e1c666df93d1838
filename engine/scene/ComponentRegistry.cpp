/*
 * Stores the component types and finds them by name or by C++ type. Add marks the table
 * unresolved; the next look-up links each type to its base by name and rebuilds the flattened
 * field lists, so classes can register in any order.
 */
#include "engine/scene/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/scene/SceneComponent.h"

namespace vorn {

namespace {
std::vector<const FieldInfo*> CollectFields(const ComponentType& type) {
  std::vector<const FieldInfo*> out;
  // The recursion puts base fields first; a field registered again moves to the derived class's
  // place, so base {a, b} and derived {a} give {b, a}.
  if (type.base) out = CollectFields(*type.base);
  for (const FieldInfo& f : type.fields) {
    // a derived class re-registering a base field replaces it
    std::erase_if(out, [&](const FieldInfo* g) { return g->name == f.name; });
    out.push_back(&f);
  }
  return out;
}
}  // namespace

ComponentRegistry& ComponentRegistry::Get() {
  // Built on the first call, so registrations that run during static initialisation find it ready
  // whichever source file comes first.
  static ComponentRegistry registry;
  return registry;
}

ComponentType& ComponentRegistry::Add(ComponentType type) {
  // The unique_ptr keeps each type at a fixed address, so references and base pointers survive
  // growth of types_.
  types_.push_back(std::make_unique<ComponentType>(std::move(type)));
  resolved_ = false;
  return *types_.back();
}

void ComponentRegistry::ResolveBases() {
  if (resolved_) return;
  for (auto& t : types_) {
    t->base = nullptr;
    if (t->baseName.empty()) continue;
    for (auto& b : types_)
      if (b->name == t->baseName) t->base = b.get();
  }
  // Runs after the bases are linked, because collecting walks the whole base chain.
  for (auto& t : types_) t->allFields = CollectFields(*t);
  resolved_ = true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  ResolveBases();
  for (auto& t : types_)
    if (t->name == name && t->type != typeid(void)) return t.get();
  return nullptr;
}

const ComponentType& ComponentRegistry::Of(const std::type_info& info) {
  ResolveBases();
  for (auto& t : types_)
    if (t->type == info) return *t;
  // A class that never registered (a test's helper component, say): name it after the C++ type.
  int status = 0;
  // The demangler allocates with malloc, hence the free below; on failure the mangled name is
  // used.
  char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : info.name();
  std::free(demangled);
  // Keeps what follows the last ::, so game::Spinner becomes Spinner.
  if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
  ComponentType type;
  type.name = name;
  type.type = info;
  return Add(std::move(type));
}

std::vector<const ComponentType*> ComponentRegistry::All() {
  ResolveBases();
  std::vector<const ComponentType*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return base ? base->FindField(fieldName) : nullptr;
}

const BindableMethod* ComponentType::FindMethod(std::string_view methodName) const {
  for (const BindableMethod& m : methods)
    if (m.name == methodName) return &m;
  return base ? base->FindMethod(methodName) : nullptr;
}

bool ComponentType::IsA(std::string_view typeName) const {
  for (const ComponentType* t = this; t; t = t->base)
    if (t->name == typeName) return true;
  return false;
}

}  // namespace vorn
