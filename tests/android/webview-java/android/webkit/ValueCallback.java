package android.webkit;

/** Stands in for the platform's ValueCallback. */
public interface ValueCallback<T> {
  void onReceiveValue(T value);
}
