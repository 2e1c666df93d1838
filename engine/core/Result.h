#pragma once
#include <optional>
#include <string>
#include <utility>

namespace vorn {

/// What reading outside data gives back: a value, or a message saying what is wrong with the
/// data. Loaders write the message as "FILE: /json/pointer: what is wrong".
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  static Result Failure(std::string message) {
    Result r;
    r.error = std::move(message);
    return r;
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T&& operator*() && { return *std::move(value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

  /// Empty when ok().
  std::string error;

 private:
  Result() = default;
  std::optional<T> value_;
};

/// A Result without a value: only success or the message.
template <>
class Result<void> {
 public:
  Result() = default;
  static Result Failure(std::string message) {
    Result r;
    r.error = std::move(message);
    return r;
  }

  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }

  /// Empty when ok().
  std::string error;
};

}  // namespace vorn
