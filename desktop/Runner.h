#pragma once

namespace vorn {

/// The vorn-runner command line: reads the options, starts the session and runs it, headless
/// or in a window. Returns the exit status: 0 after a run, 2 for bad input (flags, scene
/// files, input scripts, an --invoke without its target) and for outputs that could not be
/// written.
int RunMain(int argc, char** argv);

}  // namespace vorn
