package vorntest;

import java.util.ArrayList;
import java.util.List;

/** What the app's classes asked of the platform's stand-ins, one line a call. */
public final class Calls {
  private static final List<String> lines = new ArrayList<>();

  private Calls() {}

  public static void add(String line) { lines.add(line); }

  public static List<String> take() {
    List<String> copy = new ArrayList<>(lines);
    lines.clear();
    return copy;
  }
}
