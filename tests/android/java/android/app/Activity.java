package android.app;

import vorntest.CallLog;

/** Stands in for the platform's Activity: only the system-service look-up the game uses. */
public class Activity {
  public Object getSystemService(String name) {
    CallLog.add(this, "getSystemService", CallLog.arg(name));
    Object service = "vibrator".equals(name) ? new android.os.Vibrator() : null;
    if (service != null) CallLog.name(service, "getSystemService(" + CallLog.arg(name) + ")");
    return service;
  }
}
