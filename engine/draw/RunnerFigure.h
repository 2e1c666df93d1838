#pragma once
#include <span>

#include "engine/draw/BuiltinMeshes.h"
#include "engine/draw/Mat4.h"
#include "engine/scene/Project.h"

namespace vorn {

class Animator;

/// What a jointed figure is doing.
enum class FigureAction { Idle, Run, Fall, Rise };

/// The pose inputs of one figure this frame.
struct FigurePose {
  FigureAction action = FigureAction::Idle;
  /// Run cycle, radians; one stride pair per 2π.
  float phase = 0;
  /// 0..1 through a fall or a rise.
  float progress = 1;
  /// 0 standing .. 1 full run, eased in and out as the object starts and stops.
  float runBlend = 0;
};

/// One body part of the figure: a built-in shape placed by `root` times the figure's own
/// space (feet at the origin, facing +z, 1.8 m tall).
struct FigurePart {
  BuiltinShape shape = BuiltinShape::Capsule;
  Mat4 local;
  /// Colour factor: the head is drawn a little lighter than the body.
  float lighten = 0;
};

/// The procedural jointed figure (a person running, standing, falling and getting up): head,
/// body, two-segment arms and legs, posed per action. Which animator bools ask for which pose is
/// the game's, from its project (ProjectSettings::figureBools).
class RunnerFigure {
 public:
  static constexpr int kPartCount = 10;
  static constexpr float kHeight = 1.8f;
  /// Seconds of a fall and of a rise.
  static constexpr float kFallSeconds = 0.45f;
  static constexpr float kRiseSeconds = 0.8f;
  /// Metres of ground per run cycle.
  static constexpr float kStride = 1.6f;
  /// Radius of the shadow blob under the figure, in figure units (metres at 1.8 m tall).
  static constexpr float kShadowRadius = 0.45f;
  /// The shape of each part, in the order Build writes them: body, head, then thigh and shin
  /// of each leg, then upper arm and forearm of each arm. The figure shader poses the same
  /// parts in the same order from one FigureInstance.
  static constexpr BuiltinShape kPartShapes[kPartCount] = {
      BuiltinShape::Box,     BuiltinShape::Sphere,  BuiltinShape::Capsule, BuiltinShape::Capsule,
      BuiltinShape::Capsule, BuiltinShape::Capsule, BuiltinShape::Capsule, BuiltinShape::Capsule,
      BuiltinShape::Capsule, BuiltinShape::Capsule};

  /// What an animator's bools say about the pose: the most recently switched on of the fall,
  /// the rise and the run-again bools (-1 none of them, else 0, 1, 2) and when it switched, and
  /// whether the running bool is on. It changes only when the bools do (Animator::changes).
  struct BoolReading {
    int latest = -1;
    double latestAt = -1e300;
    bool running = false;
  };
  static BoolReading ReadBools(const Animator& animator, const ProjectSettings::FigureBools& bools);
  /// The action a reading asks for: a fall or a rise, else running while `moving` or the
  /// running bool is on. `progress` is set for falls and rises from the time since the bool
  /// changed, at the animator's `speed`.
  static FigureAction ActionOf(const BoolReading& reading, float speed, bool moving, double now, float& progress);
  /// Both steps at once; without an animator, running while `moving`.
  static FigureAction ActionOf(const Animator* animator, const ProjectSettings::FigureBools& bools, bool moving,
                               double now, float& progress);

  /// Writes the kPartCount parts of a pose, each placed by `root` (an affine matrix: the
  /// figure's object and size). The GPU poses figures the same way (content/shaders/
  /// figure.vert); this is the reference the tests hold the shader to.
  static void Build(const FigurePose& pose, const Mat4& root, std::span<FigurePart, kPartCount> out);
};

}  // namespace vorn
