package android.os;

import vorntest.CallLog;

/** Stands in for the platform's Vibrator service: it records each request. */
public class Vibrator {
  public void vibrate(long milliseconds) { CallLog.add(this, "vibrate", CallLog.arg(milliseconds)); }

  public void vibrate(long[] pattern, int repeat) {
    CallLog.add(this, "vibrate", CallLog.arg(pattern), CallLog.arg(repeat));
  }

  public void cancel() { CallLog.add(this, "cancel"); }

  public boolean hasVibrator() { return true; }
}
