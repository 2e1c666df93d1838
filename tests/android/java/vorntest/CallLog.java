package vorntest;

import java.util.ArrayList;
import java.util.IdentityHashMap;
import java.util.List;
import java.util.Map;

/** What the native bridge asked of the Java side, one line a call: receiver.method(args). */
public final class CallLog {
  private static final List<String> lines = new ArrayList<>();
  private static final Map<Object, String> names = new IdentityHashMap<>();

  private CallLog() {}

  /** A fresh activity in GameActivity.currentActivity and an empty log. */
  public static void reset() {
    lines.clear();
    names.clear();
    com.vornstudio.runner.GameActivity.currentActivity = new com.vornstudio.runner.GameActivity();
    name(com.vornstudio.runner.GameActivity.currentActivity, "currentActivity");
  }

  public static String[] lines() { return lines.toArray(new String[0]); }

  public static void name(Object o, String name) { names.put(o, name); }

  public static void add(String line) { lines.add(line); }

  public static void add(Object receiver, String method, String... args) {
    String who = names.getOrDefault(receiver, receiver.getClass().getName());
    lines.add(who + "." + method + "(" + String.join(", ", args) + ")");
  }

  public static String arg(String s) { return "\"" + s + "\""; }
  public static String arg(long v) { return v + "L"; }
  public static String arg(int v) { return Integer.toString(v); }

  public static String arg(long[] pattern) {
    StringBuilder b = new StringBuilder("[");
    for (int i = 0; i < pattern.length; ++i) b.append(i > 0 ? "," : "").append(pattern[i]);
    return b.append("]").toString();
  }

  /** The app's class loader as a phone's activity hands it over, recording each look-up. */
  public static ClassLoader recordingLoader() {
    return new ClassLoader(CallLog.class.getClassLoader()) {
      @Override
      public Class<?> loadClass(String name) throws ClassNotFoundException {
        lines.add("loadClass " + name);
        return super.loadClass(name);
      }
    };
  }
}
