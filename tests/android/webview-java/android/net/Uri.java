package android.net;

/** Stands in for the platform's Uri: the parts the page's requests are read by. */
public final class Uri {
  private final java.net.URI uri;

  private Uri(java.net.URI uri) { this.uri = uri; }

  public static Uri parse(String s) { return new Uri(java.net.URI.create(s)); }

  public String getScheme() { return uri.getScheme(); }

  public String getHost() { return uri.getHost(); }

  /** Decoded, as the platform's. */
  public String getPath() { return uri.getPath(); }

  @Override
  public String toString() { return uri.toString(); }
}
