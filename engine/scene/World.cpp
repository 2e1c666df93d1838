/*
 * Keeps scene objects in generation-checked slots and drives them frame by frame. Step advances
 * the clock, gives queued components their first tick, then runs physics, frame ticks, routines,
 * scheduled calls and late ticks, and last frees destroyed objects and applies a requested scene
 * load. Spawning and destroying both work in two phases: a copied tree is completely filled in
 * before its callbacks run, and Destroy only marks and queues objects until FlushDestroyed. The
 * newest live world serves the static facades, while handles find their own world by serial.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/ComponentRegistry.h"

namespace vorn {

namespace {
// Live worlds, newest last; the newest is current.
std::vector<World*>& LiveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}
World* gCurrent = nullptr;
uint32_t gLastSerial = 0;
constexpr double kTimeEpsilon = RoutineScheduler::kTimeEpsilon;
// Limits catch-up after a slow frame: with a step of 0.02 s, one frame simulates at most 0.32 s of
// physics.
constexpr int kMaxPhysicsStepsPerFrame = 16;
}  // namespace

World::World(ProjectSettings project) : project_(std::move(project)), serial_(++gLastSerial), routines_(time_) {
  LiveWorlds().push_back(this);
  gCurrent = this;
  time_.fixedDeltaTime = project_.fixedDeltaTime;
  input_.SetScreenSize(project_.screenSize);
  // The newest world's record takes the log lines and the service reports; the input facade
  // reads its input.
  events_.SetClock(&time_.frameCount, &time_.time);
  Log::SetEventLog(&events_);
  Input::SetSource(&input_);
  analytics_ = MakeRecordingAnalytics(events_, "");
  android_ = MakeRecordingAndroidBridge(events_);
  storage_ = MakeDirectoryStorage(DefaultDataDirectory());
  slots_.reserve(1024);
  pendingStart_.reserve(1024);
  pendingKeep_.reserve(1024);
  physics_ = MakePhysicsSystem(*this);
}

World::~World() {
  // Components may still reach the world (and physics) from their destructors.
  routines_.Clear();
  // Calls still waiting are dropped without being run.
  scheduled_.clear();
  // Components go first, while all the objects still exist, so a component's destructor can still
  // reach an object in another slot.
  for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
    if (it->object) it->object->components_.clear();
  }
  slots_.clear();
  physics_.reset();
  // Worlds may die in any order. If this one was not the newest, the current world stays the same;
  // otherwise the newest one left takes over.
  std::erase(LiveWorlds(), this);
  gCurrent = LiveWorlds().empty() ? nullptr : LiveWorlds().back();
  Log::SetEventLog(gCurrent ? &gCurrent->events_ : nullptr);
  Input::SetSource(gCurrent ? &gCurrent->input_ : nullptr);
}

World& World::Current() {
  assert(gCurrent && "no world is current");
  return *gCurrent;
}
World* World::CurrentOrNull() { return gCurrent; }

namespace detail {
bool IsAlive(const Owner& owner) {
  // The current world is tried first to avoid the search. A serial that matches no live world
  // means the owner died with its world.
  if (gCurrent && gCurrent->serial() == owner.world) return gCurrent->IsAlive(owner.id);
  for (const World* w : LiveWorlds())
    if (w->serial() == owner.world) return w->IsAlive(owner.id);
  return false;
}
}  // namespace detail

SceneObject& World::NewObject(std::string name, std::string fileId) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    // Reuses the slot freed last. FreeTree has already raised its generation, so after {5, 1} is
    // freed the next object there is {5, 2} and the old id no longer resolves.
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& slot = slots_[index];
  ++additions_;
  slot.object.reset(new SceneObject(*this, ObjectId{index, slot.generation}, std::move(name)));
  slot.object->fileId_ = std::move(fileId);
  // Slots are reused, so a slot's index says nothing about age; Objects() sorts by this number
  // instead.
  slot.object->creationOrder_ = ++creationCounter_;
  return *slot.object;
}

SceneObject& World::CreateObject(std::string name) {
  // One counter serves all names: "a" then "b" become "a@1" and "b@2". The id must be built before
  // `name` is moved from.
  std::string fileId = name + "@" + std::to_string(++createdCounter_);
  SceneObject& o = NewObject(std::move(name), std::move(fileId));
  o.activeInHierarchy_ = true;
  return o;
}

bool World::IsAlive(ObjectId id) const {
  return id.index < slots_.size() && slots_[id.index].generation == id.generation && slots_[id.index].object;
}

SceneObject* World::Resolve(ObjectId id) const { return IsAlive(id) ? slots_[id.index].object.get() : nullptr; }

void World::RegisterComponent(SceneComponent& c) {
  ++additions_;
  ticks_.Register(c);
}

void World::UpdateTicking(SceneComponent& c) {
  const SceneObject& o = *c.object_;
  // Worked out afresh from all four conditions, so it can be called after a change to whichever of
  // them. The component must already be attached to an object.
  ticks_.SetTicking(c, c.started_ && c.enabled_ && o.activeInHierarchy_ && !o.destroyed_);
}

// A component that is freed leaves the tick lists and its routines end, whether or not its
// object went through the destroy callbacks (a child parented under a destroyed object later).
void World::ForgetComponent(SceneComponent& c) {
  if (RoutineScheduler::Owns(c)) StopRoutinesOf(c);
  ticks_.Forget(c);
}

void World::QueueFirstTick(SceneComponent& c) {
  // The same component can be queued twice if it goes away and returns before its first tick;
  // RunFirstTicks skips the second entry because started_ is set by then.
  if (!c.started_) pendingStart_.push_back(&c);
}

void World::ActivateTree(SceneObject& root) {
  // The active flags are brought up to date before the first callback runs. An object without a
  // parent counts as being under an active one.
  root.UpdateActiveInHierarchy(root.parent_ ? root.parent_->activeInHierarchy_ : true);
  NotifyActivated(root);
}

void World::NotifyActivated(SceneObject& o) {
  // Walks by index because a callback may add components or children and so move the vectors'
  // storage. The state is tested again for each component, since an earlier callback may have
  // deactivated or destroyed the object.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    if (!o.activeInHierarchy_ || o.destroyed_) return;
    SceneComponent* c = o.components_[i].get();
    if (!c->created_) {
      // Set before the call, so a nested activation cannot run OnCreate twice. OnCreate runs even
      // for a disabled component.
      c->created_ = true;
      c->OnCreate();
    }
    // OnCreate may just have disabled the component or deactivated its object, so both are checked
    // again. activeCalled_ pairs each OnActivate with one later OnDeactivate.
    if (o.activeInHierarchy_ && c->enabled_ && !c->activeCalled_) {
      c->activeCalled_ = true;
      QueueFirstTick(*c);
      c->OnActivate();
    }
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) {
    SceneObject* child = o.children_[i];
    if (child->activeInHierarchy_ && !child->destroyed_) NotifyActivated(*child);
  }
}

void World::DeactivateTree(SceneObject& root, bool) {
  root.UpdateActiveInHierarchy(root.parent_ ? root.parent_->activeInHierarchy_ : true);
  NotifyDeactivated(root);
}

void World::NotifyDeactivated(SceneObject& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    if (o.activeInHierarchy_) return;  // reactivated by a callback
    SceneComponent* c = o.components_[i].get();
    if (c->activeCalled_) {
      c->activeCalled_ = false;
      c->OnDeactivate();
    }
    // Outside the activeCalled_ test, because a disabled component may own routines too.
    if (RoutineScheduler::Owns(*c)) StopRoutinesOf(*c);
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) {
    SceneObject* child = o.children_[i];
    if (!child->activeInHierarchy_) NotifyDeactivated(*child);
  }
}

void World::Destroy(SceneObject& object) {
  if (object.destroyed_) return;
  object.destroyed_ = true;
  // Ticking stops at once, although the object stays allocated until the flush.
  for (const auto& c : object.components_)
    if (c->ticking_) UpdateTicking(*c);
  for (SceneObject* c : object.children_) Destroy(*c);
  // Only the top of a destroyed tree is queued. Its children find their parent already marked, and
  // FreeTree reaches them through it.
  if (!object.parent_ || !object.parent_->destroyed_) destroyQueue_.push_back(&object);
}

// Marks the root even when given a child, because ClearScene looks at roots only and a tree is
// kept or removed as a whole.
void World::KeepAcrossLoads(SceneObject& object) { object.root().persistent_ = true; }

SceneObject* World::FindWithTag(std::string_view tag) const {
  // Goes in slot order, so once slots have been reused the match need not be the oldest object.
  for (const auto& slot : slots_) {
    SceneObject* o = slot.object.get();
    if (o && !o->destroyed_ && o->activeInHierarchy_ && *o->tag_ == tag) return o;
  }
  return nullptr;
}

SceneObject* World::FindByFileId(std::string_view fileId) const {
  for (const auto& slot : slots_) {
    SceneObject* o = slot.object.get();
    // Unlike FindWithTag, this also finds inactive objects and destroyed ones not yet freed.
    if (o && o->fileId_ == fileId) return o;
  }
  return nullptr;
}

std::vector<SceneObject*> World::Objects() const {
  std::vector<SceneObject*> out;
  for (const auto& slot : slots_)
    if (slot.object) out.push_back(slot.object.get());
  std::stable_sort(out.begin(), out.end(),
                   [](const SceneObject* a, const SceneObject* b) { return a->creationOrder_ < b->creationOrder_; });
  return out;
}

namespace {
// Redirects references while fields are copied: a target inside the template becomes its
// counterpart in the copy, and a target outside is returned unchanged.
class SpawnMap final : public CopyMap {
 public:
  std::vector<std::pair<const SceneObject*, SceneObject*>>& objects;
  explicit SpawnMap(std::vector<std::pair<const SceneObject*, SceneObject*>>& o) : objects(o) {}
  SceneObject* MapObject(SceneObject* t) const override {
    for (auto& [from, to] : objects)
      if (from == t) return to;
    return t;
  }
  SceneComponent* MapComponent(SceneComponent* t) const override {
    SceneObject* owner = &t->object();
    for (auto& [from, to] : objects) {
      if (from != owner) continue;
      const auto& src = from->components();
      for (std::size_t i = 0; i < src.size() && i < to->components().size(); ++i)
        if (src[i].get() == t) return to->components()[i].get();
    }
    return t;
  }
};
}  // namespace

SceneObject& World::CopyTree(const SceneObject& templ, SceneObject* parent,
                             std::vector<std::pair<const SceneObject*, SceneObject*>>& map) {
  // Looked up, not scanned: copies of copies each count on their own ("road#2#1").
  const int n = ++copyCounters_[templ.fileId_];
  // May grow slots_, but objects are allocated separately, so `templ` and earlier copies stay
  // where they are.
  SceneObject& copy = NewObject(templ.name_, templ.fileId_ + "#" + std::to_string(n));
  copy.tag_ = templ.tag_;
  copy.layer_ = templ.layer_;
  copy.activeSelf_ = templ.activeSelf_;
  copy.localPosition_ = templ.localPosition_;
  copy.localRotation_ = templ.localRotation_;
  copy.localScale_ = templ.localScale_;
  copy.parent_ = parent;
  if (parent) parent->children_.push_back(&copy);
  // Only the structure is copied here. CopyWithoutActivating fills in the fields once this map
  // covers the whole tree.
  map.emplace_back(&templ, &copy);
  for (const auto& c : templ.components_) {
    const ComponentType& type = *c->type_;
    if (!type.create) continue;  // an unregistered class cannot be copied
    std::unique_ptr<SceneComponent> fresh = type.create();
    fresh->type_ = &type;
    fresh->enabled_ = c->enabled_;
    copy.Attach(std::move(fresh));
  }
  for (const SceneObject* child : templ.children_) CopyTree(*child, &copy, map);
  return copy;
}

namespace {
// Stops counting soon after passing `limit`, so a larger result only means "too many": with limit
// 3, an object with ten leaf children gives 4, not 11.
std::size_t TreeSize(const SceneObject& o, std::size_t limit) {
  std::size_t n = 1;
  for (const SceneObject* child : o.children()) {
    if (n > limit) break;
    n += TreeSize(*child, limit);
  }
  return n;
}
}  // namespace

// Templates that spawn copies of themselves (a road generator whose piece is its own object)
// multiply every frame; the world stops them at the same size a load may reach.
SceneObject* World::RefuseSpawn(const SceneObject& templ) {
  const std::size_t live = slots_.size() - freeSlots_.size();
  // A template of 2 objects still fits beside 999,998 live ones, but one of 3 does not. Once
  // fault_ is set, every later spawn is refused as well.
  if (fault_.empty() && live + TreeSize(templ, kMaxObjects) <= kMaxObjects) return nullptr;
  if (fault_.empty()) {
    // Named by the scene file's object it came from: copies of copies are "road#6#2".
    const std::string source = templ.fileId_.substr(0, templ.fileId_.find('#'));
    fault_ = (sceneLabel_.empty() ? std::string("scene") : sceneLabel_) + ": spawning a copy of \"" + source +
             "\" would make more than " + std::to_string(kMaxObjects) +
             " objects (does a template spawn copies of itself?)";
    Log::Error(fault_);
  }
  // All refused spawns share one inactive placeholder, so refusing does not itself add objects
  // each time. It is made again if the earlier one has been freed.
  SceneObject* refused = Resolve(refused_);
  if (!refused) {
    refused = &NewObject("Refused Copy", "refused copy");
    refused->activeSelf_ = false;
    refused_ = refused->id();
  }
  return refused;
}

SceneObject& World::Spawn(const SceneObject& templ, Vec3 position, Quat rotation, SceneObject* parent) {
  if (SceneObject* refused = RefuseSpawn(templ)) return *refused;
  SceneObject& copy = CopyWithoutActivating(templ, parent);
  // Placed before FinishSpawn, so that OnCreate and OnActivate already see the final position and
  // rotation.
  copy.SetPosition(position);
  copy.SetRotation(rotation);
  FinishSpawn(copy);
  return copy;
}

SceneObject& World::Spawn(const SceneObject& templ, SceneObject* parent) {
  if (SceneObject* refused = RefuseSpawn(templ)) return *refused;
  SceneObject& copy = CopyWithoutActivating(templ, parent);
  FinishSpawn(copy);
  return copy;
}

SceneObject& World::CopyWithoutActivating(const SceneObject& templ, SceneObject* parent) {
  // The shared map is used only until this method returns. Callbacks start later, in FinishSpawn,
  // so a nested Spawn may clear it.
  spawnMap_.clear();
  // Copied without a parent first: if `parent` lies inside the template, attaching the copy now
  // would add a child to the tree being walked.
  SceneObject& copy = CopyTree(templ, nullptr, spawnMap_);
  SpawnMap map(spawnMap_);
  // A second pass, because a field may refer to an object that comes later in the tree than its
  // own.
  for (auto& [from, to] : spawnMap_) {
    // `j` counts only the components that were copied. If the middle one of three has no create
    // function, source index 2 pairs with copy index 1.
    for (std::size_t i = 0, j = 0; i < from->components_.size(); ++i) {
      const SceneComponent& src = *from->components_[i];
      if (!src.type_->create) continue;
      SceneComponent& dst = *to->components_[j++];
      for (const FieldInfo* f : src.type_->AllFields()) f->copy(src, dst, map);
    }
  }
  if (parent) {
    copy.parent_ = parent;
    parent->children_.push_back(&copy);
    copy.ForgetWorldTransforms();
  }
  return copy;
}

void World::FinishSpawn(SceneObject& copy) {
  const bool parentActive = copy.parent_ ? copy.parent_->activeInHierarchy_ : true;
  // A copy that is inactive, or under an inactive parent, gets no callbacks now.
  if (copy.activeSelf_ && parentActive) ActivateTree(copy);
}

// Routines.

RoutineHandle World::StartRoutine(SceneComponent& owner, Routine routine) {
  // A return of 0 means that no routine was started.
  if (!routine.valid()) return 0;
  if (!owner.object_) return 0;
  if (!owner.object_->activeInHierarchy_ || owner.object_->destroyed_) {
    Log::Error("a routine cannot start on an inactive object: " + owner.object_->name());
    return 0;
  }
  return routines_.Start(owner, std::move(routine));
}

void World::StopRoutine(RoutineHandle id) { routines_.Stop(id); }

void World::StopRoutinesOf(const SceneComponent& owner) { routines_.StopAllOf(owner); }

std::size_t World::RoutineCount() const { return routines_.count(); }

void World::ScheduleCall(SceneComponent& owner, std::function<void()> call, float seconds) {
  // Due in scaled time, so the wait stands still while timeScale is 0. The owner must be attached
  // to an object.
  scheduled_.push_back({std::move(call), owner.object_->id_, time_.time + seconds, ++scheduledOrder_});
}

void World::RunScheduledCalls() {
  // The size is read each round, so a call added by a running call is looked at in this same pass.
  // Due calls run in the order they were scheduled, not by due time.
  for (std::size_t i = 0; i < scheduled_.size();) {
    ScheduledCall& s = scheduled_[i];
    if (!IsAlive(s.ownerObject)) {
      scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // The tolerance keeps rounding in the summed time from delaying a call by a whole frame.
    if (time_.time + kTimeEpsilon < s.when) {
      ++i;
      continue;
    }
    // Moved out and erased before it runs: the call may schedule others and reallocate scheduled_,
    // which would leave `s` dangling. `i` stays, as the next entry has moved into its place.
    std::function<void()> call = std::move(s.call);
    scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(i));
    call();
  }
}

// The frame.

// Components are queued when they become active and enabled; one that went away again before
// its first tick is queued anew when it comes back, so idle pool copies cost nothing here.
void World::RunFirstTicks() {
  pendingKeep_.clear();
  // Components queued during OnFirstTick land in the emptied pendingStart_ and wait for the next
  // RunFirstTicks, so this list does not change while it is walked.
  pendingKeep_.swap(pendingStart_);
  for (std::size_t i = 0; i < pendingKeep_.size(); ++i) {
    SceneComponent* c = pendingKeep_[i];
    if (c->started_ || c->object_->destroyed_) continue;
    if (!c->created_ || !c->enabled_ || !c->object_->activeInHierarchy_) continue;
    c->started_ = true;
    UpdateTicking(*c);
    c->OnFirstTick();
  }
  pendingKeep_.clear();
}

void World::Step(float deltaTime) {
  if (deltaTime < 0) deltaTime = 0;
  time_.frameCount++;
  time_.unscaledDeltaTime = deltaTime;
  time_.deltaTime = deltaTime * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += deltaTime;

  RunFirstTicks();

  if (time_.timeScale > 0) {
    time_.physicsAccumulator += time_.deltaTime;
    int steps = 0;
    const float frameDelta = time_.deltaTime;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries about 0.01 over; the next
    // such frame then has 0.06 and runs three. The tolerance lets a sum just short of a step count
    // as one.
    while (time_.physicsAccumulator + kTimeEpsilon >= time_.fixedDeltaTime && steps < kMaxPhysicsStepsPerFrame) {
      time_.physicsAccumulator -= time_.fixedDeltaTime;
      ++steps;
      time_.inPhysicsStep = true;
      // Code in a physics step reads the step length as its delta time; the frame's own value is
      // put back after each step.
      time_.deltaTime = time_.fixedDeltaTime;
      ticks_.Run(TickLists::kPhysics);
      physics_->DetectAndDispatch();
      time_.inPhysicsStep = false;
      time_.deltaTime = frameDelta;
    }
    // At the limit the remaining backlog is dropped, so one long stall does not burden the
    // following frames.
    if (steps == kMaxPhysicsStepsPerFrame) time_.physicsAccumulator = 0;
    // The tolerance can take a step slightly early and leave a tiny negative rest.
    if (time_.physicsAccumulator < 0) time_.physicsAccumulator = 0;
  }

  // Components activated during the physics steps get their first tick before this frame's ticks.
  RunFirstTicks();
  ticks_.Run(TickLists::kFrame);
  routines_.Run();
  if (!scheduled_.empty()) RunScheduledCalls();
  ticks_.Run(TickLists::kLateFrame);

  FlushDestroyed();
  if (pendingScene_) {
    std::string name = std::move(*pendingScene_);
    // Cleared before loading, so a LoadScene call made by the loaded-scene hook is kept for the
    // next frame.
    pendingScene_.reset();
    ApplySceneLoad(name);
  }
}

void World::RunDestroyCallbacks(SceneObject& o) {
  o.destroyed_ = true;  // also a child given to the object after it was destroyed
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    SceneComponent* c = o.components_[i].get();
    // OnDeactivate runs only if an OnActivate is still open, and OnDestroyed only if OnCreate ran.
    // An object's own components come before its children.
    if (c->activeCalled_) {
      c->activeCalled_ = false;
      c->OnDeactivate();
    }
    if (RoutineScheduler::Owns(*c)) StopRoutinesOf(*c);
    if (c->created_) c->OnDestroyed();
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) RunDestroyCallbacks(*o.children_[i]);
}

void World::FreeTree(SceneObject& o) {
  while (!o.children_.empty()) {
    SceneObject* child = o.children_.back();
    o.children_.pop_back();
    child->parent_ = nullptr;
    FreeTree(*child);
  }
  const uint32_t index = o.id_.index;
  Slot& slot = slots_[index];
  ++slot.generation;
  // After 4294967295 the count wraps to 1, so no object is ever given generation 0.
  if (slot.generation == 0) slot.generation = 1;
  freeSlots_.push_back(index);
  // The id is retired and the slot emptied before the components are freed, so IsAlive is already
  // false for their destructors, while `dying` keeps the object itself valid for them.
  std::unique_ptr<SceneObject> dying = std::move(slot.object);
  for (const auto& c : dying->components_) ForgetComponent(*c);
  dying->components_.clear();
}

void World::FlushDestroyed() {
  // Callbacks may destroy further objects; those gather in destroyQueue_ and are handled in
  // another round.
  while (!destroyQueue_.empty()) {
    flushing_.swap(destroyQueue_);
    destroyQueue_.clear();
    // Every callback of the round runs before anything is freed, so one dying object can still
    // reach another.
    for (SceneObject* root : flushing_) {
      root->UpdateActiveInHierarchy(false);
      RunDestroyCallbacks(*root);
    }
    // Must come before FreeTree, both because it reads the components and because the queues would
    // otherwise keep pointers to freed ones.
    std::erase_if(pendingStart_, [](const SceneComponent* c) { return c->object_->destroyed_; });
    std::erase_if(pendingKeep_, [](const SceneComponent* c) { return c->object_->destroyed_; });
    for (SceneObject* root : flushing_) {
      if (root->parent_) std::erase(root->parent_->children_, root);
      root->parent_ = nullptr;
      FreeTree(*root);
    }
    flushing_.clear();
  }
  ticks_.CompactIfSparse();
}

void World::ClearScene() {
  for (auto& slot : slots_) {
    SceneObject* o = slot.object.get();
    // Destroy only marks and queues, so slots_ is not altered during this loop. The flush below
    // then frees the objects at once.
    if (o && !o->parent_ && !o->persistent_) Destroy(*o);
  }
  FlushDestroyed();
}

void World::LoadScene(std::string_view sceneName) {
  if (!project_.FindScene(sceneName)) {
    Log::Error("scene \"" + std::string(sceneName) + "\" is not in the project's scene list");
    return;
  }
  // The name is copied because the load happens later. Of several requests in one frame, the last
  // one wins.
  pendingScene_ = std::string(sceneName);
}

SceneLoadResult World::ApplySceneLoad(const std::string& name) {
  auto file = project_.SceneFile(name);
  if (!file) {
    Log::Error("scene \"" + name + "\" is not in the project's scene list");
    return SceneLoadResult::Failure("unknown scene " + name);
  }
  SceneLoadResult result = LoadSceneFile(*file);
  // On failure sceneName_ keeps its old value and the hook is not called.
  if (!result.ok()) {
    Log::Error(result.error);
    return result;
  }
  sceneName_ = name;
  events_.Add("scene", {{"name", name}});
  // Called last, so the hook already sees the new scene name and the logged event.
  if (sceneLoaded_) sceneLoaded_(name);
  return result;
}

}  // namespace vorn
