# window.VornAndroid in the page: the phone's vibrator. The page calls vibrate(ms) for each of
# the game's pulses (a few milliseconds) instead of navigator.vibrate. The WebView calls these
# on its own bridge thread; the vibrator service takes calls from any thread.
.class public Lcom/vornstudio/runner/VibratorInterface;
.super Ljava/lang/Object;
.source "VibratorInterface.smali"

.field private final vibrator:Landroid/os/Vibrator;

.method public constructor <init>(Landroid/os/Vibrator;)V
    .registers 2
    invoke-direct {p0}, Ljava/lang/Object;-><init>()V
    iput-object p1, p0, Lcom/vornstudio/runner/VibratorInterface;->vibrator:Landroid/os/Vibrator;
    return-void
.end method

# One pulse of ms milliseconds. The page is outside input: below 1 ms nothing happens, and a
# pulse is at most a second long.
.method public vibrate(J)V
    .registers 7
    .annotation runtime Landroid/webkit/JavascriptInterface;
    .end annotation
    iget-object v0, p0, Lcom/vornstudio/runner/VibratorInterface;->vibrator:Landroid/os/Vibrator;
    if-eqz v0, :done
    const-wide/16 v1, 0x1
    cmp-long v3, p1, v1
    if-ltz v3, :done
    const-wide/16 v1, 0x3e8
    cmp-long v3, p1, v1
    if-lez v3, :in_range
    move-wide p1, v1
    :in_range
    sget v1, Landroid/os/Build$VERSION;->SDK_INT:I
    const/16 v2, 0x1a
    if-lt v1, v2, :before_oreo
    # Android 8+: a one-shot effect at the device's default strength.
    const/4 v1, -0x1
    invoke-static {p1, p2, v1}, Landroid/os/VibrationEffect;->createOneShot(JI)Landroid/os/VibrationEffect;
    move-result-object v1
    invoke-virtual {v0, v1}, Landroid/os/Vibrator;->vibrate(Landroid/os/VibrationEffect;)V
    return-void
    :before_oreo
    invoke-virtual {v0, p1, p2}, Landroid/os/Vibrator;->vibrate(J)V
    :done
    return-void
.end method

# Stops a pulse that is still running.
.method public cancel()V
    .registers 2
    .annotation runtime Landroid/webkit/JavascriptInterface;
    .end annotation
    iget-object v0, p0, Lcom/vornstudio/runner/VibratorInterface;->vibrator:Landroid/os/Vibrator;
    if-eqz v0, :done
    invoke-virtual {v0}, Landroid/os/Vibrator;->cancel()V
    :done
    return-void
.end method
