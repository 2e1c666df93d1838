#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace {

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
  type.Field("speed", &Probe::speed)
      .Field("on", &Probe::on)
      .Field("offset", &Probe::offset)
      .Field("target", &Probe::target)
      .Field("counts", &Probe::counts);
}

TEST(SceneFileTest, FieldsTheFileNamesOverrideDefaultsAndTheRestStay) {
  vorn::World world;
  ASSERT_TRUE(world.LoadSceneJson(R"({"objects": [
    {"id": "p", "layer": 3, "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Probe", "on": true, "target": {"ref": "q"}, "counts": [1, 2]}]},
    {"id": "q"}]})").ok());
  vorn::SceneObject* p = world.FindWithTag("Player");
  ASSERT_NE(p, nullptr);
  auto* probe = p->GetComponent<Probe>();
  EXPECT_FLOAT_EQ(probe->speed, 1.5f);
  EXPECT_TRUE(probe->on);
  EXPECT_EQ(probe->target.Get(), world.FindByFileId("q"));
  EXPECT_EQ(probe->counts, (std::vector<int>{1, 2}));
  EXPECT_EQ(p->layer(), 3);
  EXPECT_NEAR(p->forward().x, 1.0f, 1e-5f);
}

struct BadScene {
  const char* json;
  const char* message;
};

class SceneFileErrorTest : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneFileErrorTest, StopsTheLoadWithFileAndPointer) {
  vorn::World world;
  world.CreateObject("survivor");
  const auto r = world.LoadSceneJson(GetParam().json, "bad.json");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error, GetParam().message);
  // a failed load leaves nothing of the new scene and keeps the old one
  EXPECT_EQ(world.Objects().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileErrorTest,
    ::testing::Values(
        BadScene{R"({"objects": [)", "bad.json: /objects/0: unreadable JSON: "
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
                 "bad.json: /objects/0/prefab: a prefab path stays inside the content directory"}));

TEST(SceneFileTest, PrefabInstancesScopeTheirIdsAndTakeOverrides) {
  vorn::ProjectSettings project;
  project.contentDir = VORN_TEST_DATA_DIR "/engine";
  vorn::World w2(project);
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
  EXPECT_EQ(w2.FindByFileId("one/eye")->GetComponent<Probe>()->target.Get(), one);
}

TEST(SceneFileTest, LoadSceneByNameReplacesTheSceneAtTheFrameEndAndKeepsPersistentObjects) {
  vorn::ProjectSettings project;
  project.contentDir = VORN_TEST_DATA_DIR "/engine";
  project.scenes = {{"Small", "small-scene.json"}};
  vorn::World world(project);
  vorn::SceneObject& kept = world.CreateObject("kept");
  world.KeepAcrossLoads(kept);
  world.CreateObject("dropped");
  world.LoadScene("Small");
  EXPECT_NE(world.FindByFileId("dropped@2"), nullptr);
  world.Step(0.02f);
  EXPECT_EQ(world.FindByFileId("dropped@2"), nullptr);
  EXPECT_NE(world.FindByFileId("kept@1"), nullptr);
  EXPECT_NE(world.FindByFileId("small-root"), nullptr);
  EXPECT_EQ(world.sceneName(), "Small");
  world.LoadScene("Not listed");
  EXPECT_TRUE(world.events().HasLog("scene \"Not listed\" is not in the project's scene list", "error"));
}

}  // namespace
