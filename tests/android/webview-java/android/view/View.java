package android.view;

/** Stands in for the platform's View. */
public class View {
  public void setSystemUiVisibility(int flags) {
    vorntest.Calls.add(getClass().getSimpleName() + ".setSystemUiVisibility(0x" + Integer.toHexString(flags) + ")");
  }
}
