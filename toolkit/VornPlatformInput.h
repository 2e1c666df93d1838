#pragma once

#include <string>

/// The toolkit's read of the platform's named input axes: the smoothed value of
/// the named axis in the current frame, 0 for an axis the platform does not know
/// and 0 when no world is running.
float VornReadInputAxis(const std::string& axisName);
