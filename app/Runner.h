#pragma once

namespace vorn {

/// The vorn-runner command line: plays a scene headless or in a window. Returns the exit
/// status: 0 after a run, 2 for bad input (flags, scene files, input scripts).
int RunMain(int argc, char** argv);

}  // namespace vorn
