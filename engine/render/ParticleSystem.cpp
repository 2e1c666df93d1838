/*
 * Simulates particles on the CPU. A play resets the emission state and emits the burst; after that
 * OnFrame ages, moves and removes the live particles before adding those due from rateOverTime.
 * Both routes create particles through Emit, which holds the maxParticles cap. emitting_ says
 * whether new particles are still due, while playing_ stays true until the last live one has also
 * expired. Play, Stop and Clear act on one system or walk the object's subtree.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ParticleSpread.h"
#include "engine/render/RenderFields.h"
#include "engine/scene/World.h"

namespace vorn {

void ParticleSystem::OnCreate() { particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles))); }

// Pooled effects are switched on again and again; each time plays them anew.
void ParticleSystem::OnActivate() {
  if (playOnAwake) PlaySelf();
}

// Particles left from an earlier play stay alive and count towards maxParticles, so a replay over
// a nearly full system emits less than the whole burst.
void ParticleSystem::PlaySelf() {
  ++plays_;
  playing_ = true;
  emitting_ = true;
  elapsed_ = 0;
  emitCarry_ = 0;
  Emit(burstCount);
}

void ParticleSystem::StopSelf() {
  emitting_ = false;
  // With particles still alive, playing_ is left for OnFrame to clear once the last one expires.
  if (particles_.empty()) playing_ = false;
}

namespace {
// Visits the systems of an object and its descendants without building a list.
template <class F>
void ForEachSystem(SceneObject& o, bool includeInactive, const F& f) {
  for (const auto& c : o.components())
    if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) f(*p);
  for (SceneObject* child : o.children())
    if (includeInactive || child->activeInHierarchy()) ForEachSystem(*child, includeInactive, f);
}
}  // namespace

void ParticleSystem::Play(bool withChildren) {
  if (!withChildren) {
    PlaySelf();
    return;
  }
  // Inactive children are skipped here, whereas Stop and Clear pass true so that they reach
  // inactive children as well.
  ForEachSystem(object(), false, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
  if (!withChildren) {
    StopSelf();
    return;
  }
  ForEachSystem(object(), true, [](ParticleSystem& p) { p.StopSelf(); });
}

void ParticleSystem::Clear(bool withChildren) {
  if (!withChildren) {
    particles_.clear();
    return;
  }
  ForEachSystem(object(), true, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
  // A system played before its object was ever active has not reserved its buffer yet.
  if (particles_.capacity() < static_cast<std::size_t>(std::max(0, maxParticles)))
    particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
  const Vec3 origin = object().position();
  // At the cap the rest of the count is dropped, not kept for a later frame. A count of zero or
  // less emits nothing.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    p.position = origin;
    const Vec3 dir =
        Vec3{ParticleSpread::Unit() * 2 - 1, ParticleSpread::Unit() * 2 - 1, ParticleSpread::Unit() * 2 - 1}
            .Normalized();
    p.velocity = dir * startSpeed.Evaluate(ParticleSpread::Unit());
    p.lifetime = std::max(0.0001f, startLifetime.Evaluate(ParticleSpread::Unit()));
    p.size = startSize.Evaluate(ParticleSpread::Unit());
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::OnFrame() {
  const FrameTime& time = object().world().time();
  const float dt = unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
  // Existing particles move before new ones are emitted, so a particle starts at age 0 on the
  // object and first moves in the next frame.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting_) {
    elapsed_ += dt;
    if (rateOverTime > 0) {
      // The carry keeps the fraction of a particle between frames. At 30 a second and a step of
      // 0.05 s, 1.5 are due: one is emitted and 0.5 carried, and the next frame reaches 2.0 and
      // emits two.
      emitCarry_ += rateOverTime * dt;
      const int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      Emit(n);
    }
    // Tested after emitting, so the frame that crosses duration still emits for its whole step.
    if (!looping && elapsed_ >= duration) emitting_ = false;
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

VORN_REGISTER_COMPONENT(ParticleSystem, "")
void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& type) {
  // Just the settings are listed; the run state, such as elapsed_ and the live particles, is not a
  // field.
  type.Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("unscaledTime", &ParticleSystem::unscaledTime);
  type.Method("Play", &ParticleSystem::PlayDefault).Method("Stop", &ParticleSystem::StopDefault);
}

}  // namespace vorn
