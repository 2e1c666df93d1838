package android.webkit;

/** Stands in for the platform's RenderProcessGoneDetail (Android 8+). */
public class RenderProcessGoneDetail {
  public boolean didCrash() { return false; }
}
