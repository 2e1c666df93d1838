#pragma once
#include "engine/math/Vec2.h"

namespace vorn {

/// The screen a run assumes until a window or a project says otherwise: a portrait phone,
/// pixels.
inline constexpr Vec2 kDefaultScreenSize{540, 960};

}  // namespace vorn
