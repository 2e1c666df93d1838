#pragma once
// For the build without an NDK only: Debian ships the NativeActivity's headers but not this
// one, so what the front end and native_activity.h take from it (the window type, the
// rectangle of a content change, setting the buffer format) is declared here by hand with the
// platform's C signatures. The NDK build uses the NDK's own header instead.
#include <stdint.h>

extern "C" {
typedef struct ARect {
  int32_t left, top, right, bottom;
} ARect;
struct ANativeWindow;
typedef struct ANativeWindow ANativeWindow;
int32_t ANativeWindow_setBuffersGeometry(ANativeWindow* window, int32_t width, int32_t height, int32_t format);
}
