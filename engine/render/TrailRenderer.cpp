/*
 * Keeps the trail in a fixed ring buffer, where head_ is the oldest point and the count_ points
 * from there, wrapping round, run from old to new. OnLateFrame first drops expired points, then
 * adds the current position if it is far enough from the newest.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/render/RenderFields.h"
#include "engine/scene/World.h"

namespace vorn {

// The capacity is fixed here, at two or more; a later change to maxPoints does not resize the
// ring.
void TrailRenderer::OnCreate() { ring_.assign(static_cast<std::size_t>(std::max(2, maxPoints)), {}); }

int TrailRenderer::GetPositions(std::span<Vec3> out) const {
  const int n = std::min<int>(count_, static_cast<int>(out.size()));
  const int cap = static_cast<int>(ring_.size());
  for (int i = 0; i < n; ++i)
    out[static_cast<std::size_t>(i)] = ring_[static_cast<std::size_t>((head_ + i) % cap)].position;
  return n;
}

Vec3 TrailRenderer::GetPosition(int index) const {
  // An index outside the trail gives a zero vector. The test also keeps the modulo below from
  // dividing by an empty ring's size.
  if (index < 0 || index >= count_) return {};
  return ring_[static_cast<std::size_t>((head_ + index) % static_cast<int>(ring_.size()))].position;
}

void TrailRenderer::Clear() {
  head_ = 0;
  count_ = 0;
}

void TrailRenderer::OnLateFrame() {
  if (ring_.empty()) OnCreate();
  const double now = object().world().time().time;
  const int cap = static_cast<int>(ring_.size());
  // Points are stored in order of birth, so the loop can stop at the first one young enough. It
  // runs before the emitting test, so a trail that stopped emitting still shortens.
  while (count_ > 0 && now - ring_[static_cast<std::size_t>(head_)].born > time) {
    head_ = (head_ + 1) % cap;
    --count_;
  }
  if (!emitting) return;
  const Vec3 p = object().position();
  if (count_ > 0) {
    const Vec3 last = ring_[static_cast<std::size_t>((head_ + count_ - 1) % cap)].position;
    if ((p - last).SqrLength() <= minVertexDistance * minVertexDistance) return;
  }
  // A full ring gives up its oldest point. With 4 slots and head_ 3, head_ becomes 0 and count_ 3,
  // so the new point goes to slot 3, the one just freed.
  if (count_ == cap) {
    head_ = (head_ + 1) % cap;
    --count_;
  }
  ring_[static_cast<std::size_t>((head_ + count_) % cap)] = {p, now};
  ++count_;
}

VORN_REGISTER_COMPONENT(TrailRenderer, "Renderer")
void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& type) {
  type.Field("time", &TrailRenderer::time)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("width", &TrailRenderer::width)
      .Field("color", &TrailRenderer::color)
      .Field("emitting", &TrailRenderer::emitting)
      .Field("maxPoints", &TrailRenderer::maxPoints);
}

}  // namespace vorn
