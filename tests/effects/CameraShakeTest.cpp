/*
 * Steps a World in 0.05 s frames while two VornFeedback bundles, a and b, request shakes from one
 * shared CameraShake. A request raises the flag and starts a routine on the bundle, which clears
 * the flag after the wait. While the flag is up the shaker holds its remaining time at
 * ShakeDuration; after that it counts down, and the amplitude falls to 0 at the end. The tests
 * sample flag and amplitude after each frame to tell these two phases apart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effects/CameraShake.h"
#include "effects/VornFeedback.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace {

using VornRunner::CameraShake;
using VornRunner::VornFeedback;

constexpr float kShakeStep = 0.05f;

class CameraShakeTest : public ::testing::Test {
 protected:
  // cameraRef is inserted as raw JSON, so it can be an object reference or the word null.
  void Load(const char* cameraRef = R"({"ref": "cam"})") {
    const std::string json = std::string(R"({"objects": [
      {"id": "cam", "name": "Cam", "components": [{"type": "VirtualCamera"}]},
      {"id": "shaker", "name": "Shaker", "components": [{"type": "CameraShake", "VirtualCamera": )") +
                             cameraRef + R"(}]},
      {"id": "a", "name": "A", "components": [{"type": "VornFeedback", "cameraShake": {"ref": "shaker"}}]},
      {"id": "b", "name": "B", "components": [{"type": "VornFeedback", "cameraShake": {"ref": "shaker"}}]}
    ]})";
    auto r = world.LoadSceneJson(json);
    ASSERT_TRUE(r.ok()) << r.error;
    shaker = world.FindByFileId("shaker")->GetComponent<CameraShake>();
    // Taken from the camera itself and not through the shaker, so it can be watched even when the
    // shaker has no camera.
    noise = world.FindByFileId("cam")->GetComponent<vorn::VirtualCamera>()->GetNoise();
    a = world.FindByFileId("a")->GetComponent<VornFeedback>();
    b = world.FindByFileId("b")->GetComponent<VornFeedback>();
    world.Step(kShakeStep);  // first ticks: the noise channel is looked up
  }
  struct Sample {
    bool flag;
    float amplitude;
  };
  // Runs frames, sampling after each one.
  std::vector<Sample> Run(int frames) {
    std::vector<Sample> out;
    for (int i = 0; i < frames; ++i) {
      world.Step(kShakeStep);
      out.push_back({shaker->shake, noise->amplitudeGain});
    }
    return out;
  }

  vorn::World world;
  // These four point into objects owned by world and are filled by Load.
  CameraShake* shaker = nullptr;
  vorn::NoiseChannel* noise = nullptr;
  VornFeedback* a = nullptr;
  VornFeedback* b = nullptr;
};

TEST_F(CameraShakeTest, OverlappingRequestsDoNotProlongTheShake) {
  Load();
  a->Play();  // at t = 0.05
  EXPECT_TRUE(shaker->shake) << "the request's first step runs at once";
  std::vector<Sample> s = Run(4);  // to t = 0.25
  b->Play();                       // 0.2 s after the first
  const std::vector<Sample> rest = Run(14);
  s.insert(s.end(), rest.begin(), rest.end());
  // s[k] is the state after the frame at t = 0.05 × (k + 2)
  for (int k = 0; k <= 4; ++k) EXPECT_TRUE(s[k].flag) << k;
  EXPECT_FALSE(s[5].flag) << "the first routine clears the flag 0.3 s after the first call";
  for (int k = 5; k < static_cast<int>(s.size()); ++k) EXPECT_FALSE(s[k].flag) << k;
  for (int k = 0; k <= 10; ++k) EXPECT_FLOAT_EQ(s[k].amplitude, 1.2f) << k;  // up to t = 0.6
  // Index 11, at 0.65 s, is left unchecked: the countdown runs out about there and rounding may
  // move it by a frame.
  for (int k = 12; k < static_cast<int>(s.size()); ++k) EXPECT_EQ(s[k].amplitude, 0.0f) << k;
  EXPECT_FLOAT_EQ(noise->frequencyGain, 2.0f) << "only the amplitude returns to 0";
  EXPECT_EQ(shaker->remainingShakeTime(), 0.0f);
}

TEST_F(CameraShakeTest, FrozenTimeHoldsAShakeAtFullGain) {
  Load();
  a->Play();
  Run(2);
  vorn::Time::SetTimeScale(0);
  // 40 frames would be 2 s of normal time, far longer than the whole shake.
  const std::vector<Sample> frozen = Run(40);
  for (const Sample& f : frozen) {
    EXPECT_TRUE(f.flag);
    EXPECT_FLOAT_EQ(f.amplitude, 1.2f);
  }
  // The scale is a static setting, so it is put back before the remaining wait and countdown are
  // run out.
  vorn::Time::SetTimeScale(1);
  const std::vector<Sample> after = Run(20);
  EXPECT_EQ(after.back().amplitude, 0.0f);
  EXPECT_FALSE(after.back().flag);
}

TEST_F(CameraShakeTest, ChangingTheDurationKeepsTheWaitButChangesTheCountdown) {
  Load();
  a->Play();  // waits 0.3 s whatever happens to ShakeDuration
  shaker->ShakeDuration = 1.0f;
  const std::vector<Sample> s = Run(30);
  EXPECT_TRUE(s[4].flag);
  EXPECT_FALSE(s[5].flag);
  // held at 1 s while requested, so the gain lasts about a second after the flag drops
  EXPECT_FLOAT_EQ(s[5 + 18].amplitude, 1.2f);
  // 20 frames make the 1 s countdown, so checking at 18 and 22 frames after the flag drops leaves
  // two frames of margin on each side.
  EXPECT_EQ(s[5 + 22].amplitude, 0.0f);
}

TEST_F(CameraShakeTest, WithoutACameraTheFlagStillRisesAndFalls) {
  Load("null");
  a->Play();
  EXPECT_TRUE(shaker->shake);
  // 8 frames are 0.4 s, just past the 0.3 s wait.
  const std::vector<Sample> s = Run(8);
  EXPECT_FALSE(s.back().flag);
  EXPECT_EQ(noise->amplitudeGain, 0.0f);
}

TEST_F(CameraShakeTest, ABundleLeavingPlayMidWaitLeavesTheFlagSet) {
  Load();
  a->Play();
  Run(2);
  // Deactivation ends the routine 0.1 s into its wait, so nothing is left to clear the flag, and a
  // raised flag keeps the countdown from starting.
  a->object().SetActive(false);  // the routine lives on the bundle
  const std::vector<Sample> s = Run(30);
  EXPECT_TRUE(s.back().flag);
  EXPECT_FLOAT_EQ(s.back().amplitude, 1.2f);
  b->Play();  // another request on the same shake runs to its end and clears it
  // 1 s covers b's 0.3 s wait and the 0.3 s countdown after it.
  const std::vector<Sample> t = Run(20);
  EXPECT_FALSE(t.back().flag);
  EXPECT_EQ(t.back().amplitude, 0.0f);
}

}  // namespace
