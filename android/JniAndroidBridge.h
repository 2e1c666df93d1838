#pragma once
#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Services.h"

namespace vorn {

/// The bridge to the Android runtime over JNI. Handles are global references it owns until it
/// is destroyed. Every call runs on the thread whose `env` it was given. A Java exception (a
/// missing class, field or method, or one thrown by the callee) is cleared and logged as an
/// error; the call then gives no handle, and calls on no handle do nothing.
class JniAndroidBridge final : public AndroidBridge {
 public:
  /// `classLoader` loads the app's own classes: on a phone the activity's class loader, since a
  /// native thread's FindClass sees only the system's classes. Null: plain FindClass.
  JniAndroidBridge(JNIEnv* env, jobject classLoader);
  ~JniAndroidBridge() override;
  JniAndroidBridge(const JniAndroidBridge&) = delete;
  JniAndroidBridge& operator=(const JniAndroidBridge&) = delete;

  /// `className` with dots, as Java writes it ("com.example.Thing").
  AndroidObject FindClass(std::string_view className) override;
  /// A public static field of any object type.
  AndroidObject GetStaticObjectField(AndroidObject cls, std::string_view field) override;
  /// A public method returning an object; the arguments pick the overload (string: String,
  /// int64_t: long, vector: long[], int32_t: int).
  AndroidObject CallObject(AndroidObject target, std::string_view method, const std::vector<AndroidArg>& args) override;
  /// A public method returning void.
  void Call(AndroidObject target, std::string_view method, const std::vector<AndroidArg>& args) override;

  /// The object behind a handle (null for none or an unknown handle); owned by the bridge.
  jobject Object(AndroidObject handle) const;

 private:
  struct CachedMethod {
    jclass cls = nullptr;  // global reference
    std::string name;
    std::string signature;
    jmethodID id = nullptr;
  };

  AndroidObject Keep(jobject local);
  bool Failed(std::string_view what, std::string_view name);
  void BuildSignature(const std::vector<AndroidArg>& args, std::string_view result);
  jmethodID Method(jobject target, std::string_view name, const std::vector<AndroidArg>& args, bool returnsObject);
  jmethodID ReflectedMethod(jclass cls, const std::string& name, const std::vector<AndroidArg>& args);
  bool MakeArgs(const std::vector<AndroidArg>& args);

  JNIEnv* env_;
  jobject classLoader_ = nullptr;
  jmethodID loadClass_ = nullptr;
  jmethodID classGetField_ = nullptr;
  jmethodID classGetMethod_ = nullptr;
  jmethodID fieldGet_ = nullptr;
  jmethodID throwableToString_ = nullptr;
  jclass classClass_ = nullptr;
  jclass stringClass_ = nullptr;
  jclass longArrayClass_ = nullptr;
  jobject longType_ = nullptr;
  jobject intType_ = nullptr;
  std::vector<jobject> objects_;
  std::vector<CachedMethod> methods_;
  // Reused on every call, so a pulse in steady play does not touch the heap.
  std::string signature_;
  std::vector<jvalue> values_;
};

}  // namespace vorn
