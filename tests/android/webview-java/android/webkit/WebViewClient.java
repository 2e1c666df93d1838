package android.webkit;

/** Stands in for the platform's WebViewClient: the platform's answers unless overridden. */
public class WebViewClient {
  public WebResourceResponse shouldInterceptRequest(WebView view, WebResourceRequest request) { return null; }

  public boolean shouldOverrideUrlLoading(WebView view, WebResourceRequest request) { return false; }

  public boolean onRenderProcessGone(WebView view, RenderProcessGoneDetail detail) { return false; }
}
