# The browser build of the game, packed under assets/web/, answered to the page's requests as a
# web server would answer them: the file with its media type (WebAssembly must come as
# application/wasm to be compiled while it loads). The page's address is https on a host of its
# own, so the WebView treats it as a secure origin: IndexedDB, the service worker and WebAssembly
# behave as on the web. Nothing leaves the phone: another host's address is refused.
.class public Lcom/vornstudio/runner/PageAssets;
.super Ljava/lang/Object;
.source "PageAssets.smali"

# The page's host. Its IndexedDB holds the saved game, so the host never changes.
.field public static final HOST:Ljava/lang/String; = "appassets.androidplatform.net"

.field public static final START_PAGE:Ljava/lang/String; = "https://appassets.androidplatform.net/index.html"

# File name extension -> media type.
.field private static final TYPES:Ljava/util/HashMap;

.field private final assets:Landroid/content/res/AssetManager;

.method static constructor <clinit>()V
    .registers 3
    new-instance v0, Ljava/util/HashMap;
    invoke-direct {v0}, Ljava/util/HashMap;-><init>()V
    sput-object v0, Lcom/vornstudio/runner/PageAssets;->TYPES:Ljava/util/HashMap;
    const-string v1, "html"
    const-string v2, "text/html"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "js"
    const-string v2, "text/javascript"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "mjs"
    const-string v2, "text/javascript"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "wasm"
    const-string v2, "application/wasm"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "data"
    const-string v2, "application/octet-stream"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "json"
    const-string v2, "application/json"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "webmanifest"
    const-string v2, "application/manifest+json"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "css"
    const-string v2, "text/css"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "txt"
    const-string v2, "text/plain"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "png"
    const-string v2, "image/png"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "svg"
    const-string v2, "image/svg+xml"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "ico"
    const-string v2, "image/x-icon"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "ttf"
    const-string v2, "font/ttf"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    const-string v1, "woff2"
    const-string v2, "font/woff2"
    invoke-virtual {v0, v1, v2}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    return-void
.end method

.method public constructor <init>(Landroid/content/res/AssetManager;)V
    .registers 2
    invoke-direct {p0}, Ljava/lang/Object;-><init>()V
    iput-object p1, p0, Lcom/vornstudio/runner/PageAssets;->assets:Landroid/content/res/AssetManager;
    return-void
.end method

# Whether a page address is the game's own (navigation elsewhere is not followed).
.method public static isPageAddress(Landroid/net/Uri;)Z
    .registers 3
    invoke-virtual {p0}, Landroid/net/Uri;->getHost()Ljava/lang/String;
    move-result-object v0
    sget-object v1, Lcom/vornstudio/runner/PageAssets;->HOST:Ljava/lang/String;
    invoke-virtual {v1, v0}, Ljava/lang/String;->equals(Ljava/lang/Object;)Z
    move-result v0
    return v0
.end method

# The answer to one request: the asset, 404 for a file the APK does not hold, 403 for another
# host; null (the WebView's own handling) for addresses that are not http or https (data:, blob:).
.method public open(Landroid/net/Uri;)Landroid/webkit/WebResourceResponse;
    .registers 7
    invoke-virtual {p1}, Landroid/net/Uri;->getScheme()Ljava/lang/String;
    move-result-object v0
    const-string v1, "https"
    invoke-virtual {v1, v0}, Ljava/lang/String;->equals(Ljava/lang/Object;)Z
    move-result v1
    if-nez v1, :web_address
    const-string v1, "http"
    invoke-virtual {v1, v0}, Ljava/lang/String;->equals(Ljava/lang/Object;)Z
    move-result v1
    if-nez v1, :web_address
    const/4 v0, 0x0
    return-object v0

    :web_address
    invoke-static {p1}, Lcom/vornstudio/runner/PageAssets;->isPageAddress(Landroid/net/Uri;)Z
    move-result v0
    if-eqz v0, :refused
    invoke-virtual {p1}, Landroid/net/Uri;->getPath()Ljava/lang/String;
    move-result-object v0
    invoke-static {v0}, Lcom/vornstudio/runner/PageAssets;->assetName(Ljava/lang/String;)Ljava/lang/String;
    move-result-object v0
    if-eqz v0, :missing
    iget-object v1, p0, Lcom/vornstudio/runner/PageAssets;->assets:Landroid/content/res/AssetManager;
    :open_start
    invoke-virtual {v1, v0}, Landroid/content/res/AssetManager;->open(Ljava/lang/String;)Ljava/io/InputStream;
    move-result-object v1
    :open_end
    .catch Ljava/io/IOException; {:open_start .. :open_end} :missing
    invoke-static {v0}, Lcom/vornstudio/runner/PageAssets;->typeOf(Ljava/lang/String;)Ljava/lang/String;
    move-result-object v2
    const/16 v3, 0xc8
    const-string v4, "OK"
    invoke-static {v3, v4, v2, v1}, Lcom/vornstudio/runner/PageAssets;->respond(ILjava/lang/String;Ljava/lang/String;Ljava/io/InputStream;)Landroid/webkit/WebResourceResponse;
    move-result-object v0
    return-object v0

    :missing
    const/16 v3, 0x194
    const-string v4, "Not Found"
    goto :empty_body
    :refused
    const/16 v3, 0x193
    const-string v4, "Forbidden"
    :empty_body
    new-instance v1, Ljava/io/ByteArrayInputStream;
    const/4 v2, 0x0
    new-array v2, v2, [B
    invoke-direct {v1, v2}, Ljava/io/ByteArrayInputStream;-><init>([B)V
    const-string v2, "text/plain"
    invoke-static {v3, v4, v2, v1}, Lcom/vornstudio/runner/PageAssets;->respond(ILjava/lang/String;Ljava/lang/String;Ljava/io/InputStream;)Landroid/webkit/WebResourceResponse;
    move-result-object v0
    return-object v0
.end method

# The asset for a URL path: "/" and "/dir/" are their index.html; everything lives under web/.
# A path with ".." is refused (null), so no request reaches outside the page's files.
.method static assetName(Ljava/lang/String;)Ljava/lang/String;
    .registers 3
    if-eqz p0, :root
    invoke-virtual {p0}, Ljava/lang/String;->isEmpty()Z
    move-result v0
    if-eqz v0, :has_path
    :root
    const-string p0, "/"
    :has_path
    const-string v0, ".."
    invoke-virtual {p0, v0}, Ljava/lang/String;->contains(Ljava/lang/CharSequence;)Z
    move-result v0
    if-eqz v0, :inside
    const/4 v0, 0x0
    return-object v0
    :inside
    const-string v0, "/"
    invoke-virtual {p0, v0}, Ljava/lang/String;->endsWith(Ljava/lang/String;)Z
    move-result v0
    if-eqz v0, :file
    const-string v0, "index.html"
    invoke-virtual {p0, v0}, Ljava/lang/String;->concat(Ljava/lang/String;)Ljava/lang/String;
    move-result-object p0
    :file
    const-string v0, "^/+"
    const-string v1, ""
    invoke-virtual {p0, v0, v1}, Ljava/lang/String;->replaceFirst(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;
    move-result-object p0
    const-string v0, "web/"
    invoke-virtual {v0, p0}, Ljava/lang/String;->concat(Ljava/lang/String;)Ljava/lang/String;
    move-result-object v0
    return-object v0
.end method

# The media type of a file by its extension; application/octet-stream for one not in TYPES.
.method static typeOf(Ljava/lang/String;)Ljava/lang/String;
    .registers 3
    const/16 v0, 0x2e
    invoke-virtual {p0, v0}, Ljava/lang/String;->lastIndexOf(I)I
    move-result v0
    add-int/lit8 v0, v0, 0x1
    invoke-virtual {p0, v0}, Ljava/lang/String;->substring(I)Ljava/lang/String;
    move-result-object v0
    sget-object v1, Lcom/vornstudio/runner/PageAssets;->TYPES:Ljava/util/HashMap;
    invoke-virtual {v1, v0}, Ljava/util/HashMap;->get(Ljava/lang/Object;)Ljava/lang/Object;
    move-result-object v0
    if-nez v0, :known
    const-string v0, "application/octet-stream"
    :known
    check-cast v0, Ljava/lang/String;
    return-object v0
.end method

# A response with its status; text in UTF-8. "no-cache": a new APK's files are used at once.
.method static respond(ILjava/lang/String;Ljava/lang/String;Ljava/io/InputStream;)Landroid/webkit/WebResourceResponse;
    .registers 13
    const/4 v0, 0x0
    const-string v1, "text/"
    invoke-virtual {p2, v1}, Ljava/lang/String;->startsWith(Ljava/lang/String;)Z
    move-result v1
    if-eqz v1, :binary
    const-string v0, "utf-8"
    :binary
    new-instance v1, Ljava/util/HashMap;
    invoke-direct {v1}, Ljava/util/HashMap;-><init>()V
    const-string v2, "Cache-Control"
    const-string v3, "no-cache"
    invoke-virtual {v1, v2, v3}, Ljava/util/HashMap;->put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;
    new-instance v2, Landroid/webkit/WebResourceResponse;
    move-object v3, p2
    move-object v4, v0
    move v5, p0
    move-object v6, p1
    move-object v7, v1
    move-object v8, p3
    invoke-direct/range {v2 .. v8}, Landroid/webkit/WebResourceResponse;-><init>(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/util/Map;Ljava/io/InputStream;)V
    return-object v2
.end method
