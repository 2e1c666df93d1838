package android.view;

/** Stands in for the platform's WindowManager: only its LayoutParams. */
public interface WindowManager {
  class LayoutParams {
    public int layoutInDisplayCutoutMode;
  }
}
