/*
 * Builds a run's settings in two steps, from the command line to RunOptions and from there to what
 * a session needs. ReadRunOptions binds each flag to its field, so CLI11 checks and converts
 * single values; checks that span two flags follow by hand once parsing is done. Bad input ends as
 * an exit status in the variant, never as a half-read RunOptions. SessionOptions runs afterwards
 * on a successful result and fills in what was left empty. The two validators at the top work on
 * the raw text of the ranged number flags.
 */
#include "session/RunOptions.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <CLI/CLI.hpp>

namespace vorn {

namespace {

// Number flags are checked on their text, before CLI11 converts them: a conversion would
// let NaN through every comparison and wrap or round integers that do not fit.
CLI::Validator FiniteIn(double lo, double hi, bool loIncluded = true) {
  // CLI11 takes an empty returned string as valid and anything else as the error text. The lambda
  // captures by copy because it runs during parse, after this function has returned.
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        // strtod, not from_chars: the browser toolchain has no float from_chars.
        char* end = nullptr;
        // strtod sets errno on a range error but never clears it, so an ERANGE left by an earlier
        // call would reject a good number.
        errno = 0;
        // strtod skips leading blanks and turns empty text into 0 with nothing consumed, so both
        // cases are sent to NaN, which the next check refuses.
        const double value = text.empty() || std::isspace(static_cast<unsigned char>(text[0]))
                                 ? std::nan("")
                                 : std::strtod(text.c_str(), &end);
        // The end pointer catches trailing text such as "1.5x", ERANGE catches "1e999", and
        // isfinite catches "inf" and "nan", which strtod reads as valid words.
        if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value))
          return "\"" + text + "\" is not a finite number";
        if (value < lo || value > hi || (!loIncluded && value == lo))
          return text + " is out of range " + (loIncluded ? "[" : "(") + CLI::detail::to_string(lo) + ", " +
                 CLI::detail::to_string(hi) + "]";
        return {};
      },
      "", "FINITE");
}

CLI::Validator WholeIn(uint64_t lo, uint64_t hi) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // Overflow and a readable number outside the bounds share one message. The ptr == end test
        // keeps "5x" out of it, so that text is reported below as not a whole number. A minus sign
        // is no part of an unsigned number for from_chars, so "-1" also lands there.
        if (ec == std::errc::result_out_of_range || (ec == std::errc{} && ptr == end && (value < lo || value > hi)))
          return text + " is out of range [" + std::to_string(lo) + ", " + std::to_string(hi) + "]";
        if (ec != std::errc{} || ptr != end) return "\"" + text + "\" is not a whole number";
        return {};
      },
      "", "WHOLE");
}

}  // namespace

std::variant<RunOptions, int> ReadRunOptions(int argc, char** argv, const std::string& defaultContentDir) {
  RunOptions o;
  // Set before parsing: CLI11 writes a bound field only when its flag is given, so this value
  // stays without --content and does not pass the ExistingDirectory check.
  o.contentDir = defaultContentDir;
  CLI::App app{"Vorn Runner: drag to run, pick up clones, release them, take the enemy's fortress."};
  app.set_version_flag("--version", "vorn-runner 0.1");
  // Collected as plain text, since the FRAME:ID/Class.Method form is parsed after CLI11 is done.
  std::vector<std::string> invokes;

  app.add_flag("--headless", o.headless, "Run without a window; frames advance by --dt");
  auto* level = app.add_option("--level", o.level, "Scene name from content/project.json");
  auto* scene = app.add_option("--scene", o.scene, "Scene file to play")->check(CLI::ExistingFile);
  level->excludes(scene);
  // The flag itself accepts no 0, so a frames value of 0 means that --frames was not given. The
  // --seconds flag below excludes 0 for the same reason.
  auto* frames = app.add_option("--frames", o.frames, "Frames to run")->check(WholeIn(1, kMaxRunFrames));
  auto* seconds =
      app.add_option("--seconds", o.seconds, "Seconds of frame time to run")->check(FiniteIn(0, 1e8, false));
  frames->excludes(seconds);
  // The lower bound above zero also keeps the division of seconds by dt further down from dividing
  // by zero.
  app.add_option("--dt", o.dt, "Frame time in seconds for headless runs")->check(FiniteIn(0.0001, 1.0));
  app.add_option("--seed", o.seed, "Seed of the game's random generator")
      ->check(WholeIn(0, std::numeric_limits<uint64_t>::max()));
  app.add_option("--input", o.inputFile, "Scripted input (JSON)")->check(CLI::ExistingFile);
  app.add_option("--invoke", invokes, "FRAME:ID/Class.Method — call a bindable method at a frame");
  app.add_option("--dump", o.dumpFile, "Write every object at the end (JSON)");
  app.add_option("--events", o.eventsFile, "Write the run's events (JSON lines)");
  app.add_option("--data-dir", o.dataDir, "Storage directory for the save file");
  app.add_option("--content", o.contentDir, "Content directory (with project.json)")->check(CLI::ExistingDirectory);
  app.add_flag("--verbose", o.verbose, "Print info log lines");
  app.add_flag("--mute", o.mute, "No sound (headless runs and screenshots are always silent)");
  app.add_option("--screenshot", o.screenshot, "Render frame --frames of a fixed-step run into this PNG and exit");
  app.add_flag("--fps", o.showFps, "Show the frame rate in the window (F switches it)");
  auto* bot = app.add_flag("--bot", o.bot,
                           "Let the autoplayer play from the saved level (the starting scene) until the level is "
                           "decided, printing a status line per second of game time");
  app.add_option("--levels", o.levels, "With --bot: go on through this many decided levels")
      ->check(WholeIn(1, 1'000'000))
      ->needs(bot);

  // The help and version exceptions derive from ParseError, so they must be caught first;
  // otherwise --help would print an error and return 2 instead of 0.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "vorn-runner: %s\n", e.what());
    return 2;
  }

  for (const std::string& text : invokes) {
    auto invoke = ParseInvoke(text);
    if (!invoke) {
      std::fprintf(stderr, "--invoke %s: expected FRAME:ID/Class.Method\n", text.c_str());
      return 2;
    }
    o.invokes.push_back(std::move(*invoke));
  }
  // Compared as doubles, so no quotient has to fit an integer first. With the default dt of 1/60,
  // --seconds 40 comes to 2400 frames.
  if (o.seconds / o.dt > static_cast<double>(kMaxRunFrames)) {
    std::fprintf(stderr, "--seconds %g: more than %lld frames of --dt %g\n", o.seconds,
                 static_cast<long long>(kMaxRunFrames), o.dt);
    return 2;
  }
  // The picture is of frame number --frames, so --seconds cannot take its place.
  if (!o.screenshot.empty() && o.frames == 0) {
    std::fprintf(stderr, "--screenshot needs --frames N\n");
    return 2;
  }
  return o;
}

Session::Options SessionOptions(const RunOptions& o) {
  Session::Options options;
  options.contentDir = o.contentDir;
  options.dataDir = o.dataDir.empty() ? DefaultDataDirectory() : o.dataDir;
  options.seed = o.seed;
  // Empty strings stay unset optionals here, because Session::Start goes by whether the optional
  // has a value: an empty scene name that was set would be loaded as a file.
  if (!o.scene.empty()) options.scene = o.scene;
  if (!o.level.empty()) options.level = o.level;
  if (o.bot && o.scene.empty() && o.level.empty()) {
    // The bot starts where the app starts: the starting scene, which loads the saved level.
    const auto project = ProjectSettings::Load(o.contentDir + "/project.json");
    // If the project cannot be read or has no such scene, level stays unset. Session::Start then
    // loads the project again, reports its error or falls back to the project's start scene.
    if (project && project->SceneFile("Start")) options.level = "Start";
  }
  if (!o.inputFile.empty()) options.inputFile = o.inputFile;
  options.invokes = o.invokes;
  options.eventsFile = o.eventsFile;
  return options;
}

}  // namespace vorn
