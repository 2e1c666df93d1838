# The WebView flavour's one activity: the browser build of the game in a full-screen WebView,
# portrait, the screen kept on. The page comes from the APK's assets through PageAssets, at the
# address PageAssets.ORIGIN, so it is a secure origin of its own (IndexedDB, service worker,
# WebAssembly as on the web) and its saved progress stays with that origin.
#
# The page offers window.VornPage = { pause(), back() }: pause() when the app goes to the
# background, back() for the back key (it presses "Cancel" and returns false on the title,
# where the back key closes the app). The vibrator reaches the page as window.VornAndroid.
.class public Lcom/vornstudio/runner/WebGameActivity;
.super Landroid/app/Activity;
.source "WebGameActivity.smali"

.field private page:Landroid/webkit/WebView;

.method public constructor <init>()V
    .registers 1
    invoke-direct {p0}, Landroid/app/Activity;-><init>()V
    return-void
.end method

.method protected onCreate(Landroid/os/Bundle;)V
    .registers 7
    invoke-super {p0, p1}, Landroid/app/Activity;->onCreate(Landroid/os/Bundle;)V

    # FLAG_KEEP_SCREEN_ON | FLAG_FULLSCREEN; on Android 9+ the page also draws beside a notch.
    invoke-virtual {p0}, Lcom/vornstudio/runner/WebGameActivity;->getWindow()Landroid/view/Window;
    move-result-object v0
    const/16 v1, 0x480
    invoke-virtual {v0, v1}, Landroid/view/Window;->addFlags(I)V
    sget v1, Landroid/os/Build$VERSION;->SDK_INT:I
    const/16 v2, 0x1c
    if-lt v1, v2, :no_cutout
    invoke-virtual {v0}, Landroid/view/Window;->getAttributes()Landroid/view/WindowManager$LayoutParams;
    move-result-object v1
    const/4 v2, 0x1
    iput v2, v1, Landroid/view/WindowManager$LayoutParams;->layoutInDisplayCutoutMode:I
    invoke-virtual {v0, v1}, Landroid/view/Window;->setAttributes(Landroid/view/WindowManager$LayoutParams;)V
    :no_cutout

    new-instance v0, Landroid/webkit/WebView;
    invoke-direct {v0, p0}, Landroid/webkit/WebView;-><init>(Landroid/content/Context;)V
    iput-object v0, p0, Lcom/vornstudio/runner/WebGameActivity;->page:Landroid/webkit/WebView;
    # The page's own background colour, so no white flashes up before the first frame.
    const v1, -0xefe7e0
    invoke-virtual {v0, v1}, Landroid/webkit/WebView;->setBackgroundColor(I)V

    # JavaScript and DOM storage on; sound may start without a tap on a media element; the page
    # needs no file or content access (everything comes through PageAssets).
    invoke-virtual {v0}, Landroid/webkit/WebView;->getSettings()Landroid/webkit/WebSettings;
    move-result-object v1
    const/4 v2, 0x1
    const/4 v3, 0x0
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setJavaScriptEnabled(Z)V
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setDomStorageEnabled(Z)V
    invoke-virtual {v1, v3}, Landroid/webkit/WebSettings;->setMediaPlaybackRequiresUserGesture(Z)V
    invoke-virtual {v1, v3}, Landroid/webkit/WebSettings;->setAllowFileAccess(Z)V
    invoke-virtual {v1, v3}, Landroid/webkit/WebSettings;->setAllowContentAccess(Z)V
    invoke-virtual {v1, v3}, Landroid/webkit/WebSettings;->setSupportZoom(Z)V

    # The page's requests and its service worker's, both answered from the assets.
    new-instance v1, Lcom/vornstudio/runner/PageAssets;
    invoke-virtual {p0}, Lcom/vornstudio/runner/WebGameActivity;->getAssets()Landroid/content/res/AssetManager;
    move-result-object v2
    invoke-direct {v1, v2}, Lcom/vornstudio/runner/PageAssets;-><init>(Landroid/content/res/AssetManager;)V
    new-instance v2, Lcom/vornstudio/runner/PageAssetClient;
    invoke-direct {v2, v1}, Lcom/vornstudio/runner/PageAssetClient;-><init>(Lcom/vornstudio/runner/PageAssets;)V
    invoke-virtual {v0, v2}, Landroid/webkit/WebView;->setWebViewClient(Landroid/webkit/WebViewClient;)V
    invoke-static {}, Landroid/webkit/ServiceWorkerController;->getInstance()Landroid/webkit/ServiceWorkerController;
    move-result-object v2
    new-instance v3, Lcom/vornstudio/runner/PageWorkerClient;
    invoke-direct {v3, v1}, Lcom/vornstudio/runner/PageWorkerClient;-><init>(Lcom/vornstudio/runner/PageAssets;)V
    invoke-virtual {v2, v3}, Landroid/webkit/ServiceWorkerController;->setServiceWorkerClient(Landroid/webkit/ServiceWorkerClient;)V

    # window.VornAndroid: the phone's vibrator.
    const-string v1, "vibrator"
    invoke-virtual {p0, v1}, Lcom/vornstudio/runner/WebGameActivity;->getSystemService(Ljava/lang/String;)Ljava/lang/Object;
    move-result-object v1
    check-cast v1, Landroid/os/Vibrator;
    new-instance v2, Lcom/vornstudio/runner/VibratorInterface;
    invoke-direct {v2, v1}, Lcom/vornstudio/runner/VibratorInterface;-><init>(Landroid/os/Vibrator;)V
    const-string v1, "VornAndroid"
    invoke-virtual {v0, v2, v1}, Landroid/webkit/WebView;->addJavascriptInterface(Ljava/lang/Object;Ljava/lang/String;)V

    invoke-virtual {p0, v0}, Lcom/vornstudio/runner/WebGameActivity;->setContentView(Landroid/view/View;)V
    invoke-direct {p0}, Lcom/vornstudio/runner/WebGameActivity;->hideSystemBars()V

    sget-object v1, Lcom/vornstudio/runner/PageAssets;->START_PAGE:Ljava/lang/String;
    invoke-virtual {v0, v1}, Landroid/webkit/WebView;->loadUrl(Ljava/lang/String;)V
    return-void
.end method

.method private hideSystemBars()V
    .registers 3
    invoke-virtual {p0}, Lcom/vornstudio/runner/WebGameActivity;->getWindow()Landroid/view/Window;
    move-result-object v0
    invoke-virtual {v0}, Landroid/view/Window;->getDecorView()Landroid/view/View;
    move-result-object v0
    # Immersive sticky, no status or navigation bar and the layout under them until a swipe from
    # the edge: LAYOUT_STABLE | LAYOUT_HIDE_NAVIGATION | LAYOUT_FULLSCREEN | HIDE_NAVIGATION
    # | FULLSCREEN | IMMERSIVE_STICKY.
    const/16 v1, 0x1706
    invoke-virtual {v0, v1}, Landroid/view/View;->setSystemUiVisibility(I)V
    return-void
.end method

# To the background: the page pauses the game (the pause panel up, the sound off), then the
# WebView stops its animation frames.
.method protected onPause()V
    .registers 4
    invoke-super {p0}, Landroid/app/Activity;->onPause()V
    iget-object v0, p0, Lcom/vornstudio/runner/WebGameActivity;->page:Landroid/webkit/WebView;
    if-eqz v0, :done
    const-string v1, "(function(){var p=window.VornPage;if(p&&typeof p.pause===\'function\')p.pause();})()"
    const/4 v2, 0x0
    invoke-virtual {v0, v1, v2}, Landroid/webkit/WebView;->evaluateJavascript(Ljava/lang/String;Landroid/webkit/ValueCallback;)V
    invoke-virtual {v0}, Landroid/webkit/WebView;->onPause()V
    :done
    return-void
.end method

# Back in front: the WebView runs again; the game stays on its pause panel until Resume.
.method protected onResume()V
    .registers 2
    invoke-super {p0}, Landroid/app/Activity;->onResume()V
    iget-object v0, p0, Lcom/vornstudio/runner/WebGameActivity;->page:Landroid/webkit/WebView;
    if-eqz v0, :done
    invoke-virtual {v0}, Landroid/webkit/WebView;->onResume()V
    :done
    invoke-direct {p0}, Lcom/vornstudio/runner/WebGameActivity;->hideSystemBars()V
    return-void
.end method

# The bars come back after a swipe from the edge or a dialog; they go again with the focus.
.method public onWindowFocusChanged(Z)V
    .registers 2
    invoke-super {p0, p1}, Landroid/app/Activity;->onWindowFocusChanged(Z)V
    if-eqz p1, :done
    invoke-direct {p0}, Lcom/vornstudio/runner/WebGameActivity;->hideSystemBars()V
    :done
    return-void
.end method

# The back key presses the game's "Cancel" button; BackKeyResult closes the app when the page
# had nothing to go back to.
.method public onBackPressed()V
    .registers 4
    iget-object v0, p0, Lcom/vornstudio/runner/WebGameActivity;->page:Landroid/webkit/WebView;
    if-nez v0, :ask_page
    invoke-virtual {p0}, Lcom/vornstudio/runner/WebGameActivity;->finish()V
    return-void
    :ask_page
    # true when the page handled the key, false when there is nothing to go back to (or no page).
    const-string v1, "(function(){var p=window.VornPage;return !!(p&&typeof p.back===\'function\'&&p.back()!==false);})()"
    new-instance v2, Lcom/vornstudio/runner/BackKeyResult;
    invoke-direct {v2, p0}, Lcom/vornstudio/runner/BackKeyResult;-><init>(Landroid/app/Activity;)V
    invoke-virtual {v0, v1, v2}, Landroid/webkit/WebView;->evaluateJavascript(Ljava/lang/String;Landroid/webkit/ValueCallback;)V
    return-void
.end method

.method protected onDestroy()V
    .registers 3
    iget-object v0, p0, Lcom/vornstudio/runner/WebGameActivity;->page:Landroid/webkit/WebView;
    if-eqz v0, :done
    const/4 v1, 0x0
    iput-object v1, p0, Lcom/vornstudio/runner/WebGameActivity;->page:Landroid/webkit/WebView;
    invoke-virtual {v0}, Landroid/webkit/WebView;->destroy()V
    :done
    invoke-super {p0}, Landroid/app/Activity;->onDestroy()V
    return-void
.end method
