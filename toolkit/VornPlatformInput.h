#pragma once

#include <string>

// The toolkit's one read of the platform's input, provided by the engine's
// input layer (the toolkit does not define it): the smoothed value of the named
// input axis in the current frame, 0 for an axis the platform does not know.
float VornReadInputAxis(const std::string& axisName);
