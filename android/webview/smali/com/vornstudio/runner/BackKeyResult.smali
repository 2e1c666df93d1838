# The page's answer to the back key (WebGameActivity.onBackPressed): "true" when the game took
# it; anything else (false on the title, or a page that could not answer) closes the app.
.class final Lcom/vornstudio/runner/BackKeyResult;
.super Ljava/lang/Object;
.source "BackKeyResult.smali"

# interfaces
.implements Landroid/webkit/ValueCallback;

.field private final activity:Landroid/app/Activity;

.method constructor <init>(Landroid/app/Activity;)V
    .registers 2
    invoke-direct {p0}, Ljava/lang/Object;-><init>()V
    iput-object p1, p0, Lcom/vornstudio/runner/BackKeyResult;->activity:Landroid/app/Activity;
    return-void
.end method

.method public onReceiveValue(Ljava/lang/Object;)V
    .registers 3
    const-string v0, "true"
    invoke-virtual {v0, p1}, Ljava/lang/String;->equals(Ljava/lang/Object;)Z
    move-result v0
    if-nez v0, :done
    iget-object v0, p0, Lcom/vornstudio/runner/BackKeyResult;->activity:Landroid/app/Activity;
    invoke-virtual {v0}, Landroid/app/Activity;->finish()V
    :done
    return-void
.end method
