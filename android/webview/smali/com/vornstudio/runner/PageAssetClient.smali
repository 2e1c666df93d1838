# The WebView's client: every request of the page is answered from the APK (PageAssets), the
# page never navigates away from its own address, and a page whose renderer the system ended
# starts again instead of taking the app down.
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

# The WebView's renderer is gone (the system reclaimed its memory while the app was in the
# background, or it crashed): the activity starts again with a new WebView, on the title with
# the saved progress. Without an activity to restart, the platform's default (the app ends).
.method public onRenderProcessGone(Landroid/webkit/WebView;Landroid/webkit/RenderProcessGoneDetail;)Z
    .registers 5
    invoke-virtual {p1}, Landroid/webkit/WebView;->getContext()Landroid/content/Context;
    move-result-object v0
    instance-of v1, v0, Landroid/app/Activity;
    if-nez v1, :restart
    const/4 v0, 0x0
    return v0
    :restart
    check-cast v0, Landroid/app/Activity;
    invoke-virtual {v0}, Landroid/app/Activity;->recreate()V
    const/4 v0, 0x1
    return v0
.end method
