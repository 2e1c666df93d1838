/*
 * Turns an animator's bools into a fall, rise, run or idle action and poses a figure from ten
 * simple shapes. ReadBools picks the bool that decides, and ActionOf turns it into an action with
 * its progress from 0 to 1. Build takes these in a FigurePose, works out joint positions in figure
 * space and writes a matrix for each part. Segment chains the limbs: the end it returns for a
 * thigh or upper arm is the joint for the next piece.
 */
#include "engine/draw/RunnerFigure.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Animator.h"

namespace vorn {

namespace {

// Smoothstep: the slope is zero at both ends, so a fall or rise starts and stops gently. For
// example 0.25 gives 0.15625.
float Ease(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A limb segment hanging from `joint`, swung forward by `swingDeg` about the figure's x axis.
// Returns the far end. (The rotation about x is written out: this runs for every clone.)
Vec3 Segment(FigurePart& part, const Mat4& root, Vec3 joint, float swingDeg, float length, float thickness) {
  // Swing 0 gives 180 degrees, so the segment points straight down; swing 90 points it along +z,
  // the figure's forward.
  const float a = (180.0f - swingDeg) * 0.017453293f;
  const float c = std::cos(a), s = std::sin(a);
  const Vec3 dir{0, c, s};  // the segment's +y, hanging from the joint
  const Vec3 centre = joint + dir * (length * 0.5f);
  Mat4 local;
  local.m[0] = thickness;
  local.m[5] = c * length * 0.5f;
  local.m[6] = s * length * 0.5f;
  local.m[9] = -s * thickness;
  local.m[10] = c * thickness;
  local.m[12] = centre.x;
  local.m[13] = centre.y;
  local.m[14] = centre.z;
  part.shape = BuiltinShape::Capsule;
  part.local = Mat4::MulAffine(root, local);
  part.lighten = 0;
  // Still in figure space, without `root`, so it can be passed back in as the next joint.
  return joint + dir * length;
}

}  // namespace

RunnerFigure::BoolReading RunnerFigure::ReadBools(const Animator& animator, const ProjectSettings::FigureBools& bools) {
  BoolReading r;
  const std::string* names[3] = {&bools.fall, &bools.rise, &bools.runAgain};
  for (int i = 0; i < 3; ++i)
    if (!names[i]->empty() && animator.GetBool(*names[i]) && animator.ChangedAt(*names[i]) >= r.latestAt) {
      r.latest = i;
      r.latestAt = animator.ChangedAt(*names[i]);
    }
  r.running = !bools.running.empty() && animator.GetBool(bools.running);
  return r;
}

FigureAction RunnerFigure::ActionOf(const BoolReading& r, float speed, bool moving, double now, float& progress) {
  progress = 1;
  // Speed scales the elapsed time, so half a second at speed 2 counts as one; a negative speed
  // holds progress at 0.
  const float since = static_cast<float>((now - r.latestAt) * std::max(0.0f, speed));
  if (r.latest == 0) {
    progress = std::clamp(since / kFallSeconds, 0.0f, 1.0f);
    return FigureAction::Fall;
  }
  if (r.latest == 1) {
    progress = std::clamp(since / kRiseSeconds, 0.0f, 1.0f);
    return FigureAction::Rise;
  }
  // Also reached when runAgain is the latest, which ends a fall or rise whose bool is still set.
  return moving || r.running ? FigureAction::Run : FigureAction::Idle;
}

FigureAction RunnerFigure::ActionOf(const Animator* animator, const ProjectSettings::FigureBools& bools, bool moving,
                                    double now, float& progress) {
  if (!animator) {
    progress = 1;
    return moving ? FigureAction::Run : FigureAction::Idle;
  }
  return ActionOf(ReadBools(*animator, bools), animator->speed, moving, now, progress);
}

void RunnerFigure::Build(const FigurePose& pose, const Mat4& figureRoot, std::span<FigurePart, kPartCount> out) {
  // Lying down: 0 standing .. 1 flat on the back.
  float down = 0;
  if (pose.action == FigureAction::Fall) down = Ease(pose.progress);
  if (pose.action == FigureAction::Rise) down = 1 - Ease(pose.progress);
  // Idle keeps the blend too, so a run can fade out instead of snapping to a stand.
  const float run = (pose.action == FigureAction::Run || pose.action == FigureAction::Idle) ? pose.runBlend : 0.0f;

  const float s = std::sin(pose.phase);
  const float c = std::cos(pose.phase);
  // Highest as the legs pass each other, lowest at full stride, so twice per cycle of the phase.
  const float bob = run * 0.05f * std::fabs(c);
  // Tip over backwards about the heels, lifting by the body's half depth as it lands.
  const Mat4 root = Mat4::MulAffine(figureRoot, Mat4::TRS({0, bob + down * 0.12f, -down * 0.05f},
                                                          Quat::AngleAxis(-90.0f * down, Vec3::Right()), Vec3::One()));

  // Twice the 0.46 of a thigh or shin, so a straight leg reaches the ground at 0.
  const float hipY = 0.92f;
  const float lean = run * 12.0f;  // degrees forward
  const Quat leanRot = Quat::AngleAxis(lean, Vec3::Right());
  const Vec3 hip{0, hipY, 0};
  const Vec3 torsoCentre = hip + leanRot * Vec3{0, 0.3f, 0};
  out[0].shape = BuiltinShape::Box;
  out[0].local = Mat4::MulAffine(root, Mat4::TRS(torsoCentre, leanRot, {0.38f, 0.6f, 0.22f}));
  out[0].lighten = 0;
  out[1].shape = BuiltinShape::Sphere;
  out[1].local = Mat4::MulAffine(root, Mat4::TRS(hip + leanRot * Vec3{0, 0.76f, 0}, leanRot, {0.3f, 0.3f, 0.3f}));
  out[1].lighten = 0.35f;

  // Legs: thighs swing in opposition, knees bend most while the foot swings through.
  const float flail = down * 15.0f;
  for (int side = 0; side < 2; ++side) {
    const float sign = side == 0 ? 1.0f : -1.0f;
    const float thigh = run * 38.0f * s * sign + flail * sign;
    // At full run and phase 0, side 0 bends 75 degrees while side 1 bends 20.
    const float knee = run * (15.0f + 55.0f * std::max(0.0f, sign * c)) + 5.0f;
    const Vec3 joint{0.1f * sign, hipY, 0};
    const Vec3 kneePos = Segment(out[2 + side * 2], root, joint, thigh, 0.46f, 0.15f);
    Segment(out[3 + side * 2], root, kneePos, thigh - knee, 0.46f, 0.13f);
  }
  // Arms swing against the legs, elbows bent.
  for (int side = 0; side < 2; ++side) {
    const float sign = side == 0 ? 1.0f : -1.0f;
    const float upper = -run * 40.0f * s * sign + down * 30.0f;
    const float elbow = 10.0f + run * 70.0f;
    const Vec3 shoulder = hip + leanRot * Vec3{0.26f * sign, 0.55f, 0};
    const Vec3 elbowPos = Segment(out[6 + side * 2], root, shoulder, upper + lean, 0.3f, 0.11f);
    // The elbow is added where the knee is subtracted, so forearms fold forward and shins back. At
    // full run and phase 0 the forearm is at 0 + 12 + 80 = 92 degrees, about level.
    Segment(out[7 + side * 2], root, elbowPos, upper + lean + elbow, 0.28f, 0.1f);
  }
}

}  // namespace vorn
