// The NativeActivity front end. The system calls the activity's callbacks on its UI thread;
// the game runs on a thread of its own with a looper, which the callbacks wake and, when they
// hand over or take back the window or the input queue, wait for.
#include <android/asset_manager.h>
#include <android/input.h>
#include <android/log.h>
#include <android/looper.h>
#include <android/native_activity.h>
#include <android/native_window.h>
#include <fcntl.h>
#include <jni.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "android/AndroidTouchInput.h"
#include "android/AssetContent.h"
#include "android/EglWindow.h"
#include "android/JniAndroidBridge.h"
#include "android/LogAnalytics.h"
#include "session/RunOptions.h"
#include "session/Session.h"
#include "session/WindowedGame.h"

namespace vorn {
namespace {

constexpr int kWakeIdent = 1;
constexpr int kInputIdent = 2;
constexpr const char* kTag = "VornRunner";

class AndroidGame {
 public:
  explicit AndroidGame(ANativeActivity* activity) : activity_(activity) {
    int fds[2] = {-1, -1};
    if (pipe(fds) != 0) {
      // Without a way to wake the game thread there is no safe hand-over of the window.
      __android_log_print(ANDROID_LOG_ERROR, kTag, "cannot start: no pipe for the game thread");
      ANativeActivity_finish(activity);
      return;
    }
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    fcntl(wakeRead_, F_SETFL, O_NONBLOCK);  // draining it never waits
    thread_ = std::thread([this] { Run(); });
  }

  ~AndroidGame() {
    if (!thread_.joinable()) return;
    Request([](AndroidGame& g) { g.wantQuit_ = true; });
    thread_.join();
    close(wakeRead_);
    close(wakeWrite_);
  }

  AndroidGame(const AndroidGame&) = delete;
  AndroidGame& operator=(const AndroidGame&) = delete;

  // The UI thread's side: each call returns once the game thread has taken the change in.
  void SetWindow(ANativeWindow* window) {
    Request([window](AndroidGame& g) { g.wantWindow_ = window; });
  }
  void SetInputQueue(AInputQueue* queue) {
    Request([queue](AndroidGame& g) { g.wantQueue_ = queue; });
  }
  void SetResumed(bool on) {
    Request([on](AndroidGame& g) { g.wantResumed_ = on; });
  }
  void SetFocused(bool on) {
    Request([on](AndroidGame& g) { g.wantFocused_ = on; });
  }
  void WindowResized() {
    Request([](AndroidGame& g) { ++g.wantResize_; });
  }

 private:
  void Request(const std::function<void(AndroidGame&)>& change) {
    if (!thread_.joinable()) return;
    std::unique_lock lock(mutex_);
    change(*this);
    const uint64_t serial = ++requested_;
    const char byte = 1;
    if (write(wakeWrite_, &byte, 1) != 1) return;
    applied_changed_.wait(lock, [&] { return applied_ >= serial || finished_; });
  }

  // The game thread's side from here on.
  void Run() {
    JNIEnv* env = nullptr;
    activity_->vm->AttachCurrentThread(&env, nullptr);
    looper_ = ALooper_prepare(ALOOPER_PREPARE_ALLOW_NON_CALLBACKS);
    ALooper_addFd(looper_, wakeRead_, kWakeIdent, ALOOPER_EVENT_INPUT, nullptr, nullptr);
    LogToSystemLog();
    const bool started = Start(env);
    if (!started) ANativeActivity_finish(activity_);
    while (!quit_) {
      const int ident = ALooper_pollOnce(started && Animating() ? 0 : -1, nullptr, nullptr, nullptr);
      if (ident == kWakeIdent)
        ApplyRequests();
      else if (ident == kInputIdent)
        ReadInput();
      else if (ident == ALOOPER_POLL_TIMEOUT && started && Animating())
        Frame();
    }
    CloseWindow();
    if (queue_) AInputQueue_detachLooper(queue_);
    session_.reset();
    activity_->vm->DetachCurrentThread();
    std::lock_guard lock(mutex_);
    finished_ = true;
    applied_changed_.notify_all();
  }

  bool Start(JNIEnv* env) {
    RunOptions run;
    run.dataDir = activity_->internalDataPath ? activity_->internalDataPath : "";
    std::string error;
    run.contentDir = AssetContent::Unpack(activity_->assetManager, run.dataDir, error);
    run.seed = std::random_device{}();
    if (!run.contentDir.empty()) session_ = Session::Start(SessionOptions(run), error);
    if (!session_) {
      __android_log_print(ANDROID_LOG_ERROR, kTag, "cannot start: %s", error.c_str());
      return false;
    }
    // The activity's class loader finds the app's own classes from this native thread.
    jclass activityClass = env->GetObjectClass(activity_->clazz);
    jmethodID getClassLoader = env->GetMethodID(activityClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = getClassLoader ? env->CallObjectMethod(activity_->clazz, getClassLoader) : nullptr;
    if (env->ExceptionCheck()) env->ExceptionClear();
    session_->world().SetAndroidBridge(std::make_unique<JniAndroidBridge>(env, loader));
    session_->world().SetAnalytics(std::make_unique<LogAnalytics>());
    env->DeleteLocalRef(loader);
    env->DeleteLocalRef(activityClass);
    windowRun_.fontPath = run.contentDir + "/fonts/DejaVuSans.ttf";
    return true;
  }

  bool Animating() const { return window_ && game_ && resumed_ && focused_; }

  void ApplyRequests() {
    char bytes[64];
    while (read(wakeRead_, bytes, sizeof bytes) > 0) {
    }
    std::lock_guard lock(mutex_);
    if (wantQueue_ != queue_) {
      if (queue_) AInputQueue_detachLooper(queue_);
      queue_ = wantQueue_;
      if (queue_) AInputQueue_attachLooper(queue_, looper_, kInputIdent, nullptr, nullptr);
    }
    if (wantWindow_ != window_) {
      CloseWindow();
      window_ = wantWindow_;
      if (window_ && session_) OpenWindow();
    }
    if (wantResize_ != resized_ && window_) touches_.OnWindowSize(game_ ? game_->window().FramebufferSize() : Vec2{});
    resized_ = wantResize_;
    if (wantResumed_ && !resumed_ && game_) game_->RestartClock();  // no catch-up after a pause
    resumed_ = wantResumed_;
    if (!wantFocused_ && focused_) touches_.CancelAll();
    if (wantFocused_ && !focused_ && game_) game_->RestartClock();
    focused_ = wantFocused_;
    quit_ = wantQuit_;
    applied_ = requested_;
    applied_changed_.notify_all();
  }

  // The windowed game on the system's window, as on the desktop and in the browser.
  void OpenWindow() {
    game_ = std::make_unique<WindowedGame<EglWindow>>(*session_, windowRun_);
    game_->window().Attach(window_, &touches_);
    std::string error;
    if (!game_->Open(error)) {
      __android_log_print(ANDROID_LOG_ERROR, kTag, "window: %s", error.c_str());
      CloseWindow();
      return;
    }
    touches_.OnWindowSize(game_->window().FramebufferSize());
  }

  // The renderer's GL objects go while the context is still current, then the context.
  void CloseWindow() { game_.reset(); }

  void ReadInput() {
    AInputEvent* event = nullptr;
    while (queue_ && AInputQueue_getEvent(queue_, &event) >= 0) {
      if (AInputQueue_preDispatchEvent(queue_, event)) continue;
      AInputQueue_finishEvent(queue_, event, HandleInput(event) ? 1 : 0);
    }
  }

  bool HandleInput(const AInputEvent* event) {
    if (AInputEvent_getType(event) != AINPUT_EVENT_TYPE_MOTION) return false;  // keys: the system's (back)
    const int32_t action = AMotionEvent_getAction(event);
    const int32_t kind = action & AMOTION_EVENT_ACTION_MASK;
    const auto index = static_cast<size_t>((action & AMOTION_EVENT_ACTION_POINTER_INDEX_MASK) >>
                                           AMOTION_EVENT_ACTION_POINTER_INDEX_SHIFT);
    const auto at = [event](size_t i) { return Vec2{AMotionEvent_getX(event, i), AMotionEvent_getY(event, i)}; };
    switch (kind) {
      case AMOTION_EVENT_ACTION_DOWN:
      case AMOTION_EVENT_ACTION_POINTER_DOWN:
        touches_.OnPointer(AndroidTouchInput::Action::Down, AMotionEvent_getPointerId(event, index), at(index));
        return true;
      case AMOTION_EVENT_ACTION_UP:
      case AMOTION_EVENT_ACTION_POINTER_UP:
        touches_.OnPointer(AndroidTouchInput::Action::Up, AMotionEvent_getPointerId(event, index), at(index));
        return true;
      case AMOTION_EVENT_ACTION_MOVE:
      case AMOTION_EVENT_ACTION_CANCEL:
        for (size_t i = 0; i < AMotionEvent_getPointerCount(event); ++i)
          touches_.OnPointer(
              kind == AMOTION_EVENT_ACTION_MOVE ? AndroidTouchInput::Action::Move : AndroidTouchInput::Action::Cancel,
              AMotionEvent_getPointerId(event, i), at(i));
        return true;
      default:
        return false;
    }
  }

  void Frame() {
    if (!game_->Frame() && !finishing_) {
      // The game asked to quit (its title's "Cancel").
      finishing_ = true;
      ANativeActivity_finish(activity_);
    }
    if (game_->window().contextLost()) {
      // The context was lost (the phone slept): build it again on the same window.
      CloseWindow();
      OpenWindow();
    }
  }

  ANativeActivity* activity_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable applied_changed_;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;

  // Asked for by the UI thread (under mutex_).
  ANativeWindow* wantWindow_ = nullptr;
  AInputQueue* wantQueue_ = nullptr;
  bool wantResumed_ = false;
  bool wantFocused_ = false;
  bool wantQuit_ = false;
  uint64_t wantResize_ = 0;
  uint64_t requested_ = 0;
  uint64_t applied_ = 0;
  bool finished_ = false;

  // The game thread's own.
  ALooper* looper_ = nullptr;
  ANativeWindow* window_ = nullptr;
  AInputQueue* queue_ = nullptr;
  bool resumed_ = false;
  bool focused_ = false;
  bool quit_ = false;
  uint64_t resized_ = 0;
  bool finishing_ = false;
  std::unique_ptr<Session> session_;
  AndroidTouchInput touches_;
  WindowRunOptions windowRun_;
  std::unique_ptr<WindowedGame<EglWindow>> game_;
};

AndroidGame& Game(ANativeActivity* activity) { return *static_cast<AndroidGame*>(activity->instance); }

}  // namespace
}  // namespace vorn

extern "C" JNIEXPORT void ANativeActivity_onCreate(ANativeActivity* activity, void*, size_t) {
  using vorn::Game;
  // The activity holds the game until onDestroy takes it back.
  activity->instance = std::make_unique<vorn::AndroidGame>(activity).release();
  ANativeActivityCallbacks* c = activity->callbacks;
  c->onDestroy = [](ANativeActivity* a) {
    std::unique_ptr<vorn::AndroidGame> game(&Game(a));
    a->instance = nullptr;
  };
  c->onResume = [](ANativeActivity* a) { Game(a).SetResumed(true); };
  c->onPause = [](ANativeActivity* a) { Game(a).SetResumed(false); };
  c->onWindowFocusChanged = [](ANativeActivity* a, int focused) { Game(a).SetFocused(focused != 0); };
  c->onNativeWindowCreated = [](ANativeActivity* a, ANativeWindow* w) { Game(a).SetWindow(w); };
  c->onNativeWindowResized = [](ANativeActivity* a, ANativeWindow*) { Game(a).WindowResized(); };
  c->onNativeWindowDestroyed = [](ANativeActivity* a, ANativeWindow*) { Game(a).SetWindow(nullptr); };
  c->onInputQueueCreated = [](ANativeActivity* a, AInputQueue* q) { Game(a).SetInputQueue(q); };
  c->onInputQueueDestroyed = [](ANativeActivity* a, AInputQueue*) { Game(a).SetInputQueue(nullptr); };
  // The save file is written whole at each level success; there is no instance state to keep.
  c->onSaveInstanceState = [](ANativeActivity*, size_t* size) -> void* {
    *size = 0;
    return nullptr;
  };
}
