// The JNI bridge on the host's JVM, against stand-ins for the platform's Activity and Vibrator
// (tests/android/java): it must make the very calls the recording bridge writes down.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "android/JniAndroidBridge.h"
#include "effects/RunnerVibration.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "support/AllocationCounter.h"

namespace {

// Set once by main before the tests run. A JNIEnv belongs to its thread, so these helpers work
// only on the thread that created the JVM.
JavaVM* gVm = nullptr;
JNIEnv* gEnv = nullptr;

using Lines = std::vector<std::string>;

// Returns a local reference that the caller deletes. The test thread never returns to Java, which
// is when local references would otherwise be freed.
jclass CallLogClass() { return gEnv->FindClass("vorntest/CallLog"); }

void ResetJava() {
  jclass log = CallLogClass();
  gEnv->CallStaticVoidMethod(log, gEnv->GetStaticMethodID(log, "reset", "()V"));
  gEnv->DeleteLocalRef(log);
}

// Copies the Java side's log of calls into C++ strings, oldest first, without emptying it; only
// ResetJava does that.
Lines JavaCalls() {
  jclass log = CallLogClass();
  auto array = static_cast<jobjectArray>(
      gEnv->CallStaticObjectMethod(log, gEnv->GetStaticMethodID(log, "lines", "()[Ljava/lang/String;")));
  Lines out;
  for (jsize i = 0; i < gEnv->GetArrayLength(array); ++i) {
    auto s = static_cast<jstring>(gEnv->GetObjectArrayElement(array, i));
    const char* chars = gEnv->GetStringUTFChars(s, nullptr);
    // Copied before the release below, after which chars is no longer valid.
    out.emplace_back(chars);
    gEnv->ReleaseStringUTFChars(s, chars);
    gEnv->DeleteLocalRef(s);
  }
  gEnv->DeleteLocalRef(array);
  gEnv->DeleteLocalRef(log);
  return out;
}

// Class look-ups through this loader show up in the call log as "loadClass NAME". The local
// reference goes to the caller.
jobject RecordingLoader() {
  jclass log = CallLogClass();
  jobject loader =
      gEnv->CallStaticObjectMethod(log, gEnv->GetStaticMethodID(log, "recordingLoader", "()Ljava/lang/ClassLoader;"));
  gEnv->DeleteLocalRef(log);
  return loader;
}

// Writes an argument the way the Java log does, since the two texts are compared: a string in
// quotes, a long of 10 as 10L, an int bare and a long[] as [0,30,10,30].
std::string ArgText(const nlohmann::json& arg) {
  if (arg.contains("string")) return '"' + arg["string"].get<std::string>() + '"';
  if (arg.contains("long")) return std::to_string(arg["long"].get<int64_t>()) + "L";
  if (arg.contains("int")) return std::to_string(arg["int"].get<int32_t>());
  std::string out = "[";
  // A size above 1 means that something already follows the opening bracket, so a comma is due.
  for (const auto& v : arg["long[]"]) out += (out.size() > 1 ? "," : "") + std::to_string(v.get<int64_t>());
  return out + "]";
}

// The key of the record decides the C++ type, and that must be kept: an int32_t and an int64_t
// stand for different Java parameter types and so for different overloads.
vorn::AndroidArg ArgValue(const nlohmann::json& arg) {
  if (arg.contains("string")) return arg["string"].get<std::string>();
  if (arg.contains("long")) return arg["long"].get<int64_t>();
  if (arg.contains("int")) return arg["int"].get<int32_t>();
  return arg["long[]"].get<std::vector<int64_t>>();
}

// Replays recorded bridge calls on `bridge`, handle for handle, and says which Java calls they
// stand for: a class look-up goes through the class loader; a static field read has no Java
// side of its own but names the object later calls are made on.
Lines Replay(const std::vector<nlohmann::json>& recorded, vorn::AndroidBridge& bridge) {
  // Recorded handle numbers mean nothing to another bridge, so each is mapped to the object this
  // bridge returned for the same step.
  std::map<int64_t, vorn::AndroidObject> handles;
  // The text that stands for each recorded handle in the Java log: a field name, or the call that
  // produced the object.
  std::map<int64_t, std::string> names;
  Lines expected;
  for (const nlohmann::json& e : recorded) {
    const std::string call = e["call"];
    std::vector<vorn::AndroidArg> args;
    std::string argText;
    for (const auto& a : e.value("args", nlohmann::json::array())) {
      args.push_back(ArgValue(a));
      argText += (argText.empty() ? "" : ", ") + ArgText(a);
    }
    if (call == "FindClass") {
      handles[e["result"]] = bridge.FindClass(e["class"].get<std::string>());
      expected.push_back("loadClass " + e["class"].get<std::string>());
    } else if (call == "GetStatic") {
      handles[e["result"]] = bridge.GetStaticObjectField(handles[e["target"]], e["field"].get<std::string>());
      names[e["result"]] = e["field"];
    } else {
      // For example, reading currentActivity names its handle "currentActivity". Calling
      // getSystemService on it names the result getSystemService("vibrator"), and a pulse on that
      // gives getSystemService("vibrator").vibrate(10L). Only the last call is kept in a name, not
      // the whole chain.
      const std::string line = names[e["target"]] + "." + e["method"].get<std::string>() + "(" + argText + ")";
      expected.push_back(line);
      if (call == "CallObject") {
        handles[e["result"]] = bridge.CallObject(handles[e["target"]], e["method"].get<std::string>(), args);
        names[e["result"]] = e["method"].get<std::string>() + "(" + argText + ")";
      } else {
        bridge.Call(handles[e["target"]], e["method"].get<std::string>(), args);
      }
    }
    // A plain Call yields no object, so it is left out before the result is looked up. For the
    // others an empty handle would make the later steps fail in less obvious ways.
    EXPECT_FALSE(call != "Call" && !handles[e["result"]]) << e.dump() << " gave no object";
  }
  return expected;
}

class JniBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetJava();
    // Keeps error lines only. The lambda holds this, so TearDown must take the sink away before
    // the fixture is destroyed.
    vorn::Log::SetSink([this](vorn::LogLevel level, std::string_view line) {
      if (level == vorn::LogLevel::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    vorn::Log::SetSink({});
    // Most JNI calls are not allowed while an exception is pending, so one left behind would also
    // upset the tests that follow.
    EXPECT_FALSE(gEnv->ExceptionCheck()) << "the bridge left a Java exception pending";
  }
  Lines errors;
};

// Plays a level in a separate runner process, takes the bridge calls from its events file and
// replays them through JNI. The expected Java lines come from those same records.
TEST_F(JniBridgeTest, TheVibrationRequestsOfABotRunReachTheVibratorAsRecorded) {
  // Day 1 played by the bot: the pick-ups, clones and followers' pulses of a real level.
  // Of this process only: other runs of the tests may share the machine.
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("vorn-jni-bot-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string events = (dir / "events.jsonl").string();
  const std::string command = std::string(VORN_RUNNER_EXE) + " --headless --bot --level \"Day 1\" --seconds 40" +
                              " --data-dir " + (dir / "data").string() + " --events " + events + " > " +
                              (dir / "out.txt").string();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<nlohmann::json> recorded;
  std::ifstream in(events);
  for (std::string line; std::getline(in, line);) {
    auto record = nlohmann::json::parse(line);
    if (record["kind"] == "android") recorded.push_back(record);
  }
  // The records are in memory by now, so the directory can go before the checks that may end the
  // test.
  std::filesystem::remove_all(dir);
  ASSERT_GE(recorded.size(), 5u) << "the level should have made a few pulses";

  // Uses the recording loader because Replay expects a loadClass line for each class look-up.
  vorn::JniAndroidBridge bridge(gEnv, RecordingLoader());
  const Lines expected = Replay(recorded, bridge);
  EXPECT_EQ(JavaCalls(), expected);
  EXPECT_EQ(errors, Lines{});
}

TEST_F(JniBridgeTest, TheVibrationClassSetsUpOnceAndSendsEachPulsePatternAndCancel) {
  vorn::World world;
  // No recording loader here, so class look-ups leave no line and the expected list starts with
  // getSystemService. The world takes ownership of the bridge.
  world.SetAndroidBridge(std::make_unique<vorn::JniAndroidBridge>(gEnv, nullptr));
  VornRunner::RunnerVibration::Vibrate(10);
  VornRunner::RunnerVibration::Vibrate(2);
  VornRunner::RunnerVibration::Vibrate(std::vector<int64_t>{0, 30, 10, 30}, -1);
  VornRunner::RunnerVibration::Cancel();
  // This query leaves no line in the log: the list below ends with the cancel.
  EXPECT_TRUE(VornRunner::RunnerVibration::HasVibrator());
  EXPECT_EQ(
      JavaCalls(),
      (Lines{"currentActivity.getSystemService(\"vibrator\")", "getSystemService(\"vibrator\").vibrate(10L)",
             "getSystemService(\"vibrator\").vibrate(2L)", "getSystemService(\"vibrator\").vibrate([0,30,10,30], -1)",
             "getSystemService(\"vibrator\").cancel()"}));
  EXPECT_EQ(errors, Lines{});

  // Pulses come at impacts during play: once the method is known, ours allocate nothing.
  const uint64_t before = vorn::bench::AllocationCount();
  for (int i = 0; i < 100; ++i) VornRunner::RunnerVibration::Vibrate(2);
  // Checked before JavaCalls, which allocates strings of its own.
  EXPECT_EQ(vorn::bench::AllocationCount() - before, 0u);
  // The five lines from above plus one for each of the hundred pulses.
  EXPECT_EQ(JavaCalls().size(), 105u);
}

// Each failing request must give an empty object or do nothing, and leave the bridge usable for
// the valid calls mixed in between.
TEST_F(JniBridgeTest, MissingClassesFieldsAndMethodsAreLoggedAndGiveNoObject) {
  vorn::JniAndroidBridge bridge(gEnv, RecordingLoader());
  EXPECT_FALSE(bridge.FindClass("com.vornstudio.runner.NoSuchActivity"));
  const vorn::AndroidObject cls = bridge.FindClass("com.vornstudio.runner.GameActivity");
  ASSERT_TRUE(cls);
  EXPECT_FALSE(bridge.GetStaticObjectField(cls, "noSuchField"));
  const vorn::AndroidObject activity = bridge.GetStaticObjectField(cls, "currentActivity");
  ASSERT_TRUE(activity);
  EXPECT_FALSE(bridge.CallObject(activity, "getSystemService", {int64_t{7}})) << "no such overload";
  EXPECT_FALSE(bridge.CallObject(activity, "getSystemService", {std::string("camera")})) << "a null result";
  const vorn::AndroidObject vibrator = bridge.CallObject(activity, "getSystemService", {std::string("vibrator")});
  ASSERT_TRUE(vibrator);
  bridge.Call(vibrator, "vibrate", {std::string("long")});
  // A method with a primitive result cannot be taken as an object.
  EXPECT_FALSE(bridge.CallObject(vibrator, "hasVibrator", {}));
  // An empty handle and a number the bridge never gave out: neither may reach Java. The valid call
  // after them must, and it is the only vibrate line expected below.
  bridge.Call({}, "vibrate", {int64_t{5}});
  bridge.Call({999}, "vibrate", {int64_t{5}});
  bridge.Call(vibrator, "vibrate", {int64_t{5}});
  // The exact count makes the test notice a failure that starts or stops being logged.
  EXPECT_EQ(errors.size(), 5u) << ::testing::PrintToString(errors);
  // rfind from position 0 can match only at the start, so this tests for a prefix.
  for (const std::string& e : errors) EXPECT_EQ(e.rfind("Android bridge: ", 0), 0u) << e;
  EXPECT_NE(errors[0].find("ClassNotFoundException"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("NoSuchFieldException"), std::string::npos) << errors[1];
  // The unknown class still has a line, since the loader is asked before it fails. The calls
  // without a matching overload have none, because no Java method ran.
  EXPECT_EQ(JavaCalls(),
            (Lines{"loadClass com.vornstudio.runner.NoSuchActivity", "loadClass com.vornstudio.runner.GameActivity",
                   "currentActivity.getSystemService(\"camera\")", "currentActivity.getSystemService(\"vibrator\")",
                   "getSystemService(\"vibrator\").vibrate(5L)"}));
}

}  // namespace

// A main of its own, because the JVM must run before the first test and serves all of them.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The option below points into this string, so it has to live until the JVM is created.
  std::string classPath = std::string("-Djava.class.path=") + VORN_JNI_STUB_CLASSES;
  // -Xrs makes the JVM use fewer operating system signals, leaving them to the process.
  JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
  JavaVMInitArgs init{};
  init.version = JNI_VERSION_1_6;
  init.nOptions = 2;
  init.options = options;
  // An option the JVM does not know makes the start fail instead of being skipped.
  init.ignoreUnrecognized = JNI_FALSE;
  if (JNI_CreateJavaVM(&gVm, &gEnv, &init) != JNI_OK) {
    std::fprintf(stderr, "cannot start the JVM\n");
    return 1;
  }
  const int status = RUN_ALL_TESTS();
  gVm->DestroyJavaVM();
  return status;
}
