package android.content;

/** Stands in for the platform's Context. */
public class Context {}
