# The game's activity: the system's NativeActivity, which loads libvorn.so, publishing itself in
# the static field the vibration code reads ("currentActivity").
.class public Lcom/vornstudio/runner/GameActivity;
.super Landroid/app/NativeActivity;
.source "GameActivity.smali"

.field public static currentActivity:Landroid/app/Activity;

.method public constructor <init>()V
    .registers 1
    invoke-direct {p0}, Landroid/app/NativeActivity;-><init>()V
    return-void
.end method

.method protected onCreate(Landroid/os/Bundle;)V
    .registers 2
    sput-object p0, Lcom/vornstudio/runner/GameActivity;->currentActivity:Landroid/app/Activity;
    invoke-super {p0, p1}, Landroid/app/NativeActivity;->onCreate(Landroid/os/Bundle;)V
    return-void
.end method

.method protected onDestroy()V
    .registers 2
    invoke-super {p0}, Landroid/app/NativeActivity;->onDestroy()V
    sget-object v0, Lcom/vornstudio/runner/GameActivity;->currentActivity:Landroid/app/Activity;
    if-ne v0, p0, :done
    const/4 v0, 0x0
    sput-object v0, Lcom/vornstudio/runner/GameActivity;->currentActivity:Landroid/app/Activity;
    :done
    return-void
.end method
