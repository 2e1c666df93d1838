package android.content.res;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;

/** Stands in for the APK's assets: the files of a folder; each open is recorded. */
public final class AssetManager {
  private final Path root;

  public AssetManager(Path root) { this.root = root; }

  public InputStream open(String name) throws IOException {
    vorntest.Calls.add("assets.open(" + name + ")");
    Path file = root.resolve(name);
    if (!Files.isRegularFile(file)) throw new IOException(name + ": no such asset");
    return Files.newInputStream(file);
  }
}
