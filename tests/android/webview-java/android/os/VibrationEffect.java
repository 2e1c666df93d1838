package android.os;

/** Stands in for the platform's VibrationEffect (Android 8+). */
public class VibrationEffect {
  public final String description;

  private VibrationEffect(String description) { this.description = description; }

  public static VibrationEffect createOneShot(long milliseconds, int amplitude) {
    return new VibrationEffect("oneShot(" + milliseconds + ", " + amplitude + ")");
  }
}
