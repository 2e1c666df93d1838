/*
 * Checks how a LineController turns the trail drawn by a runner into two rows of clones, and how
 * the trail is spent and later switched on again. The fixture keeps drawing and measuring apart:
 * Record moves the runner while the controller is off, Measure switches the controller on for one
 * frame, and SpawnClones or reaching full length then releases. Results are read from the active
 * pool objects, the counter text, the board's particle size and the recorded Android calls. Load
 * has to come first, since its step builds the pools.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crowd/EnemyPool.h"
#include "crowd/LineController.h"
#include "crowd/ObjectPool.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UIElements.h"
#include "engine/scene/World.h"
#include "tests/support/Steps.h"
#include "touch/MobileControls.h"

namespace {

using namespace VornRunner;

constexpr float kCloneY = 0.25f;
// The trail lies off x 0, so a clone left at the origin cannot pass for one placed on it.
constexpr float kTrailX = 0.5f;

// A runner whose trail records every point it is moved to, a board, a hidden counter, and ally
// and enemy clone pools of `poolSize` copies each.
std::string TrailScene(const std::string& lineFields, int poolSize) {
  // Both pools get the same size. The lineFields text is pasted after the controller's last field,
  // so a non-empty one must begin with a comma. The trail's long life and tiny vertex distance
  // keep every point, and the runner's two components start disabled so that a test decides when
  // each begins.
  const std::string pool = std::to_string(poolSize);
  return R"({"objects": [
    {"id": "clone", "active": false, "position": [0, 0.25, 0]},
    {"id": "enemyClone", "active": false, "position": [0, 0.25, 0]},
    {"id": "pools", "components": [
      {"type": "ObjectPool", "objectToPool": {"ref": "clone"}, "amountToPool": )" +
         pool + R"(},
      {"type": "EnemyPool", "objectToPool": {"ref": "enemyClone"}, "amountToPool": )" +
         pool + R"(}]},
    {"id": "touch", "components": [{"type": "MobileControls"}]},
    {"id": "board", "components": [{"type": "ParticleSystem", "startSize": 1.2, "looping": true}]},
    {"id": "display", "active": false, "components": [{"type": "UIText", "text": ""}, {"type": "UIShowAnimation"}]},
    {"id": "runner", "components": [
      {"type": "TrailRenderer", "enabled": false, "time": 1000, "minVertexDistance": 0.0001},
      {"type": "LineController", "enabled": false, "board": {"ref": "board", "component": "ParticleSystem"},
       "cloneDisplay": {"ref": "display"}, "activeColor": [0, 1, 0, 1], "deActiveColor": [1, 0, 0, 1],
       "playerMaterial": {"color": [0, 1, 0, 1]})" +
         lineFields + R"(}]}]})";
}

class LineControllerTest : public ::testing::Test {
 protected:
  void Load(const std::string& lineFields = "", int poolSize = 20) {
    auto r = world.LoadSceneJson(TrailScene(lineFields, poolSize));
    ASSERT_TRUE(r.ok()) << r.error;
    runner = world.FindByFileId("runner");
    line = runner->GetComponent<LineController>();
    trail = runner->GetComponent<vorn::TrailRenderer>();
    board = world.FindByFileId("board")->GetComponent<vorn::ParticleSystem>();
    display = world.FindByFileId("display");
    world.Step(kPhysicsStep);  // the pools build
    board->Play();
  }
  // Moves the runner through `points`, one recorded point a frame, without measuring.
  void Record(const std::vector<vorn::Vec3>& points) {
    // The controller is normally still off here, so a trail longer than the full length can be
    // drawn without being released halfway.
    trail->SetEnabled(true);
    for (const vorn::Vec3& p : points) {
      runner->SetPosition(p);
      world.Step(kPhysicsStep);
    }
  }
  // Switches the measurement on for one frame (it releases by itself at full length).
  void Measure() {
    line->SetEnabled(true);
    world.Step(kPhysicsStep);
  }
  // `count` points along z, `length` metres end to end.
  static std::vector<vorn::Vec3> Straight(float length, int count) {
    // The points are spread evenly from z 0 to the given length. A single point has no spacing,
    // and count - 1 would divide by zero, so it goes to z 3.
    std::vector<vorn::Vec3> points;
    for (int i = 0; i < count; ++i)
      points.push_back(
          {kTrailX, 0, count == 1 ? 3.0f : length * static_cast<float>(i) / static_cast<float>(count - 1)});
    return points;
  }
  // Each call must also ask for the same 10 milliseconds, so a wrong duration fails in any test
  // that counts.
  int Vibrations() {
    int n = 0;
    for (const auto& r : world.events().OfKind("android"))
      if (r.value("method", "") == "vibrate") {
        EXPECT_EQ(r["args"], nlohmann::json::parse(R"([{"long": 10}])"));
        ++n;
      }
    return n;
  }
  // The list is in pool order. The tests read it as placement order, which holds because the pool
  // hands out its free objects from the front: first row, then second.
  std::vector<vorn::SceneObject*> Placed(ObjectPool* pool) const {
    std::vector<vorn::SceneObject*> out;
    for (const auto& ref : pool->pooledObjects)
      if (ref.Get() && ref->activeSelf()) out.push_back(ref.Get());
    return out;
  }
  std::string Counter() const { return display->GetComponent<vorn::UIText>()->text; }

  vorn::World world;
  vorn::SceneObject* runner = nullptr;
  LineController* line = nullptr;
  vorn::TrailRenderer* trail = nullptr;
  vorn::ParticleSystem* board = nullptr;
  vorn::SceneObject* display = nullptr;
};

// One trail and what its release must leave behind. The indices cover a single row, so twice as
// many clones are expected.
struct Release {
  float length;
  int points;
  std::vector<int> indices;  // trail points of one row, in placement order
  const char* counter;
  int clonesAfter;     // numberOfClones after the release
  int positionsAfter;  // numberOfPositions after the release
};

class LineControllerReleaseTest : public LineControllerTest, public ::testing::WithParamInterface<Release> {};

TEST_P(LineControllerReleaseTest, PlacesTwoRowsAlongTheTrail) {
  const Release& c = GetParam();
  Load();
  // The x shift of the second row is random; the seed makes the run repeatable, and the check
  // below accepts both outcomes.
  vorn::Random::Seed(5);
  const std::vector<vorn::Vec3> points = Straight(c.length, c.points);
  Record(points);
  Measure();
  // A trail of full length has already been released by the measuring frame, and only the shorter
  // ones need this call.
  if (!line->spent()) line->SpawnClones();  // a finger lift below full length

  EXPECT_TRUE(line->spent());
  EXPECT_EQ(line->lineLength, 0);
  EXPECT_EQ(line->numberOfClones, c.clonesAfter);
  EXPECT_EQ(line->recordedPositions(), c.positionsAfter);
  const std::vector<vorn::SceneObject*> placed = Placed(ObjectPool::SharedInstance);
  const std::size_t n = c.indices.size();
  ASSERT_EQ(placed.size(), 2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    const vorn::Vec3 point = points[static_cast<std::size_t>(c.indices[i])];
    const vorn::Vec3 first = placed[i]->position();
    EXPECT_FLOAT_EQ(first.x, point.x) << "first row, clone " << i;
    EXPECT_FLOAT_EQ(first.y, kCloneY) << "keeps its own height";
    EXPECT_FLOAT_EQ(first.z, point.z) << "first row, clone " << i;
    // The second row repeats the first one's points, 1 further back in z, with x either kept or
    // lowered by 1.
    const vorn::Vec3 second = placed[n + i]->position();
    EXPECT_TRUE(second.x == point.x || second.x == point.x - 1) << "second row, clone " << i << ": x " << second.x;
    EXPECT_FLOAT_EQ(second.y, kCloneY);
    EXPECT_FLOAT_EQ(second.z, point.z - 1) << "second row, clone " << i;
  }
  EXPECT_EQ(Counter(), c.counter);
  EXPECT_TRUE(display->activeSelf());
  EXPECT_EQ(display->GetComponent<vorn::UIShowAnimation>()->playCount(), 1);
  EXPECT_EQ(Vibrations(), 1);
  // the trail is spent: off, empty, the board full and stopped, the material greyed
  EXPECT_FALSE(trail->enabled());
  EXPECT_EQ(trail->positionCount(), 0);
  EXPECT_FLOAT_EQ(board->startSize.constantMax(), 1.2f);
  EXPECT_FALSE(board->isEmitting());
  EXPECT_EQ(line->playerMaterial->color(), (vorn::Rgba{1, 0, 0, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    Trails, LineControllerReleaseTest,
    ::testing::Values(Release{10.3f, 40, {1, 7, 13, 19, 25, 31}, "+12", 6, 40},
                      Release{5.5f, 20, {1, 7, 13, 19}, "+8", 6, 20}, Release{3.5f, 12, {1, 5, 9}, "+6", 6, 12},
                      Release{2, 4, {1}, "+2", 1, 5},
                      Release{12.4f, 8, {1, 1, 1, 1, 1, 1}, "+12", 6, 8},  // a step of 0 stacks the row
                      Release{4.1f, 12, {1, 6, 11}, "+6", 6, 12},          // 4 m or more spaces wider
                      Release{3.9f, 12, {1, 5, 9}, "+6", 6, 12}));

struct OddSettings {
  const char* fields;
  int placedPerRow;
};

class LineControllerOddSettingsTest : public LineControllerTest, public ::testing::WithParamInterface<OddSettings> {};

TEST_P(LineControllerOddSettingsTest, NeverDividesByZeroNorLeavesTheTrail) {
  Load(GetParam().fields);
  Record(Straight(5.5f, 20));
  Measure();  // a negative full length releases here already
  line->SpawnClones();
  EXPECT_TRUE(line->spent());
  // The row count also shows that the extra SpawnClones after an automatic release adds nothing,
  // as that would double the figure.
  EXPECT_EQ(Placed(ObjectPool::SharedInstance).size(), 2u * static_cast<std::size_t>(GetParam().placedPerRow));
  // A count of zero or below is raised to at least 1, so it can serve as a divisor.
  EXPECT_GE(line->numberOfClones, 1);
}

INSTANTIATE_TEST_SUITE_P(Settings, LineControllerOddSettingsTest,
                         ::testing::Values(OddSettings{R"(, "numberOfClones": 0)", 1},
                                           OddSettings{R"(, "numberOfClones": -3)", 1},
                                           OddSettings{R"(, "maxTrailLength": -10)", 1},
                                           OddSettings{R"(, "maxTrailLength": 1e20)", 1}));

TEST_F(LineControllerTest, ReleasesByItselfAtFullLengthAndOnlyOnce) {
  Load();
  line->SetEnabled(true);
  trail->SetEnabled(true);
  // Half a metre a frame would reach 15 m, well past the full length of 10 m, so the loop ends
  // through the release and not through its limit.
  for (int i = 0; i <= 30 && !line->spent(); ++i) {
    runner->SetPosition({0, 0, 0.5f * static_cast<float>(i)});
    world.Step(kPhysicsStep);
  }
  ASSERT_TRUE(line->spent());
  const std::size_t placed = Placed(ObjectPool::SharedInstance).size();
  EXPECT_GT(placed, 0u);
  line->SpawnClones();  // a finger lift right after the automatic release
  world.Step(kPhysicsStep);
  // Clones, vibration and counter animation all stay as the first release left them, because a
  // spent trail ignores further calls.
  EXPECT_EQ(Placed(ObjectPool::SharedInstance).size(), placed);
  EXPECT_EQ(Vibrations(), 1);
  EXPECT_EQ(display->GetComponent<vorn::UIShowAnimation>()->playCount(), 1);
}

TEST_F(LineControllerTest, TheBoardShrinksWithTheTrailUntilItDropsBelowPointTwo) {
  Load();
  line->SetEnabled(true);
  struct Step {
    float z;  // the runner's position; the trail starts at 0
    float boardSize;
  };
  // The size is 1.2 × (1 - length / 10), so 2.5 m gives 0.9 and 9.5 m gives 0.06. That is already
  // under 0.2, so the size is no longer updated: 9.8 m would give 0.024 but stays at 0.06.
  const std::vector<Step> steps = {{0, 1.2f}, {2.5f, 0.9f}, {5, 0.6f}, {9.5f, 0.06f}, {9.8f, 0.06f}};
  trail->SetEnabled(true);
  for (const Step& s : steps) {
    runner->SetPosition({0, 0, s.z});
    world.Step(kPhysicsStep);  // measured this frame, recorded at its end
    // The second step measures the point that was recorded at the end of the first.
    world.Step(kPhysicsStep);
    EXPECT_NEAR(board->startSize.constantMax(), s.boardSize, 1e-5) << "at " << s.z;
  }
}

TEST_F(LineControllerTest, AOnePointTrailPlacesOneCloneARowOnTheBuffersSecondEntry) {
  Load();
  Record(Straight(1, 1));  // one point, at z 3; entry 1 still holds the origin
  Measure();
  line->SpawnClones();
  EXPECT_EQ(line->recordedPositions(), 2);
  EXPECT_EQ(line->numberOfClones, 1);
  const auto placed = Placed(ObjectPool::SharedInstance);
  ASSERT_EQ(placed.size(), 2u);
  // Placement begins at entry 1, which this trail never wrote, so the clone stands at the origin
  // and not at z 3.
  EXPECT_EQ(placed[0]->position(), (vorn::Vec3{0, kCloneY, 0}));
  EXPECT_EQ(placed[1]->position().z, -1);
  EXPECT_EQ(Counter(), "+2");
}

TEST_F(LineControllerTest, AOnePointTrailReusesAPointOfAnEarlierLongerTrail) {
  Load();
  Record(Straight(2, 3));
  // This copies the points at z 0, 1 and 2 into the controller's own buffer, which clearing the
  // trail does not empty.
  Measure();
  trail->Clear();  // a fresh trail of a single point
  Record({{4, 0, 8}});
  // A point is recorded at the end of its frame, so one more step is needed before the controller
  // measures it.
  world.Step(kPhysicsStep);
  line->SpawnClones();
  const auto placed = Placed(ObjectPool::SharedInstance);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0]->position(), (vorn::Vec3{kTrailX, kCloneY, 1}));  // point 1 of the 2 m trail
}

// With nothing recorded no clone is placed and the counter stays hidden and blank, yet the
// vibration, the stopped board and the grey material come as in any release.
TEST_F(LineControllerTest, AReleaseWithoutPointsStillSpendsTheTrail) {
  Load();
  Measure();
  line->SpawnClones();
  EXPECT_TRUE(line->spent());
  EXPECT_EQ(line->numberOfClones, 1);
  EXPECT_TRUE(Placed(ObjectPool::SharedInstance).empty());
  EXPECT_FALSE(display->activeSelf());
  EXPECT_EQ(Counter(), "");
  EXPECT_EQ(Vibrations(), 1);
  EXPECT_FALSE(board->isEmitting());
  EXPECT_FALSE(trail->enabled());
  EXPECT_EQ(line->playerMaterial->color(), (vorn::Rgba{1, 0, 0, 1}));
}

TEST_F(LineControllerTest, AnExhaustedPoolSkipsPlacementsAndTheReleaseCompletes) {
  Load("", 4);
  Record(Straight(5.5f, 20));
  Measure();
  line->SpawnClones();
  // Two rows of four want eight clones and the pool holds four, so the second row finds none left.
  EXPECT_EQ(Placed(ObjectPool::SharedInstance).size(), 4u);
  EXPECT_EQ(Counter(), "+4");  // the clones that actually appeared
  EXPECT_EQ(line->lineLength, 0);
  EXPECT_EQ(Vibrations(), 1);
}

TEST_F(LineControllerTest, WithoutAnyPoolTheReleaseStillCompletes) {
  // This scene has no pool, board, counter or material either, so the release has to manage
  // without each of them. The controller is enabled from the start, and the trail stays below full
  // length.
  auto r = world.LoadSceneJson(R"({"objects": [{"id": "runner", "components": [
      {"type": "TrailRenderer", "time": 1000, "minVertexDistance": 0.0001}, {"type": "LineController"}]}]})");
  ASSERT_TRUE(r.ok()) << r.error;
  vorn::SceneObject* o = world.FindByFileId("runner");
  for (int i = 0; i < 5; ++i) {
    o->SetPosition({0, 0, static_cast<float>(i)});
    world.Step(kPhysicsStep);
  }
  LineController* l = o->GetComponent<LineController>();
  l->SpawnClones();
  EXPECT_TRUE(l->spent());
  EXPECT_EQ(l->lineLength, 0);
  EXPECT_EQ(Vibrations(), 1);
}

TEST_F(LineControllerTest, TheEnemySideDrawsEnemyClonesAndNeverVibrates) {
  Load(R"(, "enemy": true, "isClone": false)");
  Record(Straight(5.5f, 20));
  Measure();
  line->SpawnClones();
  // The trail is the 5.5 m one with four clones a row, so eight come from the enemy pool.
  EXPECT_EQ(Placed(EnemyPool::EnemyInstance).size(), 8u);
  EXPECT_TRUE(Placed(ObjectPool::SharedInstance).empty());
  EXPECT_EQ(Vibrations(), 0);
  EXPECT_EQ(Counter(), "+8");
}

TEST_F(LineControllerTest, EnableTrailSwitchesTheTrailBackOnAfterAFifthOfASecond) {
  Load(R"(, "numberOfClones": 2, "boardStartSize": 0.6)");
  Record(Straight(5.5f, 20));
  Measure();
  line->SpawnClones();
  line->EnableTrail();
  // The board and the colour come back at once, with the board at its configured 0.6 and not the
  // 1.2 it was loaded with; the trail itself stays spent until the delay has passed.
  EXPECT_FLOAT_EQ(board->startSize.constantMax(), 0.6f);
  EXPECT_TRUE(board->isPlaying());
  EXPECT_EQ(line->playerMaterial->color(), (vorn::Rgba{0, 1, 0, 1}));
  EXPECT_TRUE(line->spent());
  for (int i = 0; i < 9; ++i) world.Step(kPhysicsStep);  // 0.18 s
  EXPECT_TRUE(line->spent());
  EXPECT_FALSE(trail->enabled());
  // The tenth frame reaches 0.2 s and the eleventh leaves room for rounding in the summed time.
  world.Step(kPhysicsStep);
  world.Step(kPhysicsStep);
  EXPECT_FALSE(line->spent());
  EXPECT_TRUE(trail->enabled());
  EXPECT_EQ(trail->positionCount(), 1) << "cleared at the release, recording again";
}

TEST_F(LineControllerTest, ALiftedFingerOnItsTouchSourceReleasesTheTrail) {
  Load(R"(, "mobileControls": {"ref": "touch", "component": "MobileControls"})");
  Record(Straight(3.5f, 12));
  Measure();
  vorn::Touch lift;
  lift.phase = vorn::TouchPhase::Ended;
  // The touch has to be entered between BeginFrame and EndInput, before the step in which the
  // controller reads it.
  world.input().BeginFrame(kPhysicsStep);
  world.input().AddTouch(lift);
  world.input().EndInput();
  world.Step(kPhysicsStep);
  EXPECT_TRUE(line->spent());
  EXPECT_EQ(Placed(ObjectPool::SharedInstance).size(), 6u);

  // a cancelled touch does not release
  world.input().BeginFrame(kPhysicsStep);
  // An empty input frame removes the lifted touch, which could otherwise release the trail again
  // as soon as it is back on.
  world.input().EndInput();
  line->EnableTrail();
  // Twelve steps are 0.24 s, past the 0.2 s delay. The trail must be live again, or the cancelled
  // touch would have nothing to release and the last check would prove nothing.
  for (int i = 0; i < 12; ++i) world.Step(kPhysicsStep);
  ASSERT_FALSE(line->spent());
  vorn::Touch cancel;
  cancel.phase = vorn::TouchPhase::Canceled;
  world.input().BeginFrame(kPhysicsStep);
  world.input().AddTouch(cancel);
  world.input().EndInput();
  world.Step(kPhysicsStep);
  EXPECT_FALSE(line->spent());
}

}  // namespace
