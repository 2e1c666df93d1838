package android.webkit;

import vorntest.Calls;

/** Stands in for the platform's WebSettings: records each setting. */
public class WebSettings {
  public void setJavaScriptEnabled(boolean on) { Calls.add("settings.setJavaScriptEnabled(" + on + ")"); }

  public void setDomStorageEnabled(boolean on) { Calls.add("settings.setDomStorageEnabled(" + on + ")"); }

  public void setMediaPlaybackRequiresUserGesture(boolean on) {
    Calls.add("settings.setMediaPlaybackRequiresUserGesture(" + on + ")");
  }

  public void setAllowFileAccess(boolean on) { Calls.add("settings.setAllowFileAccess(" + on + ")"); }

  public void setAllowContentAccess(boolean on) { Calls.add("settings.setAllowContentAccess(" + on + ")"); }

  public void setSupportZoom(boolean on) { Calls.add("settings.setSupportZoom(" + on + ")"); }
}
