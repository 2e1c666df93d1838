#pragma once
#include "session/WindowRunOptions.h"

namespace vorn {

class Session;

/// Whether a window can be opened here (a display is present and this build has a window).
bool WindowAvailable();
/// Plays the session in a desktop window; returns the exit status.
int RunWindowed(Session& session, const WindowRunOptions& options);

}  // namespace vorn
