/*
 * Lets native code find Java classes, read static fields and call methods by name. Results are
 * kept as global references in objects_, and callers hold only numbered handles to them. A call
 * opens a local frame, gets its method ID from Method's cache or a lookup, fills values_, and pops
 * the frame, with Failed clearing and logging a Java exception. A JNIEnv belongs to one thread, so
 * the bridge must be used on the thread that built it; signature_ and values_ are scratch space
 * shared by the calls.
 */
#include "android/JniAndroidBridge.h"

#include <string>

#include "engine/core/Log.h"

namespace vorn {
namespace {

// Enough for a call's class, method, strings and arrays; the frame is popped after each call.
constexpr jint kLocalFrame = 16;

// Returns a global reference that the caller must delete, or null when the class, the field or its
// value is missing.
jobject StaticObject(JNIEnv* env, const char* cls, const char* field, const char* type) {
  jclass c = env->FindClass(cls);
  if (!c) return nullptr;
  jfieldID f = env->GetStaticFieldID(c, field, type);
  jobject value = f ? env->GetStaticObjectField(c, f) : nullptr;
  jobject global = value ? env->NewGlobalRef(value) : nullptr;
  env->DeleteLocalRef(value);
  env->DeleteLocalRef(c);
  return global;
}

// A local reference would not outlast the native call or frame it was made in; the global one can
// be stored in a member.
jclass GlobalClass(JNIEnv* env, const char* name) {
  jclass local = env->FindClass(name);
  if (!local) return nullptr;
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

}  // namespace

JniAndroidBridge::JniAndroidBridge(JNIEnv* env, jobject classLoader) : env_(env) {
  if (classLoader) {
    // The bridge takes its own reference, so the caller may delete the one it passed in.
    classLoader_ = env_->NewGlobalRef(classLoader);
    jclass loader = env_->GetObjectClass(classLoader);
    loadClass_ = env_->GetMethodID(loader, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env_->DeleteLocalRef(loader);
  }
  classClass_ = GlobalClass(env_, "java/lang/Class");
  stringClass_ = GlobalClass(env_, "java/lang/String");
  longArrayClass_ = GlobalClass(env_, "[J");
  classGetField_ = env_->GetMethodID(classClass_, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
  classGetMethod_ =
      env_->GetMethodID(classClass_, "getMethod", "(Ljava/lang/String;[Ljava/lang/Class;)Ljava/lang/reflect/Method;");
  jclass field = env_->FindClass("java/lang/reflect/Field");
  fieldGet_ = env_->GetMethodID(field, "get", "(Ljava/lang/Object;)Ljava/lang/Object;");
  env_->DeleteLocalRef(field);
  jclass throwable = env_->FindClass("java/lang/Throwable");
  throwableToString_ = env_->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
  env_->DeleteLocalRef(throwable);
  // Long.TYPE is the class of the primitive long, not of the Long object. Reflection tells the two
  // apart, and a parameter written J in a signature is matched only by the primitive.
  longType_ = StaticObject(env_, "java/lang/Long", "TYPE", "Ljava/lang/Class;");
  intType_ = StaticObject(env_, "java/lang/Integer", "TYPE", "Ljava/lang/Class;");
  // The core classes are always there; should one not be, every call says so rather than crash.
  Failed("set-up", "java.lang");
}

// Deleting the references goes through env_, so the bridge must be destroyed while its thread is
// still attached to the Java VM.
JniAndroidBridge::~JniAndroidBridge() {
  for (jobject o : objects_) env_->DeleteGlobalRef(o);
  for (CachedMethod& m : methods_) env_->DeleteGlobalRef(m.cls);
  for (jobject o : {classLoader_, static_cast<jobject>(classClass_), static_cast<jobject>(stringClass_),
                    static_cast<jobject>(longArrayClass_), longType_, intType_})
    if (o) env_->DeleteGlobalRef(o);
}

// Handles count from 1: with two objects kept, 1 and 2 give objects_[0] and objects_[1], while 0,
// -1 and 3 give null.
jobject JniAndroidBridge::Object(AndroidObject handle) const {
  if (handle.handle <= 0 || handle.handle > static_cast<int64_t>(objects_.size())) return nullptr;
  return objects_[static_cast<std::size_t>(handle.handle - 1)];
}

// Takes over the local reference. Entries are not removed before the destructor, so a handle stays
// valid for the bridge's life, and the same object kept twice gets two handles.
AndroidObject JniAndroidBridge::Keep(jobject local) {
  if (!local) return {};
  objects_.push_back(env_->NewGlobalRef(local));
  env_->DeleteLocalRef(local);
  return {static_cast<int64_t>(objects_.size())};
}

// Returns true if a Java exception was pending, after logging it. The exception is cleared before
// toString is called, because JNI forbids most calls while one is pending.
bool JniAndroidBridge::Failed(std::string_view what, std::string_view name) {
  if (!env_->ExceptionCheck()) return false;
  jthrowable thrown = env_->ExceptionOccurred();
  env_->ExceptionClear();
  std::string text = "Android bridge: " + std::string(what) + " " + std::string(name) + ": ";
  auto description =
      thrown && throwableToString_ ? static_cast<jstring>(env_->CallObjectMethod(thrown, throwableToString_)) : nullptr;
  // toString is Java code and may itself throw; the log line then falls back to a fixed text.
  if (env_->ExceptionCheck()) env_->ExceptionClear();
  if (description) {
    const char* chars = env_->GetStringUTFChars(description, nullptr);
    text += chars ? chars : "a Java exception";
    if (chars) env_->ReleaseStringUTFChars(description, chars);
    env_->DeleteLocalRef(description);
  } else {
    text += "a Java exception";
  }
  env_->DeleteLocalRef(thrown);
  Log::Error(text);
  return true;
}

AndroidObject JniAndroidBridge::FindClass(std::string_view className) {
  if (env_->PushLocalFrame(kLocalFrame) != JNI_OK) return {};
  // A string_view need not end in a zero byte, which JNI requires, so the name is copied into the
  // scratch string.
  signature_.assign(className);
  jobject cls = nullptr;
  if (classLoader_ && loadClass_) {
    jstring name = env_->NewStringUTF(signature_.c_str());
    if (name) cls = env_->CallObjectMethod(classLoader_, loadClass_, name);
  } else {
    // JNI's own lookup wants slashes where loadClass takes dots: java.lang.Long becomes
    // java/lang/Long.
    for (char& c : signature_)
      if (c == '.') c = '/';
    cls = env_->FindClass(signature_.c_str());
  }
  if (Failed("FindClass", className)) cls = nullptr;
  // Popping the frame frees its local references but carries this one over to the outer frame,
  // where Keep turns it into a global one.
  return Keep(env_->PopLocalFrame(cls));
}

// Goes through reflection because JNI's direct lookup would need the field's type, which the
// caller does not give. getField sees public fields only.
AndroidObject JniAndroidBridge::GetStaticObjectField(AndroidObject cls, std::string_view field) {
  jobject target = Object(cls);
  if (!target || !classGetField_ || !fieldGet_) return {};
  if (env_->PushLocalFrame(kLocalFrame) != JNI_OK) return {};
  signature_.assign(field);
  jobject value = nullptr;
  jstring name = env_->NewStringUTF(signature_.c_str());
  jobject reflected = name ? env_->CallObjectMethod(target, classGetField_, name) : nullptr;
  // A static field has no instance, hence the null.
  if (reflected) value = env_->CallObjectMethod(reflected, fieldGet_, nullptr);
  if (Failed("static field", field)) value = nullptr;
  return Keep(env_->PopLocalFrame(value));
}

// Writes the JNI signature into signature_. A string, an int64_t, an int32_t and a pattern with
// result V give (Ljava/lang/String;JI[J)V.
void JniAndroidBridge::BuildSignature(const std::vector<AndroidArg>& args, std::string_view result) {
  signature_.assign("(");
  for (const AndroidArg& arg : args) {
    if (std::holds_alternative<std::string>(arg))
      signature_ += "Ljava/lang/String;";
    else if (std::holds_alternative<int64_t>(arg))
      signature_ += 'J';
    else if (std::holds_alternative<int32_t>(arg))
      signature_ += 'I';
    else
      signature_ += "[J";
  }
  signature_ += ')';
  signature_ += result;
}

// Looks up a method by name, argument types and the target's class, using the cache first. JNI
// matches the result type exactly, so a method declared to return String is not found as returning
// Object, and ReflectedMethod tries next. Its ID is cached under the Object signature, so the next
// such call hits the cache.
jmethodID JniAndroidBridge::Method(jobject target, std::string_view name, const std::vector<AndroidArg>& args,
                                   bool returnsObject) {
  BuildSignature(args, returnsObject ? "Ljava/lang/Object;" : "V");
  jclass cls = env_->GetObjectClass(target);
  // Two references to one class may differ in value, so classes are compared with IsSameObject,
  // after the cheaper string tests.
  for (const CachedMethod& m : methods_)
    if (m.name == name && m.signature == signature_ && env_->IsSameObject(m.cls, cls)) return m.id;

  const std::string methodName(name);
  jmethodID id = env_->GetMethodID(cls, methodName.c_str(), signature_.c_str());
  if (!id && returnsObject) {
    // Declared with a narrower result than Object: find it by its parameters instead.
    env_->ExceptionClear();
    id = ReflectedMethod(cls, methodName, args);
  }
  if (Failed("method", methodName + signature_)) return nullptr;
  // Reached without an exception when reflection found the method but its result is primitive.
  if (!id) {
    Log::Error("Android bridge: method " + methodName + signature_ + ": no such method with an object result");
    return nullptr;
  }
  // A method ID is valid only while its class stays loaded; the global reference keeps it so.
  methods_.push_back({static_cast<jclass>(env_->NewGlobalRef(cls)), methodName, signature_, id});
  return id;
}

// Finds a public method by name and parameter types alone. A null result may leave an exception
// pending, which Method reports through Failed.
jmethodID JniAndroidBridge::ReflectedMethod(jclass cls, const std::string& name, const std::vector<AndroidArg>& args) {
  if (!classGetMethod_ || !classClass_) return nullptr;
  jobjectArray types = env_->NewObjectArray(static_cast<jsize>(args.size()), classClass_, nullptr);
  if (!types) return nullptr;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The order of types must agree with BuildSignature and MakeArgs.
    jobject type = std::holds_alternative<std::string>(args[i]) ? stringClass_
                   : std::holds_alternative<int64_t>(args[i])   ? longType_
                   : std::holds_alternative<int32_t>(args[i])   ? intType_
                                                                : longArrayClass_;
    env_->SetObjectArrayElement(types, static_cast<jsize>(i), type);
  }
  jstring jname = env_->NewStringUTF(name.c_str());
  jobject method = jname ? env_->CallObjectMethod(cls, classGetMethod_, jname, types) : nullptr;
  if (!method || env_->ExceptionCheck()) return nullptr;
  // A primitive result cannot be taken as an object.
  jclass methodClass = env_->GetObjectClass(method);
  jmethodID getReturnType = env_->GetMethodID(methodClass, "getReturnType", "()Ljava/lang/Class;");
  jmethodID isPrimitive = env_->GetMethodID(classClass_, "isPrimitive", "()Z");
  jobject result = getReturnType ? env_->CallObjectMethod(method, getReturnType) : nullptr;
  // Java counts void as primitive, so a method without a result is refused here as well.
  if (!result || !isPrimitive || env_->CallBooleanMethod(result, isPrimitive)) return nullptr;
  return env_->FromReflectedMethod(method);
}

// Fills values_ in argument order. The strings and arrays are local references in the caller's
// frame, so the values must be used before that frame is popped. False means that Java could not
// allocate one.
bool JniAndroidBridge::MakeArgs(const std::vector<AndroidArg>& args) {
  values_.resize(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    jvalue& v = values_[i];
    if (const auto* s = std::get_if<std::string>(&args[i])) {
      v.l = env_->NewStringUTF(s->c_str());
      if (!v.l) return false;
    } else if (const auto* l = std::get_if<int64_t>(&args[i])) {
      v.j = *l;
    } else if (const auto* n = std::get_if<int32_t>(&args[i])) {
      v.i = *n;
    } else {
      const auto& pattern = std::get<std::vector<int64_t>>(args[i]);
      jlongArray array = env_->NewLongArray(static_cast<jsize>(pattern.size()));
      if (!array) return false;
      // jlong is a 64-bit integer on every ABI, but not always the same C type as int64_t.
      static_assert(sizeof(jlong) == sizeof(int64_t));
      env_->SetLongArrayRegion(array, 0, static_cast<jsize>(pattern.size()),
                               reinterpret_cast<const jlong*>(pattern.data()));
      v.l = array;
    }
  }
  return true;
}

AndroidObject JniAndroidBridge::CallObject(AndroidObject target, std::string_view method,
                                           const std::vector<AndroidArg>& args) {
  jobject object = Object(target);
  if (!object) return {};
  // Each argument may need a reference of its own: three arguments ask for room for 19.
  if (env_->PushLocalFrame(kLocalFrame + static_cast<jint>(args.size())) != JNI_OK) return {};
  jobject result = nullptr;
  if (jmethodID id = Method(object, method, args, true); id && MakeArgs(args))
    result = env_->CallObjectMethodA(object, id, values_.data());
  // Method has already logged and cleared its own failures, so what is caught here comes from
  // making the arguments or from the call.
  if (Failed("call", method)) result = nullptr;
  return Keep(env_->PopLocalFrame(result));
}

// Reaches only methods declared void: the signature ends in V, and the search by parameters is
// left to calls that want an object.
void JniAndroidBridge::Call(AndroidObject target, std::string_view method, const std::vector<AndroidArg>& args) {
  jobject object = Object(target);
  if (!object) return;
  if (env_->PushLocalFrame(kLocalFrame + static_cast<jint>(args.size())) != JNI_OK) return;
  if (jmethodID id = Method(object, method, args, false); id && MakeArgs(args))
    env_->CallVoidMethodA(object, id, values_.data());
  Failed("call", method);
  env_->PopLocalFrame(nullptr);
}

}  // namespace vorn
