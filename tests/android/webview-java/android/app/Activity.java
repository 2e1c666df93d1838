package android.app;

import android.content.res.AssetManager;
import vorntest.Calls;

/** Stands in for the platform's Activity: its window, assets and vibrator, and what it is told. */
public class Activity extends android.content.Context {
  public static AssetManager assets;
  public final android.view.Window window = new android.view.Window();
  public final android.os.Vibrator vibrator = new android.os.Vibrator();
  public android.view.View content;
  public boolean finished;

  protected void onCreate(android.os.Bundle state) { Calls.add("Activity.onCreate"); }

  protected void onPause() { Calls.add("Activity.onPause"); }

  protected void onResume() { Calls.add("Activity.onResume"); }

  protected void onDestroy() { Calls.add("Activity.onDestroy"); }

  public void onWindowFocusChanged(boolean hasFocus) {}

  public void onBackPressed() { finish(); }

  public android.view.Window getWindow() { return window; }

  public AssetManager getAssets() { return assets; }

  public Object getSystemService(String name) { return "vibrator".equals(name) ? vibrator : null; }

  public void setContentView(android.view.View view) {
    Calls.add("setContentView(" + view.getClass().getSimpleName() + ")");
    content = view;
  }

  public void recreate() { Calls.add("recreate()"); }

  public void finish() {
    Calls.add("finish()");
    finished = true;
  }
}
