package vorntest;

import android.content.res.AssetManager;
import android.net.Uri;
import android.os.Build;
import android.webkit.ServiceWorkerController;
import android.webkit.WebResourceRequest;
import android.webkit.WebResourceResponse;
import android.webkit.WebView;
import com.vornstudio.runner.PageAssets;
import com.vornstudio.runner.VibratorInterface;
import com.vornstudio.runner.WebGameActivity;
import java.lang.reflect.Method;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

/**
 * The WebView flavour's classes, from the APK's classes.dex (translated to JVM bytecode), against
 * stand-ins of the platform: what the page's requests are answered with, what reaches the
 * vibrator, and what the activity does at each step of its life.
 * Usage: WebViewFlavourTest ASSETS_DIR (a folder with web/index.html, web/index.wasm, …).
 */
public final class WebViewFlavourTest {
  private static int passed = 0;
  private static int failed = 0;

  private WebViewFlavourTest() {}

  private static void check(boolean ok, String what) {
    if (ok) {
      ++passed;
    } else {
      ++failed;
      System.out.println("FAILED: " + what);
    }
  }

  private static void checkEqual(Object want, Object got, String what) {
    check(want == null ? got == null : want.equals(got), what + ": want " + want + ", got " + got);
  }

  private static WebResourceRequest request(String url) {
    Uri uri = Uri.parse(url);
    return () -> uri;
  }

  /** Lines of `got` in the order of `want`, other lines between them allowed. */
  private static void checkInOrder(List<String> want, List<String> got, String what) {
    int at = 0;
    for (String line : got)
      if (at < want.size() && line.equals(want.get(at))) ++at;
    check(at == want.size(), what + ": " + (at < want.size() ? "no \"" + want.get(at) + "\"" : "") + " in " + got);
  }

  // One row: an address the page asks for, and the answer it gets.
  private record Answer(String url, int status, String type, String encoding, String asset) {}

  private static void pageRequests(Path assetsDir) throws Exception {
    PageAssets assets = new PageAssets(new AssetManager(assetsDir));
    String page = "https://" + PageAssets.HOST;
    Answer[] table = {
        new Answer(page + "/", 200, "text/html", "utf-8", "web/index.html"),
        new Answer(page + "/index.html?bot=1", 200, "text/html", "utf-8", "web/index.html"),
        new Answer(page + "/index.js", 200, "text/javascript", "utf-8", "web/index.js"),
        new Answer(page + "/index.wasm", 200, "application/wasm", null, "web/index.wasm"),
        new Answer(page + "/index.data", 200, "application/octet-stream", null, "web/index.data"),
        new Answer(page + "/manifest.webmanifest", 200, "application/manifest+json", null, "web/manifest.webmanifest"),
        new Answer(page + "/icons/", 200, "text/html", "utf-8", "web/icons/index.html"),
        new Answer(page + "/notes.unknown", 200, "application/octet-stream", null, "web/notes.unknown"),
        new Answer(page + "/no-such.js", 404, "text/plain", "utf-8", null),
        // Out of the page's folder: refused before any asset is opened.
        new Answer(page + "/%2e%2e/secret.txt", 404, "text/plain", "utf-8", null),
        new Answer(page + "/web/../secret.txt", 404, "text/plain", "utf-8", null),
        // Nothing leaves the phone.
        new Answer("https://elsewhere.example/index.html", 403, "text/plain", "utf-8", null),
    };
    for (Answer row : table) {
      Calls.take();
      WebResourceResponse r = assets.open(Uri.parse(row.url()));
      List<String> opened = Calls.take().stream().filter(l -> l.startsWith("assets.open")).toList();
      if (r == null) {
        check(false, row.url() + ": no answer");
        continue;
      }
      checkEqual(row.status(), r.statusCode, row.url() + " status");
      checkEqual(row.type(), r.mimeType, row.url() + " type");
      checkEqual(row.encoding(), r.encoding, row.url() + " encoding");
      checkEqual("no-cache", r.headers.get("Cache-Control"), row.url() + " Cache-Control");
      byte[] body = r.data.readAllBytes();
      if (row.asset() != null) {
        check(java.util.Arrays.equals(Files.readAllBytes(assetsDir.resolve(row.asset())), body), row.url() + " body is " + row.asset());
      } else {
        checkEqual(0, body.length, row.url() + " body length");
        check(opened.stream().noneMatch(l -> l.contains("secret")), row.url() + " opened " + opened);
      }
    }
    // data: and blob: addresses are the WebView's own business.
    checkEqual(null, assets.open(Uri.parse("data:text/plain,hi")), "data: address");
  }

  // One row: the API level, the milliseconds the page asks for, and what the vibrator is told.
  private record Pulse(int sdk, long milliseconds, String call) {}

  private static void vibrator() {
    android.os.Vibrator phone = new android.os.Vibrator();
    VibratorInterface bridge = new VibratorInterface(phone);
    Pulse[] table = {
        new Pulse(29, 10, "vibrator.vibrate(oneShot(10, -1))"),
        new Pulse(26, 2, "vibrator.vibrate(oneShot(2, -1))"),
        new Pulse(29, 5000, "vibrator.vibrate(oneShot(1000, -1))"),
        new Pulse(29, 0, null),
        new Pulse(29, -3, null),
        new Pulse(25, 5, "vibrator.vibrate(5)"),
        new Pulse(24, 1000, "vibrator.vibrate(1000)"),
    };
    for (Pulse row : table) {
      Build.VERSION.SDK_INT = row.sdk();
      Calls.take();
      bridge.vibrate(row.milliseconds());
      checkEqual(row.call() == null ? List.of() : List.of(row.call()), Calls.take(),
                 "vibrate(" + row.milliseconds() + ") on API " + row.sdk());
    }
    bridge.cancel();
    checkEqual(List.of("vibrator.cancel()"), Calls.take(), "cancel()");
    Calls.take();
    new VibratorInterface(null).vibrate(10);
    checkEqual(List.of(), Calls.take(), "no vibrator: nothing");
    Build.VERSION.SDK_INT = 29;
  }

  private static void call(Object target, String name, Class<?>[] types, Object... args) throws Exception {
    Method m = target.getClass().getDeclaredMethod(name, types);
    m.setAccessible(true);
    m.invoke(target, args);
  }

  private static void activity(Path assetsDir, int sdk) throws Exception {
    Build.VERSION.SDK_INT = sdk;
    android.app.Activity.assets = new AssetManager(assetsDir);
    WebGameActivity activity = new WebGameActivity();
    Calls.take();
    call(activity, "onCreate", new Class<?>[] {android.os.Bundle.class}, (Object) null);
    List<String> created = Calls.take();
    checkInOrder(List.of("Activity.onCreate", "window.addFlags(0x480)", "new WebView",
                         "settings.setJavaScriptEnabled(true)", "settings.setDomStorageEnabled(true)",
                         "settings.setAllowFileAccess(false)", "settings.setAllowContentAccess(false)",
                         "page.setWebViewClient(com.vornstudio.runner.PageAssetClient)",
                         "serviceWorker.setServiceWorkerClient(com.vornstudio.runner.PageWorkerClient)",
                         "page.addJavascriptInterface(com.vornstudio.runner.VibratorInterface, VornAndroid)",
                         "setContentView(WebView)", "View.setSystemUiVisibility(0x1706)",
                         "page.loadUrl(" + PageAssets.START_PAGE + ")"),
                 created, "onCreate on API " + sdk);
    checkEqual(sdk >= 28, created.contains("window.setAttributes(layoutInDisplayCutoutMode=1)"),
               "the page draws beside a notch on API " + sdk);
    check(PageAssets.START_PAGE.startsWith("https://" + PageAssets.HOST + "/"), "the start page is on the page's host");

    WebView page = (WebView) activity.content;
    WebResourceResponse wasm = page.client.shouldInterceptRequest(page, request(PageAssets.START_PAGE.replace("index.html", "index.wasm")));
    checkEqual("application/wasm", wasm == null ? null : wasm.mimeType, "the WebView's client answers from the assets");
    WebResourceResponse fromWorker = ServiceWorkerController.getInstance().client.shouldInterceptRequest(request(PageAssets.START_PAGE));
    checkEqual(200, fromWorker == null ? null : fromWorker.statusCode, "the service worker's client answers from the assets");
    checkEqual(false, page.client.shouldOverrideUrlLoading(page, request(PageAssets.START_PAGE + "?level=Day%202")), "the page may reload itself");
    checkEqual(true, page.client.shouldOverrideUrlLoading(page, request("https://elsewhere.example/")), "a link elsewhere opens nothing");
    Calls.take();
    checkEqual(true, page.client.onRenderProcessGone(page, new android.webkit.RenderProcessGoneDetail()),
               "the app outlives the page's renderer");
    checkEqual(List.of("recreate()"), Calls.take(), "a page without its renderer starts again");
    Calls.take();
    ((VibratorInterface) page.javascriptInterfaces.get("VornAndroid")).vibrate(5);
    checkEqual(List.of(sdk >= 26 ? "vibrator.vibrate(oneShot(5, -1))" : "vibrator.vibrate(5)"), Calls.take(),
               "window.VornAndroid.vibrate reaches the activity's vibrator");

    call(activity, "onPause", new Class<?>[] {});
    List<String> paused = Calls.take();
    checkEqual(3, paused.size(), "onPause: " + paused);
    check(paused.size() == 3 && paused.get(1).matches("page\\.evaluateJavascript\\(.*window\\.VornPage.*\\.pause\\(\\).*, null\\)"),
          "onPause asks the page to pause: " + paused);
    checkEqual("page.onPause()", paused.get(paused.size() - 1), "onPause then pauses the WebView");
    call(activity, "onResume", new Class<?>[] {});
    checkEqual(List.of("Activity.onResume", "page.onResume()", "View.setSystemUiVisibility(0x1706)"), Calls.take(), "onResume");
    call(activity, "onWindowFocusChanged", new Class<?>[] {boolean.class}, false);
    checkEqual(List.of(), Calls.take(), "losing the focus");
    call(activity, "onWindowFocusChanged", new Class<?>[] {boolean.class}, true);
    checkEqual(List.of("View.setSystemUiVisibility(0x1706)"), Calls.take(), "the focus back: the bars hide again");

    // The back key: the page answers "true" when the game took it (the pause panel), "false" on
    // the title; a page that cannot answer gives "null".
    String[][] backTable = {{"true", "stays"}, {"false", "closes"}, {"null", "closes"}};
    for (String[] row : backTable) {
      activity.finished = false;
      page.pendingCallbacks.clear();
      call(activity, "onBackPressed", new Class<?>[] {});
      List<String> asked = Calls.take();
      check(asked.size() == 1 && asked.get(0).matches("page\\.evaluateJavascript\\(.*window\\.VornPage.*\\.back\\(\\).*, callback\\)"),
            "the back key asks the page: " + asked);
      checkEqual(false, activity.finished, "the back key waits for the page's answer");
      checkEqual(1, page.pendingCallbacks.size(), "one answer awaited");
      page.pendingCallbacks.get(0).onReceiveValue(row[0]);
      checkEqual(row[1].equals("closes"), activity.finished, "the page answers " + row[0] + ": the app " + row[1]);
      Calls.take();
    }

    call(activity, "onDestroy", new Class<?>[] {});
    checkEqual(List.of("page.destroy()", "Activity.onDestroy"), Calls.take(), "onDestroy");
    Build.VERSION.SDK_INT = 29;
  }

  public static void main(String[] args) throws Exception {
    Path assetsDir = Path.of(args[0]);
    pageRequests(assetsDir);
    vibrator();
    activity(assetsDir, 29);
    activity(assetsDir, 24);
    System.out.println(passed + " passed, " + failed + " failed");
    System.exit(failed == 0 ? 0 : 1);
  }
}
