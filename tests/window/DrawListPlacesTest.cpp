// The draw list keeps, from frame to frame, which component of each object draws. Whatever
// changes in the world (a component attached, an object destroyed and another made in its slot,
// a renderer switched off, an object deactivated or moved under a parent), it draws what a
// draw list built afresh draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"

namespace vorn {
namespace {

constexpr float kPlacesDt = 1.0f / 60;

// What a frame draws, apart from the figures' run cycles (those depend on the frames seen).
struct PlacesDrawn {
  // Vectors compare element by element, so two lists match only if they also draw in the same
  // order.
  std::vector<Vec3> figurePositions;
  std::vector<Vec3> figureScales;
  std::vector<float> meshPositions;
  std::size_t shadows = 0;
  std::size_t batches = 0;
};

PlacesDrawn PlacesDrawnBy(const DrawList& list) {
  PlacesDrawn d;
  for (const MeshBatch& b : list.batches()) {
    for (const FigureInstance& f : list.figures(b)) {
      d.figurePositions.push_back(f.position);
      d.figureScales.push_back(f.scale);
    }
    // Only elements 12 to 14 of the model matrix are taken, where a column-major 4x4 matrix holds
    // its translation. A mesh's rotation and scale are therefore not compared.
    for (const MeshInstance& m : list.instances(b))
      for (int i = 12; i < 15; ++i) d.meshPositions.push_back(m.model.m[i]);
  }
  d.shadows = list.shadows().size();
  d.batches = list.batches().size();
  return d;
}

TEST(DrawListPlacesTest, WhatIsKeptOfEachObjectFollowsEveryChangeOfTheWorld) {
  World world;
  const auto loaded = world.LoadSceneJson(R"({"objects": [
    {"id": "cam", "position": [0, 3, -8], "components": [{"type": "Camera"}]},
    {"id": "plain", "position": [4, 0, 0]},
    {"id": "clone", "active": false, "components": [{"type": "SkinnedMeshRenderer"}]},
    {"id": "carrier", "position": [0, 0, 5], "scale": [2, 2, 2]}
  ]})");
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  std::vector<SceneObject*> clones;
  // Lays the figures out in rows of eight, so clone 10 stands at x 2, z 1. The template is
  // inactive and draws nothing itself, which is why each copy is switched on after spawning.
  for (int i = 0; i < 40; ++i) {
    SceneObject& c = world.Spawn(*world.FindByFileId("clone"),
                                 {static_cast<float>(i % 8), 0, static_cast<float>(i / 8)}, Quat::Identity());
    c.SetActive(true);
    clones.push_back(&c);
  }
  SceneObject& plain = *world.FindByFileId("plain");
  SceneObject& carrier = *world.FindByFileId("carrier");

  // The changes add up in one world, so their order matters: the entries that switch something
  // back on, move the parent or reuse a slot rely on the ones before them. Clones 10, 11 and 20
  // are not touched again once destroyed.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"nothing", [] {}},
      {"a mesh attached to an object that drew nothing", [&] { plain.AddComponent<MeshRenderer>(); }},
      {"a renderer switched off", [&] { clones[3]->GetComponent<SkinnedMeshRenderer>()->SetEnabled(false); }},
      {"and on again", [&] { clones[3]->GetComponent<SkinnedMeshRenderer>()->SetEnabled(true); }},
      {"an object deactivated", [&] { clones[5]->SetActive(false); }},
      {"and activated again", [&] { clones[5]->SetActive(true); }},
      {"an object moved under a scaled parent", [&] { clones[7]->SetParent(&carrier, false); }},
      {"the parent moved",
       [&] {
         // Clone 7 is a child by now, so its drawn position must change although nothing was
         // called on the clone itself.
         carrier.Translate({1, 0, 0});
       }},
      {"objects destroyed",
       [&] {
         world.Destroy(*clones[10]);
         world.Destroy(*clones[11]);
       }},
      {"a mesh object made in a freed slot",
       [&] {
         SceneObject& o = world.CreateObject("box");
         o.AddComponent<MeshRenderer>();
         o.SetPosition({-3, 0, 2});
       }},
      {"a figure attached to an object that draws a mesh", [&] { plain.AddComponent<SkinnedMeshRenderer>(); }},
      {"a figure destroyed and another made in its slot",
       [&] {
         world.Destroy(*clones[20]);
         // This step lets the destruction take effect before the spawn that is to take over the
         // slot. The earlier pair of destroyed objects gets its steps from the loop below.
         world.Step(kPlacesDt);
         world.Spawn(*world.FindByFileId("clone"), {9, 0, 9}, Quat::Identity()).SetActive(true);
       }},
  };
  // Built once before the first change and then reused throughout, so that it holds places which
  // each change could make out of date.
  DrawList kept;
  kept.Build(world, {540, 960});
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    change();
    // The first frame shows whether the change is noticed, the second whether what was stored
    // while noticing it is still right.
    for (int frame = 0; frame < 2; ++frame) {
      world.Step(kPlacesDt);
      kept.Build(world, {540, 960});
      // Made anew each frame, so it has nothing kept from earlier frames and serves as the
      // reference.
      DrawList fresh;
      fresh.Build(world, {540, 960});
      const PlacesDrawn got = PlacesDrawnBy(kept), want = PlacesDrawnBy(fresh);
      EXPECT_EQ(got.figurePositions, want.figurePositions);
      EXPECT_EQ(got.figureScales, want.figureScales);
      EXPECT_EQ(got.meshPositions, want.meshPositions);
      EXPECT_EQ(got.shadows, want.shadows);
      EXPECT_EQ(got.batches, want.batches);
      EXPECT_EQ(kept.figureCount(), fresh.figureCount());
      EXPECT_EQ(kept.instanceCount(), fresh.instanceCount());
    }
  }
  // The mesh on plain and the one on box. plain still draws its mesh after it was given a figure.
  EXPECT_EQ(kept.instanceCount(), 2u);
  // Clones 10 and 11 are gone, and the added one is plain's figure. Clone 20 and its replacement
  // cancel out, which gives 39.
  EXPECT_EQ(kept.figureCount(), 40 - 2 + 1);
}

}  // namespace
}  // namespace vorn
