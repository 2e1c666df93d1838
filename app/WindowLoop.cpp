/*
 * Reports that no window can open; a windowed run fails with status 2.
 */
#include "app/WindowLoop.h"

#include <cstdio>

namespace vorn {

bool WindowAvailable() { return false; }

int RunWindowed(Session&, const WindowRunOptions&) {
  std::fprintf(stderr, "vorn-runner: this build has no window\n");
  return 2;
}

}  // namespace vorn
