/*
 * Sets up one run of the game and drives it a frame at a time. Start builds the world, connects
 * its outputs, checks the scheduled calls and the input script, and loads the scene last; a
 * failure on the way returns null with the reason in error. Each Frame gathers input, lets
 * on-screen controls and scheduled calls act on it, and then steps the world. A scheduled call
 * without a target does not stop the frame: its message is kept for the caller to look at.
 */
#include "session/Session.h"

#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"

namespace vorn {

// In "120:winScreen/next/Button.OnClick" the colon is at 3, the last dot at 25 and the last slash
// before it at 18. That gives frame 120, object "winScreen/next", class "Button" and method
// "OnClick".
std::optional<ScheduledInvoke> ParseInvoke(const std::string& text) {
  const auto colon = text.find(':');
  const auto dot = text.rfind('.');
  const auto slash = dot == std::string::npos ? std::string::npos : text.rfind('/', dot);
  // Beyond missing separators, this refuses a slash before the colon and any empty part: frame,
  // object id, class or method, in that order.
  if (colon == std::string::npos || slash == std::string::npos || dot == std::string::npos || slash < colon ||
      colon == 0 || slash == colon + 1 || dot == slash + 1 || dot + 1 == text.size())
    return std::nullopt;
  ScheduledInvoke inv;
  try {
    std::size_t used = 0;
    // stoll throws when there is no number or it does not fit, and stops early at text like "12x",
    // which the comparison of used with colon catches.
    inv.frame = std::stoll(text.substr(0, colon), &used);
    if (used != colon || inv.frame < 1) return std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
  inv.objectId = text.substr(colon + 1, slash - colon - 1);
  inv.className = text.substr(slash + 1, dot - slash - 1);
  inv.method = text.substr(dot + 1);
  return inv;
}

std::unique_ptr<Session> Session::Start(const Options& options, std::string& error) {
  const std::string projectPath = options.contentDir + "/project.json";
  auto project = ProjectSettings::Load(projectPath);
  if (!project) {
    error = project.error;
    return nullptr;
  }

  auto session = std::make_unique<Session>();
  // Seeded before the world is made and the scene loads, so random draws during either already
  // follow the run's seed.
  Random::Seed(options.seed);
  session->world_ = std::make_unique<World>(*project);
  World& world = *session->world_;
  // Events are written out as they come or not kept at all, so a long run stays flat.
  world.events().KeepRecords(false);
  // Opened before the scene loads, so events added while loading reach the file too.
  if (!options.eventsFile.empty() && !world.events().StreamTo(options.eventsFile, error)) return nullptr;
  world.SetStorage(MakeDirectoryStorage(options.dataDir));
  world.SetAnalytics(MakeRecordingAnalytics(world.events(), options.dataDir));
  session->invokes_ = options.invokes;

  // A wrong class or method name fails here, before the first frame. The object is looked up only
  // at its frame, since it may not exist yet or may belong to a later scene.
  for (const ScheduledInvoke& inv : options.invokes) {
    const ComponentType* type = ComponentRegistry::Get().Find(inv.className);
    if (!type) {
      error = "--invoke " + inv.objectId + "/" + inv.className + "." + inv.method + ": unknown class " + inv.className;
      return nullptr;
    }
    if (!type->FindMethod(inv.method)) {
      error = "--invoke: " + inv.className + " has no bindable method " + inv.method;
      return nullptr;
    }
  }

  if (options.inputFile) {
    auto script = InputScript::Load(*options.inputFile);
    if (!script) {
      error = script.error;
      return nullptr;
    }
    session->script_ = *std::move(script);
    // Applied before the scene loads, so the script's size is already in place for whatever
    // loading runs.
    if (session->script_->screen) world.input().SetScreenSize(*session->script_->screen);
  }

  SceneLoadResult loaded;
  if (options.scene) {
    loaded = world.LoadSceneFile(*options.scene);
  } else {
    // The named level comes first, then the project's start scene, then the first scene listed.
    // With no scenes at all the name stays empty and the error below ends in "none".
    std::string name = options.level.value_or(project->startScene);
    if (name.empty() && !project->scenes.empty()) name = project->scenes.front().name;
    auto file = project->SceneFile(name);
    if (!file) {
      error = "--level " + name + ": not a scene of the project (" + projectPath + "); its scenes are";
      for (std::size_t i = 0; i < project->scenes.size(); ++i)
        error += (i == 0 ? " \"" : ", \"") + project->scenes[i].name + "\"";
      if (project->scenes.empty()) error += " none";
      return nullptr;
    }
    loaded = world.LoadSceneFile(*file);
  }
  if (!loaded.ok()) {
    error = loaded.error;
    return nullptr;
  }
  world.events().Add("scene", {{"name", world.sceneName()}});
  return session;
}

void Session::RunInvokes(int64_t frame) {
  // Calls for the same frame run in the order they were given, and one without a target does not
  // hold back the rest.
  for (const ScheduledInvoke& inv : invokes_) {
    if (inv.frame != frame) continue;
    SceneObject* target = world_->FindByFileId(inv.objectId);
    SceneComponent* component = nullptr;
    // The loop does not stop at a match, so with several components of the class on the object the
    // last one is called.
    if (target)
      for (const auto& c : target->components())
        if (c->type().IsA(inv.className)) component = c.get();
    if (!component) {
      // Only the first failure is kept; later ones do not overwrite it.
      if (invokeError_.empty())
        invokeError_ = "--invoke " + std::to_string(frame) + ":" + inv.objectId + "/" + inv.className + "." +
                       inv.method + ": no " + inv.className + " on an object \"" + inv.objectId + "\" in scene \"" +
                       world_->sceneName() + "\"";
      continue;
    }
    world_->events().Add("invoke", {{"object", inv.objectId}, {"class", inv.className}, {"method", inv.method}});
    // Relies on Start having refused invokes whose class lacks the method.
    component->type().FindMethod(inv.method)->invoke(*component, MethodArg{});
  }
}

bool Session::Finish(std::string& error) { return world_->events().CloseStream(error); }

void Session::Frame(float dt, const std::function<void(InputState&)>& feedInput) {
  InputState& input = world_->input();
  // frameCount holds the frames already run, so the coming one is one higher. The first is
  // therefore 1, as scripts and invokes count.
  const int64_t next = world_->time().frameCount + 1;
  input.BeginFrame(dt);
  if (script_) script_->Apply(next, input);
  if (feedInput) feedInput(input);
  input.EndInput();
  // Clicks and invokes run before the frame's components.
  world_->time().frameCount = next - 1;
  pointerPass_.Run(*world_, input);
  RunInvokes(next);
  world_->Step(dt);
}

}  // namespace vorn
