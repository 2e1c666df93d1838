package android.os;

/** Stands in for the platform's Build: the API level, which a test sets. */
public class Build {
  public static class VERSION {
    public static int SDK_INT = 29;
  }
}
