package android.os;

import vorntest.Calls;

/** Stands in for the platform's Vibrator service: records each request. */
public class Vibrator {
  public void vibrate(long milliseconds) { Calls.add("vibrator.vibrate(" + milliseconds + ")"); }

  public void vibrate(VibrationEffect effect) { Calls.add("vibrator.vibrate(" + effect.description + ")"); }

  public void cancel() { Calls.add("vibrator.cancel()"); }
}
