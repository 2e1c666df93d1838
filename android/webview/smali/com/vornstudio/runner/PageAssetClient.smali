# The WebView's client: every request of the page is answered from the APK (PageAssets), and the
# page never navigates away from its own address.
.class public Lcom/vornstudio/runner/PageAssetClient;
.super Landroid/webkit/WebViewClient;
.source "PageAssetClient.smali"

.field private final assets:Lcom/vornstudio/runner/PageAssets;

.method public constructor <init>(Lcom/vornstudio/runner/PageAssets;)V
    .registers 2
    invoke-direct {p0}, Landroid/webkit/WebViewClient;-><init>()V
    iput-object p1, p0, Lcom/vornstudio/runner/PageAssetClient;->assets:Lcom/vornstudio/runner/PageAssets;
    return-void
.end method

.method public shouldInterceptRequest(Landroid/webkit/WebView;Landroid/webkit/WebResourceRequest;)Landroid/webkit/WebResourceResponse;
    .registers 4
    invoke-interface {p2}, Landroid/webkit/WebResourceRequest;->getUrl()Landroid/net/Uri;
    move-result-object v0
    iget-object v1, p0, Lcom/vornstudio/runner/PageAssetClient;->assets:Lcom/vornstudio/runner/PageAssets;
    invoke-virtual {v1, v0}, Lcom/vornstudio/runner/PageAssets;->open(Landroid/net/Uri;)Landroid/webkit/WebResourceResponse;
    move-result-object v0
    return-object v0
.end method

# true: the WebView does not go there (a link to another address opens nothing).
.method public shouldOverrideUrlLoading(Landroid/webkit/WebView;Landroid/webkit/WebResourceRequest;)Z
    .registers 4
    invoke-interface {p2}, Landroid/webkit/WebResourceRequest;->getUrl()Landroid/net/Uri;
    move-result-object v0
    invoke-static {v0}, Lcom/vornstudio/runner/PageAssets;->isPageAddress(Landroid/net/Uri;)Z
    move-result v0
    xor-int/lit8 v0, v0, 0x1
    return v0
.end method
