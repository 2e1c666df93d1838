package android.view;

import vorntest.Calls;

/** Stands in for the platform's Window: records the flags and attributes it is given. */
public class Window {
  private final WindowManager.LayoutParams attributes = new WindowManager.LayoutParams();
  private final View decor = new View();

  public void addFlags(int flags) { Calls.add("window.addFlags(0x" + Integer.toHexString(flags) + ")"); }

  public WindowManager.LayoutParams getAttributes() { return attributes; }

  public void setAttributes(WindowManager.LayoutParams a) {
    Calls.add("window.setAttributes(layoutInDisplayCutoutMode=" + a.layoutInDisplayCutoutMode + ")");
  }

  public View getDecorView() { return decor; }
}
