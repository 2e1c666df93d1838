/*
 * Checks how scene text becomes objects in a world, and that a load which fails changes nothing.
 * Probe is the component whose reflected fields the scenes fill in. The good scenes cover
 * defaults, references, tags, prefabs with overrides, and replacing a scene by name. The faulty
 * ones compare the whole error: the file name, a JSON pointer to the place and the reason. The
 * limits on nesting and object count are tested from both sides, with input that just fits or fits
 * easily and input that goes over.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace {

// One field for each kind of value the loader is tested on: number, flag, vector, reference and
// list.
class Probe : public vorn::SceneComponent {
  VORN_COMPONENT(Probe);

 public:
  float speed = 1.5f;
  bool on = false;
  vorn::Vec3 offset;
  vorn::Ref<vorn::SceneObject> target;
  std::vector<int> counts;
};

VORN_REGISTER_COMPONENT(Probe, "")
void Probe::Reflect(vorn::TypeBuilder<Probe>& type) {
  // The names given here are the keys a scene may use; any other key is refused, as "sped" is in
  // the error cases.
  type.Field("speed", &Probe::speed)
      .Field("on", &Probe::on)
      .Field("offset", &Probe::offset)
      .Field("target", &Probe::target)
      .Field("counts", &Probe::counts);
}

TEST(SceneFileTest, FieldsTheFileNamesOverrideDefaultsAndTheRestStay) {
  vorn::World world;
  ASSERT_TRUE(world
                  .LoadSceneJson(R"({"objects": [
    {"id": "p", "layer": 3, "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Probe", "on": true, "target": {"ref": "q"}, "counts": [1, 2]}]},
    {"id": "q"}]})")
                  .ok());
  vorn::SceneObject* p = world.FindWithTag("Player");
  ASSERT_NE(p, nullptr);
  auto* probe = p->GetComponent<Probe>();
  // The scene does not mention speed, so the initial value from the class stays.
  EXPECT_FLOAT_EQ(probe->speed, 1.5f);
  EXPECT_TRUE(probe->on);
  // q comes after p in the file, so references can be resolved only once the objects they name
  // exist.
  EXPECT_EQ(probe->target.Get(), world.FindByFileId("q"));
  EXPECT_EQ(probe->counts, (std::vector<int>{1, 2}));
  EXPECT_EQ(p->layer(), 3);
  // A turn of 90 degrees about y points forward along +x; the tolerance takes up float rounding.
  EXPECT_NEAR(p->forward().x, 1.0f, 1e-5f);
}

TEST(SceneFileTest, TagsOutliveTheTextTheyCameFromAndCopiesKeepThem) {
  vorn::World world;
  vorn::SceneObject& plain = world.CreateObject("plain");
  EXPECT_EQ(plain.tag(), "Untagged");
  vorn::SceneObject& wall = world.CreateObject("wall");
  {
    std::string text = "Wall";
    wall.SetTag(text);
    // Overwrites the buffer before it goes out of scope, so a tag that merely pointed into it
    // would read wrong below.
    text.assign("overwritten and gone");
  }
  EXPECT_EQ(wall.tag(), "Wall");
  EXPECT_EQ(world.FindWithTag("Wall"), &wall);
  vorn::SceneObject& copy = world.Spawn(wall);
  EXPECT_EQ(copy.tag(), "Wall");
  // The copy has a tag of its own: changing it must leave the original's alone.
  copy.SetTag("Door");
  EXPECT_EQ(wall.tag(), "Wall");
  EXPECT_EQ(copy.tag(), "Door");
}

struct BadScene {
  const char* json;
  const char* message;
};

class SceneFileErrorTest : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneFileErrorTest, StopsTheLoadWithFileAndPointer) {
  vorn::World world;
  // An object from before the load, so the count at the end can tell a kept world from a cleared
  // one.
  world.CreateObject("survivor");
  // The second argument is used only as the name that opens the error message; the text itself
  // comes from the first.
  const auto r = world.LoadSceneJson(GetParam().json, "bad.json");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error, GetParam().message);
  // a failed load leaves nothing of the new scene and keeps the old one
  EXPECT_EQ(world.Objects().size(), 1u);
}

// Each pointer leads to the deepest place reached: the first text is 13 characters long, so the
// parser fails at column 14, inside /objects/0. Number limits come in layers. 8E888 and 1e400
// exceed a double and stop the parser; 1e39 and 3.5e38 parse but exceed the largest float, about
// 3.4e38. 4294967296 is 2^32 and would turn into layer 0 if cut to 32 bits, and
// 18446744073709551615 is 2^64 - 1, which would read as -1 if taken as signed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileErrorTest,
    ::testing::Values(
        BadScene{R"({"objects": [)",
                 "bad.json: /objects/0: unreadable JSON: "
                 "[json.exception.parse_error.101] parse error at line 1, column 14: syntax error "
                 "while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        BadScene{R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})",
                 "bad.json: /objects/0/components/0/type: unknown component class \"Nope\""},
        BadScene{R"({"objects": [{"id": "a", "components": [{"type": "Probe", "sped": 1}]}]})",
                 "bad.json: /objects/0/components/0/sped: unknown field of Probe"},
        BadScene{R"({"objects": [{"id": "a", "components": [{"type": "Probe", "speed": "fast"}]}]})",
                 "bad.json: /objects/0/components/0/speed: expected a number, found string"},
        BadScene{R"({"objects": [{"id": "a", "components": [{"type": "Probe", "offset": [1, "x", 3]}]}]})",
                 "bad.json: /objects/0/components/0/offset/1: expected a number, found string"},
        BadScene{R"({"objects": [{"id": "a", "components": [{"type": "Probe", "target": {"ref": "ghost"}}]}]})",
                 "bad.json: /objects/0/components/0/target/ref: dangling reference: no object with id \"ghost\""},
        BadScene{R"({"objects": [{"id": "a"}, {"id": "b", "children": [{"id": "a"}]}]})",
                 "bad.json: /objects/1/children/0/id: duplicate id \"a\""},
        BadScene{R"({"objects": [{"id": "a", "layer": 40}]})", "bad.json: /objects/0/layer: layer must be 0..31"},
        BadScene{R"({"objects": [{"name": "no id"}]})",
                 "bad.json: /objects/0/id: every object needs an id (a string or an integer)"},
        BadScene{R"({"objects": [{"id": "a", "prefab": "../../etc/passwd"}]})",
                 "bad.json: /objects/0/prefab: a prefab path stays inside the content directory"},
        // Numbers beyond double range stop the parser itself; the pointer says where.
        BadScene{"8E888",
                 "bad.json: /: unreadable JSON: [json.exception.out_of_range.406] number overflow parsing '8E888'"},
        BadScene{R"({"objects": [{"id": "a", "tag": "t",}]})",
                 "bad.json: /objects/0: unreadable JSON: [json.exception.parse_error.101] parse error at line 1, "
                 "column 37: syntax error while parsing object key - unexpected '}'; expected string literal"},
        BadScene{R"({"objects": [{"id": "a", "position": [0, -8E888, 0]}]})",
                 "bad.json: /objects/0/position/1: unreadable JSON: [json.exception.out_of_range.406] number overflow "
                 "parsing '-8E888'"},
        BadScene{R"({"objects": [{"id": "a", "components": [{"type": "Probe", "speed": 1e400}]}]})",
                 "bad.json: /objects/0/components/0/speed: unreadable JSON: [json.exception.out_of_range.406] number "
                 "overflow parsing '1e400'"},
        // Beyond float range, transforms and fields alike.
        BadScene{R"({"objects": [{"id": "a", "position": [1e39, 0, 0]}]})",
                 "bad.json: /objects/0/position/0: number out of range"},
        BadScene{R"({"objects": [{"id": "a", "rotation": [0, -1e39, 0]}]})",
                 "bad.json: /objects/0/rotation/1: number out of range"},
        BadScene{R"({"objects": [{"id": "a", "scale": [1, 1, 1e39]}]})",
                 "bad.json: /objects/0/scale/2: number out of range"},
        BadScene{R"({"objects": [{"id": "a", "components": [{"type": "Probe", "speed": 1e39}]}]})",
                 "bad.json: /objects/0/components/0/speed: number out of range"},
        BadScene{R"({"objects": [{"id": "a", "components": [{"type": "Probe", "offset": [0, 0, 3.5e38]}]}]})",
                 "bad.json: /objects/0/components/0/offset/2: number out of range"},
        // Integers beyond the int64 range arrive unsigned; they must not wrap into range.
        BadScene{R"({"objects": [{"id": "a", "layer": 4294967296}]})",
                 "bad.json: /objects/0/layer: layer must be 0..31"},
        BadScene{R"({"objects": [{"id": "a", "layer": 18446744073709551615}]})",
                 "bad.json: /objects/0/layer: layer must be 0..31"},
        BadScene{
            R"({"objects": [{"id": "a", "components": [{"type": "Probe", "counts": [1, 18446744073709551615]}]}]})",
            "bad.json: /objects/0/components/0/counts/1: integer out of range"}));

// Builds the text from the inside out, with a loop so that great depth costs no stack here.
// NestedScene(3) starts with o2, wraps it in o1 and then in o0, so the ids run from o0 to o(levels
// - 1). It needs at least one level.
std::string NestedScene(int levels) {
  std::string json = R"({"id": "o)" + std::to_string(levels - 1) + R"("})";
  for (int i = levels - 2; i >= 0; --i) json = R"({"id": "o)" + std::to_string(i) + R"(", "children": [)" + json + "]}";
  return R"({"objects": [)" + json + "]}";
}

TEST(SceneFileTest, ObjectsNestAtMost256Deep) {
  vorn::World world;
  const auto deepest = world.LoadSceneJson(NestedScene(256), "deep.json");
  ASSERT_TRUE(deepest.ok()) << deepest.error;
  // Counting from o0, the 256th level is o255.
  EXPECT_NE(world.FindByFileId("o255"), nullptr);

  // Ten thousand levels once overflowed the stack.
  for (int levels : {257, 10000}) {
    // A fresh world for each depth, so finding it empty afterwards proves that none of the
    // accepted levels was built.
    vorn::World deeper;
    const auto r = deeper.LoadSceneJson(NestedScene(levels), "deep.json");
    std::string at = "/objects/0";
    // The root plus 256 children steps is the 257th object, the first one too deep. Both depths
    // report the same place, because the load stops there and does not look further down.
    for (int i = 0; i < 256; ++i) at += "/children/0";
    EXPECT_EQ(r.error, "deep.json: " + at + ": objects nest deeper than 256 levels") << levels;
    EXPECT_TRUE(deeper.Objects().empty());
  }
}

// Prefab and scene file names are looked up under contentDir, so tests that load files need a
// world made with these settings.
vorn::ProjectSettings EngineData() {
  vorn::ProjectSettings project;
  project.contentDir = VORN_TEST_DATA_DIR "/engine";
  return project;
}

TEST(SceneFileTest, PrefabsOfPrefabsAreCountedBeforeTheyAreBuilt) {
  // Each fanout/N.json holds ten instances of N+1: one instance of 1.json asks for 11 million
  // objects, of 6.json for 111.
  vorn::World world(EngineData());
  const auto fits = world.LoadSceneJson(R"({"objects": [{"id": "top", "prefab": "fanout/6.json"}]})");
  ASSERT_TRUE(fits.ok()) << fits.error;
  // The top object, its 10 and their 100 make 111.
  EXPECT_EQ(world.Objects().size(), 111u);
  // Ids in nested instances are joined by slashes, starting with the id the scene gave.
  EXPECT_NE(world.FindByFileId("top/9/9"), nullptr);

  const auto r = world.LoadSceneJson(R"({"objects": [{"id": "top", "prefab": "fanout/1.json"}]})", "fan.json");
  // The pointer names the instance in the scene, not a file deep in the chain, since the total is
  // known before anything is built.
  EXPECT_EQ(r.error, "fan.json: /objects/0/prefab: one load creates at most 1000000 objects");
  // The refused load leaves the 111 objects of the earlier scene in place.
  EXPECT_EQ(world.Objects().size(), 111u);
}

struct BadPrefab {
  const char* prefab;
  const char* message;
};

class PrefabFaultTest : public ::testing::TestWithParam<BadPrefab> {};

TEST_P(PrefabFaultTest, NamesTheInstanceThePrefabAndTheReason) {
  vorn::World world(EngineData());
  // A sound object comes before the faulty instance, so an empty world afterwards shows that the
  // load is undone as a whole and not just from the fault on.
  const std::string scene =
      R"({"objects": [{"id": "ok"}, {"id": "p", "prefab": ")" + std::string(GetParam().prefab) + R"("}]})";
  const auto r = world.LoadSceneJson(scene, "scene.json");
  EXPECT_EQ(r.error, GetParam().message);
  EXPECT_TRUE(world.Objects().empty());
}

// The file named first tells where to look. A prefab that cannot be read is reported at the
// instance in scene.json, whereas a fault inside a readable prefab is reported under the prefab's
// own name, with a pointer that starts at /object, its root.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefabFaultTest,
    ::testing::Values(
        BadPrefab{"", "scene.json: /objects/1/prefab: cannot read prefab \"\": Is a directory"},
        BadPrefab{"fanout", "scene.json: /objects/1/prefab: cannot read prefab \"fanout\": Is a directory"},
        BadPrefab{"missing.json",
                  "scene.json: /objects/1/prefab: cannot read prefab \"missing.json\": No such file or directory"},
        BadPrefab{"overflow-prefab.json",
                  "overflow-prefab.json: /object/position/1: unreadable JSON: "
                  "[json.exception.out_of_range.406] number overflow parsing '8E888'"},
        // A prefab's root is checked like every object of a scene.
        BadPrefab{"root-typo-prefab.json", "root-typo-prefab.json: /object/positon: unknown key"},
        BadPrefab{"root-overrides-prefab.json",
                  "root-overrides-prefab.json: /object/overrides: overrides belong to prefab instances"},
        BadPrefab{"self-root-prefab.json", "self-root-prefab.json: /object/prefab: prefabs nest too deep"}));

TEST(SceneFileTest, APrefabWhoseRootIsAPrefabInstanceBuildsThatPrefabFirst) {
  vorn::World world(EngineData());
  const auto r = world.LoadSceneJson(R"({"objects": [{"id": "rig", "prefab": "nested-root-prefab.json"}]})");
  ASSERT_TRUE(r.ok()) << r.error;
  vorn::SceneObject* rig = world.FindByFileId("rig");
  // Both prefab layers end up in the one object the scene calls rig, so the child's id has a
  // single prefix.
  vorn::SceneObject* eye = world.FindByFileId("rig/eye");
  ASSERT_NE(rig, nullptr);
  ASSERT_NE(eye, nullptr);
  // The scene gives neither name nor position, so both come from the prefabs.
  EXPECT_EQ(rig->name(), "Probe Rig On A Post");
  EXPECT_EQ(rig->position(), (vorn::Vec3{0, 2, 0}));
  ASSERT_NE(rig->GetComponent<Probe>(), nullptr);
  EXPECT_FLOAT_EQ(rig->GetComponent<Probe>()->speed, 4);
  EXPECT_TRUE(eye->GetComponent<Probe>()->on);
  // The child's reference leads to the object that was finally built for the root, whatever number
  // of prefabs made it.
  EXPECT_EQ(eye->GetComponent<Probe>()->target.Get(), rig);
}

TEST(SceneFileTest, PrefabInstancesScopeTheirIdsAndTakeOverrides) {
  vorn::ProjectSettings project;
  project.contentDir = VORN_TEST_DATA_DIR "/engine";
  vorn::World w2(project);
  // The override names its object by the id used inside the prefab, "eye", while lookups in the
  // world need the full "two/eye". A position written beside the prefab key applies to the
  // instance's root.
  const auto r = w2.LoadSceneJson(R"({"objects": [
    {"id": "one", "prefab": "probe-prefab.json", "position": [5, 0, 0]},
    {"id": "two", "prefab": "probe-prefab.json",
     "overrides": [{"ref": "eye", "component": "Probe", "fields": {"speed": 9}}]}]})");
  ASSERT_TRUE(r.ok()) << r.error;
  vorn::SceneObject* one = w2.FindByFileId("one");
  vorn::SceneObject* eye = w2.FindByFileId("two/eye");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(eye, nullptr);
  EXPECT_EQ(one->position(), (vorn::Vec3{5, 0, 0}));
  EXPECT_FLOAT_EQ(eye->GetComponent<Probe>()->speed, 9);
  // the prefab's own reference to its root points at each instance
  EXPECT_EQ(eye->GetComponent<Probe>()->target.Get(), w2.FindByFileId("two"));
  // Were references resolved by the prefab's bare ids, both instances could end up pointing at the
  // same root; each eye has to find its own.
  EXPECT_EQ(w2.FindByFileId("one/eye")->GetComponent<Probe>()->target.Get(), one);
}

TEST(SceneFileTest, LoadSceneByNameReplacesTheSceneAtTheFrameEndAndKeepsPersistentObjects) {
  vorn::ProjectSettings project;
  project.contentDir = VORN_TEST_DATA_DIR "/engine";
  // LoadScene takes the name on the left; the file on the right is relative to contentDir.
  project.scenes = {{"Small", "small-scene.json"}};
  vorn::World world(project);
  vorn::SceneObject& kept = world.CreateObject("kept");
  // Marks the object to survive the replacement. "dropped" is created the same way but not marked,
  // which makes it the counterexample.
  world.KeepAcrossLoads(kept);
  world.CreateObject("dropped");
  world.LoadScene("Small");
  // LoadScene only asks for the change, so the old objects are still there until the next step
  // ends. Objects made in code get their name and a running number as file id, here @1 and @2.
  EXPECT_NE(world.FindByFileId("dropped@2"), nullptr);
  world.Step(0.02f);
  EXPECT_EQ(world.FindByFileId("dropped@2"), nullptr);
  EXPECT_NE(world.FindByFileId("kept@1"), nullptr);
  EXPECT_NE(world.FindByFileId("small-root"), nullptr);
  EXPECT_EQ(world.sceneName(), "Small");
  // A name missing from the list does not stop the program: the call returns and leaves an error
  // in the log.
  world.LoadScene("Not listed");
  EXPECT_TRUE(world.events().HasLog("scene \"Not listed\" is not in the project's scene list", "error"));
}

}  // namespace
