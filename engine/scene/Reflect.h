#pragma once
// Registering a component class: its scene-file fields and its bindable methods.
//
//   class Spinner : public vorn::SceneComponent {
//     VORN_COMPONENT(Spinner);
//    public:
//     float speed = 90;   // the default lives here, in the member initialiser
//   };
//   // in Spinner.cpp:
//   VORN_REGISTER_COMPONENT(Spinner, "")
//   void Spinner::Reflect(vorn::TypeBuilder<Spinner>& type) { type.Field("speed", &Spinner::speed); }
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace vorn {

/// How a field type is read from a scene file, written to a dump and copied to a spawned copy.
/// Specialise it for a new field type.
template <class T, class Enable = void>
struct FieldTraits;

namespace detail {
/// A float as the double with the same shortest decimal form, so dumps read 0.3, not 0.30000001.
/// Written with printf and strtof/strtod, not float to_chars, which older libc++ lacks. Among
/// the shortest forms that read back as `v`, the one nearest to it wins, as to_chars picks:
/// the correctly rounded one or, at a power of two where the gap below is narrower, its
/// neighbour one last digit away; a whole number written out in full keeps all its digits.
inline double JsonFloat(float v) {
  if (!std::isfinite(v) || v == 0) return v;
  char text[48];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(v));
    // "d.ddde±x" as an integer mantissa and a decimal exponent, free of the locale's point.
    long long mantissa = 0;
    const char* c = text;
    const bool negative = *c == '-';
    if (negative) ++c;
    for (; *c && *c != 'e'; ++c)
      if (*c >= '0' && *c <= '9') mantissa = mantissa * 10 + (*c - '0');
    const int exponent = std::atoi(c + 1) - (digits - 1);
    // The correctly rounded form first; only when it does not read back can a neighbour.
    for (long long candidate : {mantissa, mantissa - 1, mantissa + 1}) {
      if (candidate <= 0) continue;
      std::snprintf(text, sizeof text, "%s%llde%d", negative ? "-" : "", candidate, exponent);
      if (std::strtof(text, nullptr) != v) continue;
      // A large whole number is shorter written out in full than with an exponent, and then
      // every digit of the float is kept: 67108872, not 6.710887e+07.
      int count = 0;
      for (long long m = candidate; m > 0; m /= 10) ++count;
      const int magnitude = exponent + count - 1;
      const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + (magnitude >= 100 || magnitude <= -100 ? 3 : 2);
      if (magnitude + 1 > count && magnitude + 1 <= scientificLength) return v;
      return std::strtod(text, nullptr);
    }
  }
  return v;
}
inline const char* JsonTypeName(const nlohmann::json& j) { return j.type_name(); }
[[noreturn]] inline void Expected(const char* what, const nlohmann::json& j) {
  throw FieldError{std::string("expected ") + what + ", found " + JsonTypeName(j), ""};
}
/// Throws the reader's message as a FieldError at `pointer`.
template <class T>
T Take(Result<T> value, std::string_view pointer = {}) {
  if (!value) throw FieldError{std::move(value.error), std::string(pointer)};
  return *std::move(value);
}
inline float ReadFloat(const nlohmann::json& j, std::string_view pointer = {}) { return Take(JsonToFloat(j), pointer); }
inline void ExpectArray(const nlohmann::json& j, std::size_t minSize, std::size_t maxSize, const char* what) {
  if (!j.is_array() || j.size() < minSize || j.size() > maxSize) Expected(what, j);
}
}  // namespace detail

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(T& out, const nlohmann::json& j, FieldReadContext&) {
    if constexpr (std::is_same_v<T, float>)
      out = detail::ReadFloat(j);
    else
      out = static_cast<T>(detail::Take(JsonToDouble(j)));
  }
  static nlohmann::json Write(const T& v) {
    if constexpr (std::is_same_v<T, float>)
      return detail::JsonFloat(v);
    else
      return v;
  }
  static void Copy(const T& from, T& to, const CopyMap&) { to = from; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(T& out, const nlohmann::json& j, FieldReadContext&) { out = detail::Take(JsonToInteger<T>(j)); }
  static nlohmann::json Write(const T& v) { return v; }
  static void Copy(const T& from, T& to, const CopyMap&) { to = from; }
};

/// Enumerations are written as their integer values.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(T& out, const nlohmann::json& j, FieldReadContext&) {
    out = static_cast<T>(detail::Take(JsonToInteger<std::underlying_type_t<T>>(j)));
  }
  static nlohmann::json Write(const T& v) { return static_cast<long long>(v); }
  static void Copy(const T& from, T& to, const CopyMap&) { to = from; }
};

template <>
struct FieldTraits<bool> {
  static void Read(bool& out, const nlohmann::json& j, FieldReadContext&) {
    if (!j.is_boolean()) detail::Expected("true or false", j);
    out = j.get<bool>();
  }
  static nlohmann::json Write(const bool& v) { return v; }
  static void Copy(const bool& from, bool& to, const CopyMap&) { to = from; }
};

template <>
struct FieldTraits<std::string> {
  static void Read(std::string& out, const nlohmann::json& j, FieldReadContext&) {
    if (!j.is_string()) detail::Expected("a string", j);
    out = j.get<std::string>();
  }
  static nlohmann::json Write(const std::string& v) { return v; }
  static void Copy(const std::string& from, std::string& to, const CopyMap&) { to = from; }
};

template <>
struct FieldTraits<Vec2> {
  static void Read(Vec2& out, const nlohmann::json& j, FieldReadContext&) {
    detail::ExpectArray(j, 2, 2, "[x, y]");
    out = {detail::ReadFloat(j[0], "/0"), detail::ReadFloat(j[1], "/1")};
  }
  static nlohmann::json Write(const Vec2& v) { return {detail::JsonFloat(v.x), detail::JsonFloat(v.y)}; }
  static void Copy(const Vec2& from, Vec2& to, const CopyMap&) { to = from; }
};

template <>
struct FieldTraits<Vec3> {
  static void Read(Vec3& out, const nlohmann::json& j, FieldReadContext&) {
    detail::ExpectArray(j, 3, 3, "[x, y, z]");
    out = {detail::ReadFloat(j[0], "/0"), detail::ReadFloat(j[1], "/1"), detail::ReadFloat(j[2], "/2")};
  }
  static nlohmann::json Write(const Vec3& v) {
    return {detail::JsonFloat(v.x), detail::JsonFloat(v.y), detail::JsonFloat(v.z)};
  }
  static void Copy(const Vec3& from, Vec3& to, const CopyMap&) { to = from; }
};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quat> {
  static void Read(Quat& out, const nlohmann::json& j, FieldReadContext&) {
    detail::ExpectArray(j, 3, 3, "Euler angles [x, y, z]");
    out = Quat::Euler(detail::ReadFloat(j[0], "/0"), detail::ReadFloat(j[1], "/1"), detail::ReadFloat(j[2], "/2"));
  }
  static nlohmann::json Write(const Quat& q) {
    const Vec3 e = q.EulerAngles();
    return {detail::JsonFloat(e.x), detail::JsonFloat(e.y), detail::JsonFloat(e.z)};
  }
  static void Copy(const Quat& from, Quat& to, const CopyMap&) { to = from; }
};

/// Colours are [r, g, b] or [r, g, b, a], each 0..1.
template <>
struct FieldTraits<Rgba> {
  static void Read(Rgba& out, const nlohmann::json& j, FieldReadContext&) {
    detail::ExpectArray(j, 3, 4, "[r, g, b, a]");
    out = {detail::ReadFloat(j[0], "/0"), detail::ReadFloat(j[1], "/1"), detail::ReadFloat(j[2], "/2"),
           j.size() == 4 ? detail::ReadFloat(j[3], "/3") : 1.0f};
  }
  static nlohmann::json Write(const Rgba& c) {
    using detail::JsonFloat;
    return {JsonFloat(c.r), JsonFloat(c.g), JsonFloat(c.b), JsonFloat(c.a)};
  }
  static void Copy(const Rgba& from, Rgba& to, const CopyMap&) { to = from; }
};

namespace detail {
SceneComponent* FindComponentByTypeName(SceneObject& object, std::string_view typeName);
nlohmann::json WriteObjectRef(const SceneObject* object);
nlohmann::json WriteComponentRef(const SceneComponent* component);
/// Reads {"ref": id} and returns the object; null JSON gives nullptr.
SceneObject* ReadObjectRef(const nlohmann::json& j, FieldReadContext& ctx);
/// Reads {"ref": id, "component": Type}; without "component" the first component that
/// `accept` takes on the object is used.
SceneComponent* ReadComponentRef(const nlohmann::json& j, FieldReadContext& ctx,
                                 const std::function<bool(SceneComponent*)>& accept, const char* expected);
}  // namespace detail

template <>
struct FieldTraits<Ref<SceneObject>> {
  static void Read(Ref<SceneObject>& out, const nlohmann::json& j, FieldReadContext& ctx) {
    out = detail::ReadObjectRef(j, ctx);
  }
  static nlohmann::json Write(const Ref<SceneObject>& r) { return detail::WriteObjectRef(r.Get()); }
  static void Copy(const Ref<SceneObject>& from, Ref<SceneObject>& to, const CopyMap& map) {
    to = from.Get() ? map.MapObject(from.Get()) : nullptr;
  }
};

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<SceneComponent, T>>> {
  static void Read(Ref<T>& out, const nlohmann::json& j, FieldReadContext& ctx) {
    SceneComponent* c = detail::ReadComponentRef(
        j, ctx, [](SceneComponent* s) { return dynamic_cast<T*>(s) != nullptr; }, typeid(T).name());
    out = c ? dynamic_cast<T*>(c) : nullptr;
  }
  static nlohmann::json Write(const Ref<T>& r) { return detail::WriteComponentRef(r.Get()); }
  static void Copy(const Ref<T>& from, Ref<T>& to, const CopyMap& map) {
    to = from.Get() ? dynamic_cast<T*>(map.MapComponent(from.Get())) : nullptr;
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void Read(std::vector<T>& out, const nlohmann::json& j, FieldReadContext& ctx) {
    if (!j.is_array()) detail::Expected("an array", j);
    std::vector<T> values(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        FieldTraits<T>::Read(values[i], j[i], ctx);
      } catch (FieldError& e) {
        e.pointer = "/" + std::to_string(i) + e.pointer;
        throw;
      }
    }
    out = std::move(values);
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    nlohmann::json out = nlohmann::json::array();
    for (const T& e : v) out.push_back(FieldTraits<T>::Write(e));
    return out;
  }
  static void Copy(const std::vector<T>& from, std::vector<T>& to, const CopyMap& map) {
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) FieldTraits<T>::Copy(from[i], to[i], map);
  }
};

namespace detail {
void ReadSignalBindings(SignalBase& signal, const nlohmann::json& j, FieldReadContext& ctx);
nlohmann::json WriteSignalBindings(const SignalBase& signal);
void CopySignalBindings(const SignalBase& from, SignalBase& to, const CopyMap& map);

template <class A>
A ArgAs(const MethodArg& arg) {
  if (const A* a = std::get_if<A>(&arg)) return *a;
  if constexpr (std::is_same_v<A, float>) {
    if (const int* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
  }
  if constexpr (std::is_same_v<A, int>) {
    if (const float* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
  }
  return A{};
}
template <class A>
inline constexpr bool kIsMethodArg =
    std::is_same_v<A, bool> || std::is_same_v<A, int> || std::is_same_v<A, float> || std::is_same_v<A, std::string> ||
    std::is_same_v<A, Vec2> || std::is_same_v<A, Vec3>;
}  // namespace detail

/// Collects the fields and methods of component class C at registration.
template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  /// A reflected field under its scene-file name. Members of a base class may be given too.
  template <class F, class Owner>
  TypeBuilder& Field(std::string name, F Owner::*member) {
    static_assert(std::is_base_of_v<Owner, C>);
    FieldInfo info;
    info.name = std::move(name);
    if constexpr (std::is_base_of_v<SignalBase, F>) {
      info.read = [member](SceneComponent& c, const nlohmann::json& j, FieldReadContext& ctx) {
        detail::ReadSignalBindings(static_cast<C&>(c).*member, j, ctx);
      };
      info.write = [member](const SceneComponent& c) {
        return detail::WriteSignalBindings(static_cast<const C&>(c).*member);
      };
      info.copy = [member](const SceneComponent& from, SceneComponent& to, const CopyMap& map) {
        detail::CopySignalBindings(static_cast<const C&>(from).*member, static_cast<C&>(to).*member, map);
      };
    } else {
      info.read = [member](SceneComponent& c, const nlohmann::json& j, FieldReadContext& ctx) {
        FieldTraits<F>::Read(static_cast<C&>(c).*member, j, ctx);
      };
      info.write = [member](const SceneComponent& c) {
        return FieldTraits<F>::Write(static_cast<const C&>(c).*member);
      };
      info.copy = [member](const SceneComponent& from, SceneComponent& to, const CopyMap& map) {
        FieldTraits<F>::Copy(static_cast<const C&>(from).*member, static_cast<C&>(to).*member, map);
      };
    }
    type_.fields.push_back(std::move(info));
    return *this;
  }

  /// A method scene data may bind to a Signal or the runner may call.
  template <class Owner>
  TypeBuilder& Method(std::string name, void (Owner::*method)()) {
    static_assert(std::is_base_of_v<Owner, C>);
    type_.methods.push_back(
        {std::move(name), [method](SceneComponent& c, const MethodArg&) { (static_cast<C&>(c).*method)(); }, false});
    return *this;
  }
  template <class Owner, class A>
  TypeBuilder& Method(std::string name, void (Owner::*method)(A)) {
    static_assert(std::is_base_of_v<Owner, C>);
    using Arg = std::remove_cvref_t<A>;
    static_assert(detail::kIsMethodArg<Arg>, "bindable methods take bool, int, float, string, Vec2 or Vec3");
    type_.methods.push_back(
        {std::move(name),
         [method](SceneComponent& c, const MethodArg& arg) { (static_cast<C&>(c).*method)(detail::ArgAs<Arg>(arg)); },
         true});
    return *this;
  }

 private:
  ComponentType& type_;
};

namespace detail {
template <class C>
bool RegisterComponentType(const char* name, const char* baseName) {
  ComponentType type;
  type.name = name;
  type.baseName = baseName;
  type.type = typeid(C);
  type.tickSteps = TickStepsOf<C>();
  if constexpr (!std::is_abstract_v<C>) type.create = [] { return std::unique_ptr<SceneComponent>(new C()); };
  ComponentType& stored = ComponentRegistry::Get().Add(std::move(type));
  TypeBuilder<C> builder(stored);
  C::Reflect(builder);
  return true;
}
}  // namespace detail

}  // namespace vorn

/// In the component's .cpp, in its namespace: registers the class under its own name, with the
/// registered base class whose fields it inherits ("" for none).
#define VORN_REGISTER_COMPONENT(Class, BaseName)               \
  [[maybe_unused]] static const bool vorn_registered_##Class = \
      ::vorn::detail::RegisterComponentType<Class>(#Class, BaseName);
