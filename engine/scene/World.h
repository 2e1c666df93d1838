#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/EventLog.h"
#include "engine/core/Input.h"
#include "engine/core/Result.h"
#include "engine/core/Services.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Project.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/detail/RoutineScheduler.h"
#include "engine/scene/detail/TickLists.h"

namespace vorn {

class PhysicsSystem;

/// Result of loading a scene: empty error on success, else "FILE: /json/pointer: what is wrong".
using SceneLoadResult = Result<void>;

/// The engine instance: the loaded scene's objects, the frame loop, time, input, services and
/// physics. One world is current at a time (game code reaches it through the static facades);
/// tests make a fresh one each.
class World {
 public:
  explicit World(ProjectSettings project = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();
  /// Tells this world from every other world of the process, also from one made later at the same
  /// address: handles carry it, so they are checked against their own world.
  uint32_t serial() const { return serial_; }
  /// Counts the objects made and the components attached in this world so far: while it stays
  /// the same, every live object holds the components it held before (renderers keep what
  /// they know of each object by it).
  uint64_t additions() const { return additions_; }

  // Objects.
  /// A new active root object with no components.
  SceneObject& CreateObject(std::string name);
  /// A copy of `templ` and its children at a world position and rotation, optionally under a
  /// parent. The copy gets the template's reflected field values; references into the template
  /// point into the copy. An active copy runs OnCreate and OnActivate inside this call.
  SceneObject& Spawn(const SceneObject& templ, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
  /// A copy at the template's own local position and rotation.
  SceneObject& Spawn(const SceneObject& templ, SceneObject* parent = nullptr);
  /// The most objects a world holds, and one scene load creates. A spawn that would pass it
  /// makes no copy: it returns an inactive object without components and sets fault().
  static constexpr std::size_t kMaxObjects = 1'000'000;
  /// What stopped the world's growth ("FILE: spawning …"), empty while all is well; set once,
  /// by the first spawn refused. The runner ends the run with it.
  const std::string& fault() const { return fault_; }
  /// Removes the object and its children at the end of this frame.
  void Destroy(SceneObject& object);
  /// Keeps a root object (and its children) when another scene loads.
  void KeepAcrossLoads(SceneObject& object);
  bool IsAlive(ObjectId id) const;
  SceneObject* Resolve(ObjectId id) const;

  // Finding.
  /// The first active object with this tag, or nullptr.
  SceneObject* FindWithTag(std::string_view tag) const;
  SceneObject* FindByFileId(std::string_view fileId) const;
  /// The first component of class T on an active object, in creation order.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& slot : slots_) {
      SceneObject* o = slot.object.get();
      if (!o || o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& slot : slots_) {
      SceneObject* o = slot.object.get();
      if (!o || o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
      o->GetComponents(out);
    }
    return out;
  }
  /// Every live object, in creation order.
  std::vector<SceneObject*> Objects() const;
  /// Calls f(SceneObject&) for every live object, in slot order, without allocating (renderers).
  template <class F>
  void ForEachObject(F&& f) const {
    for (const auto& slot : slots_)
      if (slot.object) f(*slot.object);
  }

  // Scenes.
  /// Loads a listed scene by name at the end of this frame, replacing the current one
  /// (objects kept across loads stay). An unknown name logs an error and changes nothing.
  void LoadScene(std::string_view sceneName);
  /// Loads a scene file now, replacing the current scene. Used at start-up and by tests.
  SceneLoadResult LoadSceneFile(const std::string& path);
  /// Adds the objects of a scene given as JSON text (tests); `label` names it in errors.
  SceneLoadResult LoadSceneJson(std::string_view json, std::string_view label = "scene");
  const std::string& sceneName() const { return sceneName_; }
  /// Called after each scene load completes (the runner's hooks).
  void SetSceneLoadedHook(std::function<void(const std::string&)> hook) { sceneLoaded_ = std::move(hook); }

  // The frame loop.
  /// Runs one frame of `deltaTime` real seconds: first ticks, physics steps, frame steps,
  /// routines, late frame steps, end-of-frame removal and scene load. Each step visits only the
  /// components that tick in it (their class overrides it, they have had their first tick, they
  /// are enabled and their object is active), in attachment order.
  void Step(float deltaTime);
  FrameTime& time() { return time_; }
  const FrameTime& time() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }

  // Services and state.
  InputState& input() { return input_; }
  const InputState& input() const { return input_; }
  EventLog& events() { return events_; }
  const ProjectSettings& project() const { return project_; }
  AnalyticsService& analytics() { return *analytics_; }
  AndroidBridge& android() { return *android_; }
  StorageService& storage() { return *storage_; }
  void SetAnalytics(std::unique_ptr<AnalyticsService> s) { analytics_ = std::move(s); }
  void SetAndroidBridge(std::unique_ptr<AndroidBridge> s) { android_ = std::move(s); }
  void SetStorage(std::unique_ptr<StorageService> s) { storage_ = std::move(s); }
  /// Sound output; silent unless the app installs a device.
  AudioOutput& audio() { return *audio_; }
  void SetAudio(std::unique_ptr<AudioOutput> a) { audio_ = std::move(a); }
  PhysicsSystem& physics() { return *physics_; }

  // Used by components and objects.
  RoutineHandle StartRoutine(SceneComponent& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const SceneComponent& owner);
  void ScheduleCall(SceneComponent& owner, std::function<void()> call, float seconds);
  /// Number of routines alive (tests, benchmarks).
  std::size_t RoutineCount() const;

 private:
  friend class SceneObject;
  friend class SceneComponent;
  friend class SceneBuilder;

  struct Slot {
    std::unique_ptr<SceneObject> object;
    uint32_t generation = 1;
  };
  struct ScheduledCall {
    std::function<void()> call;
    ObjectId ownerObject;
    double when = 0;
    uint64_t order = 0;
  };

  SceneObject& NewObject(std::string name, std::string fileId);
  void RegisterComponent(SceneComponent& c);
  void ForgetComponent(SceneComponent& c);
  void UpdateTicking(SceneComponent& c);
  void QueueFirstTick(SceneComponent& c);
  void ActivateTree(SceneObject& root);
  void NotifyActivated(SceneObject& object);
  void DeactivateTree(SceneObject& root, bool wasActive);
  void NotifyDeactivated(SceneObject& object);
  void RunFirstTicks();
  void RunScheduledCalls();
  void FlushDestroyed();
  void RunDestroyCallbacks(SceneObject& object);
  void FreeTree(SceneObject& object);
  void ClearScene();
  SceneLoadResult ApplySceneLoad(const std::string& name);
  // Copies the template's tree with its reflected field values under `parent`; the copy is not
  // activated yet (FinishSpawn does that once its transform is set).
  SceneObject& CopyWithoutActivating(const SceneObject& templ, SceneObject* parent);
  void FinishSpawn(SceneObject& copy);
  SceneObject* RefuseSpawn(const SceneObject& templ);
  SceneObject& CopyTree(const SceneObject& templ, SceneObject* parent,
                        std::vector<std::pair<const SceneObject*, SceneObject*>>& map);

  ProjectSettings project_;
  FrameTime time_;
  InputState input_;
  EventLog events_;
  std::unique_ptr<AnalyticsService> analytics_;
  std::unique_ptr<AndroidBridge> android_;
  std::unique_ptr<StorageService> storage_;
  std::unique_ptr<AudioOutput> audio_ = MakeSilentAudio();
  std::unique_ptr<PhysicsSystem> physics_;

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  uint32_t serial_ = 0;
  // The components that tick in each step, and the routines, each in its own class.
  TickLists ticks_;
  RoutineScheduler routines_;
  std::vector<SceneComponent*> pendingStart_;
  std::vector<SceneComponent*> pendingKeep_;
  std::vector<SceneObject*> destroyQueue_;
  std::vector<SceneObject*> flushing_;
  std::vector<std::pair<const SceneObject*, SceneObject*>> spawnMap_;
  uint64_t creationCounter_ = 0;
  uint64_t additions_ = 0;
  std::vector<ScheduledCall> scheduled_;
  uint64_t scheduledOrder_ = 0;
  std::optional<std::string> pendingScene_;
  std::string sceneName_;
  std::string sceneLabel_;  // the file of the loaded scene, as its load errors name it
  std::string fault_;
  ObjectId refused_{};  // what refused spawns return
  std::function<void(const std::string&)> sceneLoaded_;
  std::unordered_map<std::string, int> copyCounters_;
  int createdCounter_ = 0;
};

}  // namespace vorn
