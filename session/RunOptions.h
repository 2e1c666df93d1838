#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "session/Session.h"

namespace vorn {

/// Everything the vorn-runner command line sets. Read by ReadRunOptions; a new flag is a field
/// here and one entry in RunOptions.cpp.
struct RunOptions {
  bool headless = false;
  std::string level;  ///< a scene name from the project
  std::string scene;  ///< a scene file
  int64_t frames = 0;
  double seconds = 0;
  double dt = 1.0 / 60.0;  ///< seconds a headless (or screenshot) frame advances
  uint64_t seed = 1;
  std::string inputFile;
  std::vector<ScheduledInvoke> invokes;
  std::string dumpFile;
  std::string eventsFile;
  std::string dataDir;
  std::string contentDir;  ///< --content, else the front end's own content folder
  bool verbose = false;
  bool mute = false;  ///< no sound (headless runs and screenshots are silent anyway)
  std::string screenshot;
  bool showFps = false;  ///< the window shows its frame rate (F switches it)
  bool bot = false;
  int levels = 1;  ///< with the bot: decided levels that end the run
};

/// The most frames a run may be asked for (--frames, or --seconds divided by --dt).
inline constexpr int64_t kMaxRunFrames = 1'000'000'000'000;

/// Reads the command line; `defaultContentDir` is the content folder without --content.
/// Returns the options, or the exit status when the run ends here: 0 after --help or
/// --version, 2 after printing one line that names the bad flag.
std::variant<RunOptions, int> ReadRunOptions(int argc, char** argv, const std::string& defaultContentDir);

/// What a session needs of the options, for every front end: an empty data directory is the
/// platform's default one; the bot without --level or --scene starts where the app starts, in
/// the starting scene that loads the saved level.
Session::Options SessionOptions(const RunOptions& options);

}  // namespace vorn
