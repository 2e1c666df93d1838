package android.webkit;

/** Stands in for the platform's ServiceWorkerClient. */
public class ServiceWorkerClient {
  public WebResourceResponse shouldInterceptRequest(WebResourceRequest request) { return null; }
}
