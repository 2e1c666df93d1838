package android.webkit;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import vorntest.Calls;

/** Stands in for the platform's WebView: records each call and keeps what it is given. */
public class WebView extends android.view.View {
  private final WebSettings settings = new WebSettings();
  public WebViewClient client;
  public final Map<String, Object> javascriptInterfaces = new LinkedHashMap<>();
  public final List<ValueCallback<String>> pendingCallbacks = new ArrayList<>();

  private final android.content.Context context;

  public WebView(android.content.Context context) {
    Calls.add("new WebView");
    this.context = context;
  }

  public android.content.Context getContext() { return context; }

  public WebSettings getSettings() { return settings; }

  public void setBackgroundColor(int color) { Calls.add("page.setBackgroundColor(" + Integer.toHexString(color) + ")"); }

  public void setWebViewClient(WebViewClient client) {
    Calls.add("page.setWebViewClient(" + client.getClass().getName() + ")");
    this.client = client;
  }

  public void addJavascriptInterface(Object object, String name) {
    Calls.add("page.addJavascriptInterface(" + object.getClass().getName() + ", " + name + ")");
    javascriptInterfaces.put(name, object);
  }

  public void loadUrl(String url) { Calls.add("page.loadUrl(" + url + ")"); }

  public void evaluateJavascript(String script, ValueCallback<String> callback) {
    Calls.add("page.evaluateJavascript(" + script + ", " + (callback == null ? "null" : "callback") + ")");
    if (callback != null) pendingCallbacks.add(callback);
  }

  public void onPause() { Calls.add("page.onPause()"); }

  public void onResume() { Calls.add("page.onResume()"); }

  public void destroy() { Calls.add("page.destroy()"); }
}
