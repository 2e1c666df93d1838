#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"

namespace vorn {

class SceneComponent;

/// The value a bound method receives: nothing, the raised value, or a fixed one from the scene file.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3>;

/// A method that scene data may bind to a Signal or call from the runner (--invoke).
struct BindableMethod {
  std::string name;
  /// Calls the method on a component of the registered class. A method without a parameter
  /// ignores the argument; one with a parameter takes the argument converted to its type.
  std::function<void(SceneComponent&, const MethodArg&)> invoke;
  bool takesArgument = false;
};

/// A scene-file binding of a Signal to a component's method.
struct SignalBinding {
  Ref<SceneComponent> target;
  const BindableMethod* method = nullptr;
  /// Passed instead of the raised value when set.
  MethodArg argument;
};

using ListenerId = uint64_t;

/// Common part of Signal<> and Signal<T>, for loading, copying and dumping bindings.
class SignalBase {
 public:
  virtual ~SignalBase() = default;
  virtual void AddBinding(const SignalBinding& binding) = 0;
  const std::vector<SignalBinding>& bindings() const { return bindings_; }

 protected:
  std::vector<SignalBinding> bindings_;
};

/// A list of listeners raised synchronously in the order they were added. A listener may add
/// or remove listeners while it runs: removed ones are not called again, added ones are called
/// later in the same raise. A listener tied to a component is skipped once that component's
/// object is destroyed.
template <class... Args>
class Signal final : public SignalBase {
  static_assert(sizeof...(Args) <= 1, "a Signal carries no argument or one");

 public:
  /// `owner` ties the listener's life to a component: it is skipped after the owner is destroyed.
  ListenerId AddListener(std::function<void(Args...)> fn, const SceneComponent* owner = nullptr) {
    Listener l;
    l.id = ++nextId_;
    l.fn = std::move(fn);
    if (owner) {
      l.owner = detail::OwnerOf(owner);
      l.hasOwner = true;
    }
    listeners_.push_back(std::make_unique<Listener>(std::move(l)));
    return listeners_.back()->id;
  }

  void RemoveListener(ListenerId id) {
    for (auto& l : listeners_) {
      if (l->id == id && !l->removed) {
        l->removed = true;
        ++removedCount_;
        break;
      }
    }
    Compact();
  }

  void RemoveAllListeners() {
    for (auto& l : listeners_) l->removed = true;
    removedCount_ = listeners_.size();
    Compact();
  }

  void Raise(Args... args) {
    ++raising_;
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
      // listeners live behind stable pointers and are only erased after the raise
      Listener* l = listeners_[i].get();
      if (l->removed) continue;
      if (l->hasOwner && !detail::IsAlive(l->owner)) continue;
      l->fn(args...);
    }
    --raising_;
    Compact();
  }

  std::size_t ListenerCount() const { return listeners_.size() - removedCount_; }

  void AddBinding(const SignalBinding& binding) override {
    bindings_.push_back(binding);
    SignalBinding b = binding;
    Listener l;
    l.id = ++nextId_;
    l.fn = [b](Args... args) {
      SceneComponent* target = b.target.Get();
      if (!target || !b.method) return;
      if (!std::holds_alternative<std::monostate>(b.argument)) {
        b.method->invoke(*target, b.argument);
      } else {
        b.method->invoke(*target, ToArg(args...));
      }
    };
    l.owner = b.target.owner();
    l.hasOwner = true;
    listeners_.push_back(std::make_unique<Listener>(std::move(l)));
  }

 private:
  struct Listener {
    ListenerId id = 0;
    std::function<void(Args...)> fn;
    detail::Owner owner;
    bool hasOwner = false;
    bool removed = false;
  };

  static MethodArg ToArg() { return std::monostate{}; }
  template <class T>
  static MethodArg ToArg(const T& value) {
    return MethodArg(value);
  }

  void Compact() {
    if (raising_ > 0 || removedCount_ == 0) return;
    std::erase_if(listeners_, [](const std::unique_ptr<Listener>& l) { return l->removed; });
    removedCount_ = 0;
  }

  std::vector<std::unique_ptr<Listener>> listeners_;
  ListenerId nextId_ = 0;
  std::size_t removedCount_ = 0;
  int raising_ = 0;
};

}  // namespace vorn
