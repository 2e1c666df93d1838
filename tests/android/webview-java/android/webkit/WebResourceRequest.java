package android.webkit;

/** Stands in for the platform's WebResourceRequest. */
public interface WebResourceRequest {
  android.net.Uri getUrl();
}
