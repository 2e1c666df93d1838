/*
 * Hands the window size, multi-touch flag and tracked touches to InputState.
 */
#include "android/AndroidTouchInput.h"

namespace vorn {

void AndroidTouchInput::Apply(InputState& input) {
  input.SetScreenSize(window_);
  input.SetMultiTouch(true);
  touches_.Apply(input);
}

}  // namespace vorn
