#pragma once
#include <span>
#include <vector>

#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/render/Renderer.h"

namespace vorn {

/// Records the points its object passes and draws them as a ribbon. A point is added at the
/// end of each frame in which the object has moved more than `minVertexDistance` from the last
/// point; points older than `time` seconds drop off. Disabled, it records nothing.
class TrailRenderer : public Renderer {
  VORN_COMPONENT(TrailRenderer);

 public:
  /// Lifetime of a point, scaled seconds.
  float time = 5;
  /// Metres the object must move before a new point is recorded.
  float minVertexDistance = 0.1f;
  /// Ribbon width, metres.
  float width = 0.3f;
  Rgba color{1, 1, 1, 1};
  bool emitting = true;
  /// Most points kept; the oldest go first beyond it.
  int maxPoints = 2048;

  int positionCount() const { return count_; }
  /// Copies the points, oldest first, into `out`; returns how many were copied.
  int GetPositions(std::span<Vec3> out) const;
  Vec3 GetPosition(int index) const;
  void Clear();

  void OnCreate() override;
  void OnLateFrame() override;

 private:
  struct Point {
    Vec3 position;
    double born = 0;
  };
  std::vector<Point> ring_;
  int head_ = 0;  // index of the oldest point
  int count_ = 0;
};

}  // namespace vorn
