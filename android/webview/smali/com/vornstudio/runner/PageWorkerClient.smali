# The service worker's requests, answered from the APK like the page's own (PageAssets).
.class public Lcom/vornstudio/runner/PageWorkerClient;
.super Landroid/webkit/ServiceWorkerClient;
.source "PageWorkerClient.smali"

.field private final assets:Lcom/vornstudio/runner/PageAssets;

.method public constructor <init>(Lcom/vornstudio/runner/PageAssets;)V
    .registers 2
    invoke-direct {p0}, Landroid/webkit/ServiceWorkerClient;-><init>()V
    iput-object p1, p0, Lcom/vornstudio/runner/PageWorkerClient;->assets:Lcom/vornstudio/runner/PageAssets;
    return-void
.end method

.method public shouldInterceptRequest(Landroid/webkit/WebResourceRequest;)Landroid/webkit/WebResourceResponse;
    .registers 4
    invoke-interface {p1}, Landroid/webkit/WebResourceRequest;->getUrl()Landroid/net/Uri;
    move-result-object v0
    iget-object v1, p0, Lcom/vornstudio/runner/PageWorkerClient;->assets:Lcom/vornstudio/runner/PageAssets;
    invoke-virtual {v1, v0}, Lcom/vornstudio/runner/PageAssets;->open(Landroid/net/Uri;)Landroid/webkit/WebResourceResponse;
    move-result-object v0
    return-object v0
.end method
