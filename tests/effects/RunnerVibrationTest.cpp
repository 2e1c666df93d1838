/*
 * Replaces the World's Android bridge with a spy that writes each call as a line of text, then
 * compares those lines with what RunnerVibration was asked to do. RunnerVibration works through
 * static functions and keeps the class, activity and vibrator handles in statics, which outlive a
 * single test. Looking them up takes three bridge calls on first use, and again once another
 * bridge is installed. The spy numbers its results upwards from a given start, so a line shows
 * which bridge and which lookup a handle came from. The last two tests use no spy: one runs
 * without a World, the other with the World's own bridge.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "effects/RunnerVibration.h"
#include "engine/scene/World.h"

namespace {

using VornRunner::RunnerVibration;

// The log lives outside the spy because the World takes ownership of the bridge, and so that it
// stays readable after a bridge is replaced.
std::vector<std::string>& VibrationCalls() {
  static std::vector<std::string> calls;
  return calls;
}

// The text keeps the argument's type visible: a 64-bit 10 becomes 10L, a 32-bit 10 stays 10, and a
// string gets quotes. A call with the right number in the wrong width would therefore fail the
// comparison.
std::string Describe(const vorn::AndroidArg& arg) {
  if (const auto* s = std::get_if<std::string>(&arg)) return '"' + *s + '"';
  if (const auto* l = std::get_if<int64_t>(&arg)) return std::to_string(*l) + "L";
  if (const auto* i = std::get_if<int32_t>(&arg)) return std::to_string(*i);
  std::string out = "[";
  // The opening bracket makes the size 1 before the first element, so a comma is added only from
  // the second one on.
  for (int64_t v : std::get<std::vector<int64_t>>(arg)) out += (out.size() > 1 ? "," : "") + std::to_string(v);
  return out + "]";
}

// No arguments give an empty text, so such a call reads "cancel()".
std::string Describe(const std::vector<vorn::AndroidArg>& args) {
  std::string out;
  for (const auto& a : args) out += (out.empty() ? "" : ", ") + Describe(a);
  return out;
}

// A bridge that writes each call as text. Every instance gets an address of its own for the
// whole test run, so a new bridge is always told apart from an earlier, freed one.
class SpyBridge final : public vorn::AndroidBridge {
 public:
  explicit SpyBridge(int64_t firstHandle) : next_(firstHandle) {}
  vorn::AndroidObject FindClass(std::string_view name) override {
    VibrationCalls().push_back("FindClass " + std::string(name) + " -> " + std::to_string(next_));
    // The number is logged before it is advanced, so the one after the arrow is the handle
    // returned here.
    return {next_++};
  }
  vorn::AndroidObject GetStaticObjectField(vorn::AndroidObject cls, std::string_view field) override {
    VibrationCalls().push_back(std::to_string(cls.handle) + ".static " + std::string(field) + " -> " +
                               std::to_string(next_));
    return {next_++};
  }
  vorn::AndroidObject CallObject(vorn::AndroidObject target, std::string_view method,
                                 const std::vector<vorn::AndroidArg>& args) override {
    VibrationCalls().push_back(std::to_string(target.handle) + "." + std::string(method) + "(" + Describe(args) +
                               ") -> " + std::to_string(next_));
    return {next_++};
  }
  // Returns nothing, so it uses up no handle and its line has no arrow.
  void Call(vorn::AndroidObject target, std::string_view method, const std::vector<vorn::AndroidArg>& args) override {
    VibrationCalls().push_back(std::to_string(target.handle) + "." + std::string(method) + "(" + Describe(args) + ")");
  }

  // Slots are given out in order and never reused, since used only grows during the run. Past 64
  // bridges, or for an object larger than 64 bytes, it throws instead of falling back to the heap,
  // where an address could come up twice.
  static void* operator new(std::size_t size) {
    static std::size_t used = 0;
    if (used == kSlots || size > sizeof(Slot)) throw std::bad_alloc();
    return &Slots()[used++];
  }
  // Does nothing on purpose: returning the slot would let a later bridge get the same address.
  static void operator delete(void*) noexcept {}

 private:
  // The alignment suits any ordinary object, so a spy can be placed at the start of any slot.
  struct alignas(std::max_align_t) Slot {
    std::byte bytes[64];
  };
  static constexpr std::size_t kSlots = 64;
  static std::array<Slot, kSlots>& Slots() {
    static std::array<Slot, kSlots> slots;
    return slots;
  }
  int64_t next_;
};

class RunnerVibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VibrationCalls().clear();
    world.SetAndroidBridge(std::unique_ptr<vorn::AndroidBridge>(new SpyBridge(100)));
  }
  // Hands over the lines so far and empties the log, so each comparison sees only the calls made
  // since the previous one.
  static std::vector<std::string> Take() { return std::exchange(VibrationCalls(), {}); }
  vorn::World world;
};

using Lines = std::vector<std::string>;

TEST_F(RunnerVibrationTest, TheFirstUseLooksUpTheVibratorThenEveryPulseIsOneRequestInCallOrder) {
  RunnerVibration::Vibrate(10);
  RunnerVibration::Vibrate(2);
  RunnerVibration::Vibrate(5);
  EXPECT_EQ(Take(), (Lines{"FindClass com.vornstudio.runner.GameActivity -> 100", "100.static currentActivity -> 101",
                           "101.getSystemService(\"vibrator\") -> 102", "102.vibrate(10L)", "102.vibrate(2L)",
                           "102.vibrate(5L)"}));
  // The three lookups returned 100, 101 and 102 in turn; the later pulses reuse the stored 102
  // without asking again.
  EXPECT_EQ(RunnerVibration::vibrator.handle, 102);
  EXPECT_EQ(RunnerVibration::currentActivity.handle, 101);
  EXPECT_EQ(RunnerVibration::activityHolderClass.handle, 100);
}

TEST_F(RunnerVibrationTest, PatternsAndCancelGoToTheServiceUnchanged) {
  RunnerVibration::Vibrate(1);
  // Discards the three lookup lines and the first pulse, leaving only the calls under test.
  Take();
  RunnerVibration::Vibrate(std::vector<int64_t>{0, 30, 10, 30}, -1);
  RunnerVibration::Cancel();
  EXPECT_EQ(Take(), (Lines{"102.vibrate([0,30,10,30], -1)", "102.cancel()"}));
}

TEST_F(RunnerVibrationTest, ThereIsAlwaysAVibratorAndAnyFirstUseSetsUp) {
  EXPECT_TRUE(RunnerVibration::HasVibrator());
  EXPECT_TRUE(RunnerVibration::isAndroid());
  // Three lines are the lookups alone: neither question sends a request to the vibrator, and the
  // second repeats no lookup.
  EXPECT_EQ(Take().size(), 3u) << "set up once";
}

TEST_F(RunnerVibrationTest, ANewBridgeIsSetUpAgain) {
  RunnerVibration::Vibrate(10);
  Take();
  // Numbering from 500 exposes a stale handle: a pulse sent with the stored vibrator would read
  // 102, not 502.
  world.SetAndroidBridge(std::unique_ptr<vorn::AndroidBridge>(new SpyBridge(500)));
  RunnerVibration::Vibrate(10);
  EXPECT_EQ(Take(), (Lines{"FindClass com.vornstudio.runner.GameActivity -> 500", "500.static currentActivity -> 501",
                           "501.getSystemService(\"vibrator\") -> 502", "502.vibrate(10L)"}));
}

TEST(RunnerVibrationWithoutWorldTest, DoesNothingWithoutAnEngine) {
  // Checked first, because a World still alive would turn the calls below into ordinary requests.
  // For the same reason the test does not use the fixture, which owns one.
  ASSERT_EQ(vorn::World::CurrentOrNull(), nullptr);
  RunnerVibration::Vibrate(10);
  RunnerVibration::Cancel();
  EXPECT_TRUE(RunnerVibration::HasVibrator());
}

TEST(RunnerVibrationHeadlessTest, TheHeadlessBridgeRecordsEachRequestAsAnEvent) {
  vorn::World world;
  RunnerVibration::Vibrate(10);
  RunnerVibration::Vibrate(10);
  const auto calls = world.events().OfKind("android");
  ASSERT_GE(calls.size(), 2u);
  // Setting up may have recorded events of its own, so only the last two are examined. The size
  // check above keeps the unsigned subtraction from wrapping round.
  for (std::size_t i = calls.size() - 2; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i]["method"], "vibrate");
    // The argument is recorded together with its type, the counterpart of the spy's 10L.
    EXPECT_EQ(calls[i]["args"], nlohmann::json::parse(R"([{"long": 10}])"));
  }
}

}  // namespace
