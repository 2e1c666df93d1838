#include "engine/render/BurstEmitter.h"

#include <algorithm>

#include "engine/render/ParticleSpread.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace vorn {

BurstLook BurstLook::Of(const ParticleSystem& system) {
  BurstLook look;
  look.count = std::max(0, std::min(system.burstCount, system.maxParticles));
  look.startSize = system.startSize;
  look.startLifetime = system.startLifetime;
  look.startSpeed = system.startSpeed;
  look.startColor = system.startColor;
  look.gravity = system.gravity;
  return look;
}

BurstEmitter& BurstEmitter::Of(World& world) {
  // The last one handed out, so a level's pools do not each search its thousands of objects.
  static Ref<BurstEmitter> last;
  if (BurstEmitter* e = last.Get(); e && &e->object().world() == &world) return *e;
  BurstEmitter* e = world.FindObjectOfType<BurstEmitter>(true);
  if (!e) e = world.CreateObject("Bursts").AddComponent<BurstEmitter>();
  last = e;
  return *e;
}

void BurstEmitter::OnCreate() { particles_.reserve(static_cast<std::size_t>(std::max(0, capacity))); }

void BurstEmitter::Reserve(int particles) {
  capacity = std::max(0, capacity) + std::max(0, particles);
  particles_.reserve(static_cast<std::size_t>(capacity));
}

void BurstEmitter::Clear() {
  particles_.clear();
  begin_ = 0;
  overwrite_ = 0;
}

void BurstEmitter::Put(const Particle& p) {
  const auto room = static_cast<std::size_t>(std::max(0, capacity));
  const std::size_t live = particles_.size() - begin_;
  if (live < room && particles_.size() == particles_.capacity() && begin_ > 0) {
    // The end of the buffer is reached while its front is free: the live ones move to the front.
    std::move(particles_.begin() + static_cast<std::ptrdiff_t>(begin_), particles_.end(), particles_.begin());
    particles_.resize(live);
    begin_ = 0;
  }
  if (live < room && particles_.size() < particles_.capacity()) {
    particles_.push_back(p);
    return;
  }
  if (live == 0) return;  // no room was made
  // Full: the particles are kept oldest first, so the oldest place is the next to overwrite.
  particles_[begin_ + overwrite_] = p;
  overwrite_ = (overwrite_ + 1) % live;
}

void BurstEmitter::Emit(Vec3 origin, const BurstLook& look, Rgba color) {
  // The same draws, in the same order, as ParticleSystem's play: direction, speed, lifetime, size.
  for (int i = 0; i < look.count; ++i) {
    Particle p;
    p.position = origin;
    const float x = ParticleSpread::Unit() * 2 - 1;
    const float y = ParticleSpread::Unit() * 2 - 1;
    const float z = ParticleSpread::Unit() * 2 - 1;
    p.velocity = Vec3{x, y, z}.Normalized() * look.startSpeed.Evaluate(ParticleSpread::Unit());
    p.lifetime = std::max(0.0001f, look.startLifetime.Evaluate(ParticleSpread::Unit()));
    p.size = look.startSize.Evaluate(ParticleSpread::Unit());
    p.gravity = look.gravity;
    p.color = color;
    Put(p);
  }
}

namespace {
void AdvanceBurstParticle(BurstEmitter::Particle& p, float dt) {
  p.age += dt;
  p.velocity.y -= p.gravity * dt;
  p.position = p.position + p.velocity * dt;
}
}  // namespace

void BurstEmitter::OnFrame() {
  // New particles that took the oldest places move to the back, so the order is by age again.
  if (overwrite_ != 0) {
    const auto oldest = particles_.begin() + static_cast<std::ptrdiff_t>(begin_);
    std::rotate(oldest, oldest + static_cast<std::ptrdiff_t>(overwrite_), particles_.end());
    overwrite_ = 0;
  }
  const float dt = object().world().time().deltaTime;
  const std::size_t n = particles_.size();
  std::size_t i = begin_;
  // Bursts of one lifetime end oldest first: those leave at the front, and nothing moves.
  for (; i < n; ++i) {
    AdvanceBurstParticle(particles_[i], dt);
    if (particles_[i].age < particles_[i].lifetime) break;
  }
  begin_ = i;
  for (++i; i < n; ++i) {
    AdvanceBurstParticle(particles_[i], dt);
    if (particles_[i].age >= particles_[i].lifetime) break;
  }
  if (i < n) {
    // One ended before an older one: the rest close up behind it.
    std::size_t kept = i;
    for (++i; i < n; ++i) {
      Particle p = particles_[i];
      AdvanceBurstParticle(p, dt);
      if (p.age < p.lifetime) particles_[kept++] = p;
    }
    particles_.resize(kept);  // shrinking keeps the buffer
  }
  if (begin_ >= particles_.size()) Clear();
}

VORN_REGISTER_COMPONENT(BurstEmitter, "")
void BurstEmitter::Reflect(TypeBuilder<BurstEmitter>& type) { type.Field("capacity", &BurstEmitter::capacity); }

}  // namespace vorn
