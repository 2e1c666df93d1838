#!/usr/bin/env python3
"""Makes the one-file page out of the page's own files, for ad networks and file://.

  web/single-page.py PAGE_DIR CONTENT_GZ OUTPUT

PAGE_DIR holds the page as it was linked (index.html, index.js, index.wasm); CONTENT_GZ is the
content archive gzip-compressed (web/pack-content.py). OUTPUT is index.html with the module's
script inline and, before it, the module and the content gzip-compressed in base64 (a third of
their size in text, against a third more of their raw size), which web/content-loader.js
inflates in the browser. The page's own files are not changed.
"""

import base64
import gzip
import sys
from pathlib import Path


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[2].strip())
    page_dir, content_gz, output = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    html = (page_dir / "index.html").read_text(encoding="utf-8")
    script = (page_dir / "index.js").read_text(encoding="utf-8")
    wasm = gzip.compress((page_dir / "index.wasm").read_bytes(), compresslevel=9, mtime=0)
    content = content_gz.read_bytes()

    tag = '<script async type="text/javascript" src="index.js"></script>'
    if html.count(tag) != 1:
        sys.exit(f"single-page: {page_dir / 'index.html'}: expected one {tag}")
    if "</script" in script.lower():
        sys.exit(f"single-page: {page_dir / 'index.js'}: the script holds a closing script tag and cannot go inline")

    def b64(data):
        return base64.b64encode(data).decode("ascii")

    inline = ('<script>window.vornEmbedded = {content: "%s",\nwasm: "%s"};</script>\n<script>%s</script>'
              % (b64(content), b64(wasm), script))
    output.write_text(html.replace(tag, inline), encoding="utf-8")


if __name__ == "__main__":
    main()
