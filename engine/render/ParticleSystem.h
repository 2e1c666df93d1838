#pragma once
#include <vector>

#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/scene/SceneComponent.h"

namespace vorn {

/// A constant, or a random value between two constants.
struct MinMaxFloat {
  float min = 0;
  float max = 0;
  bool twoConstants = false;
  MinMaxFloat() = default;
  MinMaxFloat(float constant) : min(constant), max(constant) {}
  MinMaxFloat(float lo, float hi) : min(lo), max(hi), twoConstants(true) {}
  /// The upper constant: the constant itself when there is one, else the larger of the two,
  /// whichever order the scene data wrote them in.
  float constantMax() const { return twoConstants && min > max ? min : max; }
  float Evaluate(float t01) const { return twoConstants ? min + (max - min) * t01 : max; }
};

/// Emits short-lived particles: a burst when played and `rateOverTime` a second while
/// emitting, for `duration` seconds (or forever when looping). Particles move in world space
/// at `startSpeed` along random directions and live `startLifetime` seconds of scaled time.
class ParticleSystem : public SceneComponent {
  VORN_COMPONENT(ParticleSystem);

 public:
  MinMaxFloat startSize{1.0f};
  Rgba startColor{1, 1, 1, 1};
  /// Seconds.
  MinMaxFloat startLifetime{1.0f};
  /// Metres a second.
  MinMaxFloat startSpeed{2.0f};
  /// Seconds of emission per play.
  float duration = 1;
  bool looping = false;
  /// Play each time the object becomes active.
  bool playOnAwake = false;
  /// Particles emitted at once on play.
  int burstCount = 10;
  float rateOverTime = 0;
  int maxParticles = 200;
  /// Metres a second squared, downward.
  float gravity = 0;
  /// Ages and moves by real time, so it plays on while scaled time stands still (a decided level).
  bool unscaledTime = false;

  /// Starts emitting; with children, every ParticleSystem below this object too.
  void Play(bool withChildren = true);
  /// Stops emitting; live particles live out their lifetime.
  void Stop(bool withChildren = true);
  /// Removes live particles.
  void Clear(bool withChildren = true);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Times Play was called on this system.
  int playCount() const { return plays_; }

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Rgba color;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  void OnCreate() override;
  void OnActivate() override;
  void OnFrame() override;
  void PlayDefault() { Play(true); }
  void StopDefault() { Stop(true); }

 private:
  void Emit(int count);
  void PlaySelf();
  void StopSelf();
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float elapsed_ = 0;
  float emitCarry_ = 0;
  int plays_ = 0;
};

}  // namespace vorn
