package android.os;

/** Stands in for the platform's Bundle. */
public class Bundle {}
