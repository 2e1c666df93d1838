package com.vornstudio.runner;

/** The game's activity as the app's smali class declares it: it publishes itself. */
public class GameActivity extends android.app.Activity {
  public static android.app.Activity currentActivity;
}
