#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneComponent.h"

namespace vorn {

class World;

/// What one burst emits: the particles a burst effect's system sends out at once when it plays.
struct BurstLook {
  /// Particles a burst.
  int count = 10;
  MinMaxFloat startSize{1.0f};
  /// Seconds of scaled time.
  MinMaxFloat startLifetime{1.0f};
  /// Metres a second, along a random direction.
  MinMaxFloat startSpeed{2.0f};
  Rgba startColor{1, 1, 1, 1};
  /// Metres a second squared, downward.
  float gravity = 0;

  /// The burst `system` plays: its burst count (within its particle limit), start values and
  /// gravity. Emission over time is not part of a burst.
  static BurstLook Of(const ParticleSystem& system);
};

/// One shared buffer for the scene's short bursts (clones lost in a trade, pick-ups taken). A
/// burst is a call to Emit: no object, no routine, no activation. Every particle lives, moves and
/// fades as a ParticleSystem's would, and all of them are aged and moved in one pass over the
/// buffer in the frame step. The buffer has a fixed size: when it is full the oldest particles
/// give their places to the new ones, and nothing is allocated after Reserve.
class BurstEmitter : public SceneComponent {
  VORN_COMPONENT(BurstEmitter);

 public:
  /// Particles held at once. Room is made at creation and by Reserve.
  int capacity = 0;

  struct Particle {
    Vec3 position;  ///< world, metres
    Vec3 velocity;  ///< world, metres a second
    float age = 0;  ///< seconds
    float lifetime = 1;
    float size = 1;
    float gravity = 0;
    Rgba color;
  };

  /// The world's emitter: the first one in the scene, or a new one on an object "Bursts" (made
  /// once per scene, by the first caller; it may allocate, so ask at load time).
  static BurstEmitter& Of(World& world);

  /// Adds room for `particles` more. Allocates; meant for load time.
  void Reserve(int particles);
  /// Emits `look.count` particles at `origin` (world, metres) in `color`, drawing their spread
  /// from ParticleSpread as a particle system's play does.
  void Emit(Vec3 origin, const BurstLook& look, Rgba color);
  void Emit(Vec3 origin, const BurstLook& look) { Emit(origin, look, look.startColor); }
  /// Removes every live particle.
  void Clear();

  /// The live particles, oldest first (until a full buffer's next frame step, the newest
  /// may sit where the oldest were).
  std::span<const Particle> particles() const { return std::span<const Particle>(particles_).subspan(begin_); }
  int particleCount() const { return static_cast<int>(particles_.size() - begin_); }

  void OnCreate() override;
  void OnFrame() override;

 private:
  void Put(const Particle& p);
  std::vector<Particle> particles_;  // the live ones from begin_ on
  std::size_t begin_ = 0;
  std::size_t overwrite_ = 0;  // in a full buffer: the next place to give to a new particle
};

}  // namespace vorn
