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
// Waits end when the clock is within this of their time, so 18 frames of 1/60 s make 0.3 s.
constexpr double kTimeEpsilon = 1e-6;
constexpr int kMaxPhysicsStepsPerFrame = 16;
}  // namespace

World::World(ProjectSettings project) : project_(std::move(project)), serial_(++gLastSerial) {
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
  components_.reserve(4096);
  routines_.reserve(256);
  scaledWakes_.reserve(256);
  realWakes_.reserve(256);
  frameWakes_.reserve(256);
  dueWakes_.reserve(256);
  freeRoutines_.reserve(256);
  pendingStart_.reserve(1024);
  pendingKeep_.reserve(1024);
  physics_ = MakePhysicsSystem(*this);
}

World::~World() {
  // Components may still reach the world (and physics) from their destructors.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  scheduled_.clear();
  for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
    if (it->object) it->object->components_.clear();
  }
  slots_.clear();
  physics_.reset();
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
  if (gCurrent && gCurrent->serial() == owner.world) return gCurrent->IsAlive(owner.id);
  for (const World* w : LiveWorlds())
    if (w->serial() == owner.world) return w->IsAlive(owner.id);
  return false;
}
}  // namespace detail

SceneObject& World::NewObject(std::string name, std::string fileId) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& slot = slots_[index];
  slot.object.reset(new SceneObject(*this, ObjectId{index, slot.generation}, std::move(name)));
  slot.object->fileId_ = std::move(fileId);
  slot.object->creationOrder_ = ++creationCounter_;
  return *slot.object;
}

SceneObject& World::CreateObject(std::string name) {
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
  c.tickIndex_ = static_cast<uint32_t>(components_.size());
  components_.push_back(&c);
  if (components_.size() > ticks_[0].capacity()) {
    // grow in large steps: every tick list is as long as the component list
    const std::size_t room = std::max<std::size_t>(components_.capacity(), 2 * ticks_[0].capacity());
    for (IndexSet& list : ticks_) list.Reserve(room);
  }
}

void World::UpdateTicking(SceneComponent& c) {
  const SceneObject& o = *c.object_;
  SetTicking(c, c.started_ && c.enabled_ && o.activeInHierarchy_ && !o.destroyed_);
}

void World::SetTicking(SceneComponent& c, bool ticking) {
  if (ticking == c.ticking_) return;
  c.ticking_ = ticking;
  for (int step = 0; step < kTickListCount; ++step) {
    if (!(c.tickSteps_ & (1u << step))) continue;
    if (ticking)
      ticks_[step].Insert(c.tickIndex_);
    else
      ticks_[step].Erase(c.tickIndex_);
  }
}

// A component that is freed leaves the tick lists and its routines end, whether or not its
// object went through the destroy callbacks (a child parented under a destroyed object later).
void World::ForgetComponent(SceneComponent& c) {
  if (c.firstRoutine_ != kNoRoutine) StopRoutinesOf(c);
  SetTicking(c, false);
  if (c.tickIndex_ < components_.size() && components_[c.tickIndex_] == &c) {
    components_[c.tickIndex_] = nullptr;
    ++componentHoles_;
  }
}

// Freed components leave holes so that no index moves under a step; the holes are closed once
// they are half of the list, which keeps the cost at a constant per freed component.
void World::CompactComponents() {
  std::size_t kept = 0;
  for (SceneComponent* c : components_) {
    if (!c) continue;
    c->tickIndex_ = static_cast<uint32_t>(kept);
    components_[kept++] = c;
  }
  components_.resize(kept);
  componentHoles_ = 0;
  for (IndexSet& list : ticks_) list.Clear();
  for (SceneComponent* c : components_) {
    if (!c->ticking_) continue;
    for (int step = 0; step < kTickListCount; ++step)
      if (c->tickSteps_ & (1u << step)) ticks_[step].Insert(c->tickIndex_);
  }
}

void World::QueueFirstTick(SceneComponent& c) {
  if (!c.started_) pendingStart_.push_back(&c);
}

void World::ActivateTree(SceneObject& root) {
  root.UpdateActiveInHierarchy(root.parent_ ? root.parent_->activeInHierarchy_ : true);
  NotifyActivated(root);
}

void World::NotifyActivated(SceneObject& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    if (!o.activeInHierarchy_ || o.destroyed_) return;
    SceneComponent* c = o.components_[i].get();
    if (!c->created_) {
      c->created_ = true;
      c->OnCreate();
    }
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
    if (c->firstRoutine_ != kNoRoutine) StopRoutinesOf(*c);
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) {
    SceneObject* child = o.children_[i];
    if (!child->activeInHierarchy_) NotifyDeactivated(*child);
  }
}

void World::Destroy(SceneObject& object) {
  if (object.destroyed_) return;
  object.destroyed_ = true;
  for (const auto& c : object.components_)
    if (c->ticking_) UpdateTicking(*c);
  for (SceneObject* c : object.children_) Destroy(*c);
  if (!object.parent_ || !object.parent_->destroyed_) destroyQueue_.push_back(&object);
}

void World::KeepAcrossLoads(SceneObject& object) { object.root().persistent_ = true; }

SceneObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& slot : slots_) {
    SceneObject* o = slot.object.get();
    if (o && !o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o;
  }
  return nullptr;
}

SceneObject* World::FindByFileId(std::string_view fileId) const {
  for (const auto& slot : slots_) {
    SceneObject* o = slot.object.get();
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
  SceneObject& copy = NewObject(templ.name_, templ.fileId_ + "#" + std::to_string(n));
  copy.tag_ = templ.tag_;
  copy.layer_ = templ.layer_;
  copy.activeSelf_ = templ.activeSelf_;
  copy.localPosition_ = templ.localPosition_;
  copy.localRotation_ = templ.localRotation_;
  copy.localScale_ = templ.localScale_;
  copy.parent_ = parent;
  if (parent) parent->children_.push_back(&copy);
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
  if (fault_.empty() && live + TreeSize(templ, kMaxObjects) <= kMaxObjects) return nullptr;
  if (fault_.empty()) {
    // Named by the scene file's object it came from: copies of copies are "road#6#2".
    const std::string source = templ.fileId_.substr(0, templ.fileId_.find('#'));
    fault_ = (sceneLabel_.empty() ? std::string("scene") : sceneLabel_) + ": spawning a copy of \"" + source +
             "\" would make more than " + std::to_string(kMaxObjects) +
             " objects (does a template spawn copies of itself?)";
    Log::Error(fault_);
  }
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
  SceneObject& copy = Spawn(templ, parent, false);
  copy.SetPosition(position);
  copy.SetRotation(rotation);
  FinishSpawn(copy);
  return copy;
}

SceneObject& World::Spawn(const SceneObject& templ, SceneObject* parent) {
  if (SceneObject* refused = RefuseSpawn(templ)) return *refused;
  SceneObject& copy = Spawn(templ, parent, false);
  FinishSpawn(copy);
  return copy;
}

SceneObject& World::Spawn(const SceneObject& templ, SceneObject* parent, bool) {
  spawnMap_.clear();
  SceneObject& copy = CopyTree(templ, nullptr, spawnMap_);
  SpawnMap map(spawnMap_);
  for (auto& [from, to] : spawnMap_) {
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
  }
  return copy;
}

void World::FinishSpawn(SceneObject& copy) {
  const bool parentActive = copy.parent_ ? copy.parent_->activeInHierarchy_ : true;
  if (copy.activeSelf_ && parentActive) ActivateTree(copy);
}

// Routines.

RoutineHandle World::StartRoutine(SceneComponent& owner, Routine routine) {
  if (!routine.valid()) return 0;
  if (!owner.object_) return 0;
  if (!owner.object_->activeInHierarchy_ || owner.object_->destroyed_) {
    Log::Error("a routine cannot start on an inactive object: " + owner.object_->name());
    return 0;
  }
  uint32_t slot;
  if (!freeRoutines_.empty()) {
    slot = freeRoutines_.back();
    freeRoutines_.pop_back();
  } else {
    slot = static_cast<uint32_t>(routines_.size());
    routines_.emplace_back();
  }
  RoutineEntry& e = routines_[slot];
  e.handle = routine.Release();
  e.owner = &owner;
  e.dead = false;
  e.running = false;
  e.wait = Routine::WaitKind::None;
  e.prevOfOwner = kNoRoutine;
  e.nextOfOwner = owner.firstRoutine_;
  if (owner.firstRoutine_ != kNoRoutine) routines_[owner.firstRoutine_].prevOfOwner = slot;
  owner.firstRoutine_ = slot;
  ++liveRoutines_;
  e.startOrder = ++routineStarts_;
  const RoutineHandle id = (static_cast<RoutineHandle>(e.generation) << 32) | slot;
  ResumeRoutine(slot);
  return id;
}

void World::ResumeRoutine(uint32_t slot) {
  Routine::Handle h = routines_[slot].handle;
  routines_[slot].running = true;
  h.resume();
  RoutineEntry& e = routines_[slot];  // the vector may have grown meanwhile
  e.running = false;
  if (e.dead || h.done()) {
    KillRoutineEntry(slot);
    return;
  }
  const auto& promise = h.promise();
  e.wait = promise.wait;
  switch (promise.wait) {
    case Routine::WaitKind::Scaled:
      e.until = time_.time + promise.seconds;
      break;
    case Routine::WaitKind::Real:
      e.until = time_.unscaledTime + promise.seconds;
      break;
    default:
      e.readyFrame = time_.frameCount;
      break;
  }
  QueueWake(slot);
}

void World::QueueWake(uint32_t slot) {
  RoutineEntry& e = routines_[slot];
  e.ticket = ++wakeTickets_;
  e.queued = true;
  const auto later = [](const Wake& a, const Wake& b) { return a.until > b.until; };
  switch (e.wait) {
    case Routine::WaitKind::Scaled:
      scaledWakes_.push_back({e.until, e.ticket, e.startOrder, slot});
      std::push_heap(scaledWakes_.begin(), scaledWakes_.end(), later);
      break;
    case Routine::WaitKind::Real:
      realWakes_.push_back({e.until, e.ticket, e.startOrder, slot});
      std::push_heap(realWakes_.begin(), realWakes_.end(), later);
      break;
    default:
      frameWakes_.push_back({static_cast<double>(e.readyFrame), e.ticket, e.startOrder, slot});
      break;
  }
}

// The entry leaves its owner's list at once; its coroutine is freed now, or once it suspends
// if it is the one running, and its slot when the routine pass next drops it.
void World::KillRoutineEntry(uint32_t slot) {
  RoutineEntry& e = routines_[slot];
  if (!e.dead) {
    e.dead = true;
    --liveRoutines_;
    if (e.prevOfOwner != kNoRoutine)
      routines_[e.prevOfOwner].nextOfOwner = e.nextOfOwner;
    else
      e.owner->firstRoutine_ = e.nextOfOwner;
    if (e.nextOfOwner != kNoRoutine) routines_[e.nextOfOwner].prevOfOwner = e.prevOfOwner;
    e.prevOfOwner = e.nextOfOwner = kNoRoutine;
    e.owner = nullptr;
  }
  if (e.running) return;
  if (e.handle) {
    Routine::Handle h = std::exchange(e.handle, {});
    h.destroy();
    // the slot is free at once; a wake-up still queued for it goes stale
    e.ticket = 0;
    if (e.queued) ++staleWakes_;
    e.queued = false;
    if (++e.generation == 0) e.generation = 1;
    freeRoutines_.push_back(slot);
  }
}

void World::StopRoutine(RoutineHandle id) {
  const auto slot = static_cast<uint32_t>(id & 0xffffffffu);
  const auto generation = static_cast<uint32_t>(id >> 32);
  if (id == 0 || slot >= routines_.size()) return;
  if (routines_[slot].generation == generation && !routines_[slot].dead) KillRoutineEntry(slot);
}

void World::StopRoutinesOf(const SceneComponent& owner) {
  while (owner.firstRoutine_ != kNoRoutine) KillRoutineEntry(owner.firstRoutine_);
}

std::size_t World::RoutineCount() const { return liveRoutines_; }

// Only the routines that are due are looked at: those whose wait ends by now, taken from the
// queues, then resumed in the order they were started, as a walk over all of them would.
// Routines started or made to wait again during the pass wait for the next one.
void World::RunRoutines() {
  if (staleWakes_ > 256 && 2 * staleWakes_ > scaledWakes_.size() + realWakes_.size() + frameWakes_.size())
    DropStaleWakes();
  dueWakes_.clear();
  TakeDue(scaledWakes_, time_.time + kTimeEpsilon, dueWakes_);
  TakeDue(realWakes_, time_.unscaledTime + kTimeEpsilon, dueWakes_);
  std::size_t frameDue = 0;
  while (frameDue < frameWakes_.size() && frameWakes_[frameDue].until < static_cast<double>(time_.frameCount))
    ++frameDue;
  dueWakes_.insert(dueWakes_.end(), frameWakes_.begin(), frameWakes_.begin() + static_cast<std::ptrdiff_t>(frameDue));
  frameWakes_.erase(frameWakes_.begin(), frameWakes_.begin() + static_cast<std::ptrdiff_t>(frameDue));
  if (dueWakes_.empty()) return;
  std::sort(dueWakes_.begin(), dueWakes_.end(),
            [](const Wake& a, const Wake& b) { return a.startOrder < b.startOrder; });
  for (const Wake& w : dueWakes_) {
    RoutineEntry& e = routines_[w.slot];
    if (e.ticket != w.ticket) {
      --staleWakes_;
      continue;
    }
    if (e.dead) continue;  // stopped during this pass; its coroutine ends once it suspends
    e.queued = false;
    ResumeRoutine(w.slot);
  }
}

void World::DropStaleWakes() {
  const auto stale = [this](const Wake& w) { return routines_[w.slot].ticket != w.ticket; };
  const auto later = [](const Wake& a, const Wake& b) { return a.until > b.until; };
  std::erase_if(scaledWakes_, stale);
  std::make_heap(scaledWakes_.begin(), scaledWakes_.end(), later);
  std::erase_if(realWakes_, stale);
  std::make_heap(realWakes_.begin(), realWakes_.end(), later);
  std::erase_if(frameWakes_, stale);
  staleWakes_ = 0;
}

void World::TakeDue(std::vector<Wake>& heap, double now, std::vector<Wake>& due) {
  const auto later = [](const Wake& a, const Wake& b) { return a.until > b.until; };
  while (!heap.empty() && heap.front().until <= now) {
    std::pop_heap(heap.begin(), heap.end(), later);
    due.push_back(heap.back());
    heap.pop_back();
  }
}

void World::ScheduleCall(SceneComponent& owner, std::function<void()> call, float seconds) {
  scheduled_.push_back({std::move(call), owner.object_->id_, time_.time + seconds, ++scheduledOrder_});
}

void World::RunScheduledCalls() {
  for (std::size_t i = 0; i < scheduled_.size();) {
    ScheduledCall& s = scheduled_[i];
    if (!IsAlive(s.ownerObject)) {
      scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (time_.time + kTimeEpsilon < s.when) {
      ++i;
      continue;
    }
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

// Components that start or stop ticking during the pass are seen as the pass reaches their
// place: the tick list is read afresh at each step, up to the components attached before it began.
void World::RunTickStep(int list) {
  static constexpr void (SceneComponent::*kSteps[kTickListCount])() = {
      &SceneComponent::OnPhysicsStep, &SceneComponent::OnFrame, &SceneComponent::OnLateFrame};
  const IndexSet& ticking = ticks_[list];
  const auto step = kSteps[list];
  const std::size_t n = components_.size();
  // Components and their objects lie scattered on the heap: a crowd's pass is bound by fetching
  // them, so the ones a few places ahead are asked for early. Only pointers read at that moment
  // are followed; what ticks is still decided by the list at each step.
  constexpr int kAhead = 8;
  std::size_t ahead = ticking.FindFirst();
  for (int k = 0; k < kAhead && ahead < n; ++k) {
    PrefetchTicking(ahead);
    ahead = ticking.FindNext(ahead + 1);
  }
  ++tickDepth_;
  for (std::size_t i = ticking.FindFirst(); i < n; i = ticking.FindNext(i + 1)) {
    if (ahead < n) {
      PrefetchTicking(ahead);
      ahead = ticking.FindNext(ahead + 1);
    }
    (components_[i]->*step)();
  }
  --tickDepth_;
}

void World::PrefetchTicking(std::size_t index) const {
  if (index >= components_.size()) return;
  const SceneComponent* c = components_[index];
  if (!c) return;
  __builtin_prefetch(c);
  if (c->object_) c->object_->PrefetchTransform();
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
    while (time_.physicsAccumulator + kTimeEpsilon >= time_.fixedDeltaTime && steps < kMaxPhysicsStepsPerFrame) {
      time_.physicsAccumulator -= time_.fixedDeltaTime;
      ++steps;
      time_.inPhysicsStep = true;
      time_.deltaTime = time_.fixedDeltaTime;
      RunTickStep(kPhysicsList);
      physics_->DetectAndDispatch();
      time_.inPhysicsStep = false;
      time_.deltaTime = frameDelta;
    }
    if (steps == kMaxPhysicsStepsPerFrame) time_.physicsAccumulator = 0;
    if (time_.physicsAccumulator < 0) time_.physicsAccumulator = 0;
  }

  RunFirstTicks();
  RunTickStep(kFrameList);
  RunRoutines();
  if (!scheduled_.empty()) RunScheduledCalls();
  RunTickStep(kLateFrameList);

  FlushDestroyed();
  if (pendingScene_) {
    std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    ApplySceneLoad(name);
  }
}

void World::RunDestroyCallbacks(SceneObject& o) {
  o.destroyed_ = true;  // also a child given to the object after it was destroyed
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    SceneComponent* c = o.components_[i].get();
    if (c->activeCalled_) {
      c->activeCalled_ = false;
      c->OnDeactivate();
    }
    if (c->firstRoutine_ != kNoRoutine) StopRoutinesOf(*c);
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
  if (slot.generation == 0) slot.generation = 1;
  freeSlots_.push_back(index);
  std::unique_ptr<SceneObject> dying = std::move(slot.object);
  for (const auto& c : dying->components_) ForgetComponent(*c);
  dying->components_.clear();
}

void World::FlushDestroyed() {
  while (!destroyQueue_.empty()) {
    flushing_.swap(destroyQueue_);
    destroyQueue_.clear();
    for (SceneObject* root : flushing_) {
      root->UpdateActiveInHierarchy(false);
      RunDestroyCallbacks(*root);
    }
    std::erase_if(pendingStart_, [](const SceneComponent* c) { return c->object_->destroyed_; });
    std::erase_if(pendingKeep_, [](const SceneComponent* c) { return c->object_->destroyed_; });
    for (SceneObject* root : flushing_) {
      if (root->parent_) std::erase(root->parent_->children_, root);
      root->parent_ = nullptr;
      FreeTree(*root);
    }
    flushing_.clear();
  }
  if (tickDepth_ == 0 && componentHoles_ > 64 && 2 * componentHoles_ > components_.size()) CompactComponents();
}

void World::ClearScene() {
  for (auto& slot : slots_) {
    SceneObject* o = slot.object.get();
    if (o && !o->parent_ && !o->persistent_) Destroy(*o);
  }
  FlushDestroyed();
}

void World::LoadScene(std::string_view sceneName) {
  if (!project_.FindScene(sceneName)) {
    Log::Error("scene \"" + std::string(sceneName) + "\" is not in the project's scene list");
    return;
  }
  pendingScene_ = std::string(sceneName);
}

SceneLoadResult World::ApplySceneLoad(const std::string& name) {
  auto file = project_.SceneFile(name);
  if (!file) {
    Log::Error("scene \"" + name + "\" is not in the project's scene list");
    return SceneLoadResult::Failure("unknown scene " + name);
  }
  SceneLoadResult result = LoadSceneFile(*file);
  if (!result.ok()) {
    Log::Error(result.error);
    return result;
  }
  sceneName_ = name;
  events_.Add("scene", {{"name", name}});
  if (sceneLoaded_) sceneLoaded_(name);
  return result;
}

// Facades.

namespace Time {
float DeltaTime() { return World::Current().time().deltaTime; }
float UnscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
float TimeSinceStart() { return static_cast<float>(World::Current().time().time); }
float RealTimeSinceStart() { return static_cast<float>(World::Current().time().unscaledTime); }
float TimeScale() { return World::Current().time().timeScale; }
void SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }
float FixedDeltaTime() { return World::Current().time().fixedDeltaTime; }
int64_t FrameCount() { return World::Current().time().frameCount; }
}  // namespace Time

namespace Layers {
int NameToLayer(std::string_view layerName) { return World::Current().project().LayerByName(layerName); }
uint32_t MaskOf(std::string_view layerName) {
  const int layer = NameToLayer(layerName);
  return layer < 0 ? 0u : (1u << layer);
}
}  // namespace Layers

}  // namespace vorn
