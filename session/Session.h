#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/UIPointerPass.h"
#include "engine/scene/World.h"
#include "session/InputScript.h"

namespace vorn {

/// A method call the runner makes at a frame, as a bound on-screen control would.
struct ScheduledInvoke {
  int64_t frame = 0;
  std::string objectId;
  std::string className;
  std::string method;
};

/// One run of the game: the world, its input sources and the per-frame work. The frame
/// function never blocks, so a window loop or a browser can drive it.
class Session {
 public:
  struct Options {
    std::string contentDir;
    std::string dataDir;
    uint64_t seed = 1;
    std::optional<std::string> scene;  ///< a scene file
    std::optional<std::string> level;  ///< a scene name from the project
    std::optional<std::string> inputFile;
    std::vector<ScheduledInvoke> invokes;
    /// Where the run's events go as JSON lines while it runs; empty: nowhere, and none are kept.
    std::string eventsFile;
  };

  /// Loads the project and the first scene; on bad data returns nothing and sets error.
  static std::unique_ptr<Session> Start(const Options& options, std::string& error);

  /// Runs one frame of dt seconds. `feedInput` (a window or a bot) may add input after the
  /// script's; it is called between the input frame's start and end. Then the on-screen
  /// buttons take the frame's touches (UIPointerPass), the --invoke calls of the frame run, and
  /// the world steps.
  void Frame(float dt, const std::function<void(InputState&)>& feedInput = {});

  /// Ends the run's outputs (the events file); false with "FILE: cannot write: reason" when
  /// any of it could not be written.
  bool Finish(std::string& error);

  World& world() { return *world_; }
  int64_t frame() const { return world_->time().frameCount; }
  /// Error of an --invoke whose target was not there at its frame (empty when all went well);
  /// the run should stop with it.
  const std::string& invokeError() const { return invokeError_; }

 private:
  void RunInvokes(int64_t frame);
  std::unique_ptr<World> world_;
  std::optional<InputScript> script_;
  UIPointerPass pointerPass_;
  std::vector<ScheduledInvoke> invokes_;
  std::string invokeError_;
};

/// Parses "FRAME:ID/Class.Method". The class follows the last '/' before the method, so ids
/// of objects inside prefab instances ("winScreen/next") keep their own '/'.
std::optional<ScheduledInvoke> ParseInvoke(const std::string& text);

}  // namespace vorn
