#!/usr/bin/env python3
"""Packs the game's content for the browser build: the archives the page loads into /content.

  web/pack-content.py CONTENT_DIR ARCHIVE [--add PATH=FILE]... [--later ARCHIVE --first SCENE...]

The content files stay readable in the repository; the page gets them compact:
  - JSON files lose the whitespace between their tokens, nothing else: every string and number
    keeps its exact characters, so the game parses the same values;
  - what the page never reads is left out (the input scripts: the page plays with touches and
    the autoplayer, and has no --input);
  - everything else (the shaders) goes in as it is.
--add puts a file of the host in at a path of the page (the font). With --later, the scenes and
prefabs other than the --first scenes (names from project.json: the title) and the prefabs they
use go into a second archive, which the page loads after its first frame: a first visit
downloads only what the title needs before it shows something.

The archive: a little-endian uint32 with the length of a JSON index, the index
([[path, size], ...], paths absolute in the page's file system), then the files' bytes one after
another in the index's order. The page inflates and unpacks it before the game starts
(web/content-loader.js); with ARCHIVE ending in .gz it is written gzip-compressed (the one-file
page embeds it so).
"""

import argparse
import gzip
import json
import struct
import sys
from pathlib import Path

# Folders of content/ the page never reads.
LEFT_OUT = {"inputs"}


def minify_json(text, where):
    """`text` without whitespace between tokens. Strings are copied character for character."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            if j >= n:
                sys.exit(f"pack-content: {where}: a string that never ends (from offset {i})")
            out.append(text[i:j + 1])
            i = j + 1
        elif c in " \t\r\n":
            i += 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def scene_files(content, names):
    """The files of the scenes called `names` in project.json and of the prefabs they use, on and
    on (any string in them that names a file of the content folder), relative to the folder."""
    project = json.loads((content / "project.json").read_text(encoding="utf-8"))
    files = {s.get("name"): s.get("file") for s in project.get("scenes", []) if isinstance(s, dict)}
    missing = [n for n in names if n not in files]
    if missing:
        sys.exit(f"pack-content: {content / 'project.json'}: no scene called {', '.join(missing)}")
    found, todo = set(), [Path(files[n]) for n in names]
    while todo:
        rel = todo.pop()
        if rel in found:
            continue
        found.add(rel)
        stack = [json.loads((content / rel).read_text(encoding="utf-8"))]
        while stack:
            value = stack.pop()
            if isinstance(value, dict):
                stack.extend(value.values())
            elif isinstance(value, list):
                stack.extend(value)
            elif isinstance(value, str) and value.endswith(".json") and (content / value).is_file():
                todo.append(Path(value))
    return found


def content_files(content):
    for path in sorted(content.rglob("*")):
        rel = path.relative_to(content)
        if path.is_file() and rel.parts[0] not in LEFT_OUT:
            yield rel, path


def packed_bytes(rel, path):
    data = path.read_bytes()
    if path.suffix == ".json":
        try:
            text = data.decode("utf-8")
            source = json.loads(text)
        except (UnicodeDecodeError, json.JSONDecodeError) as e:
            sys.exit(f"pack-content: {path}: not valid JSON: {e}")
        small = minify_json(text, path)
        # The compact copy must read as the same document.
        if json.loads(small) != source:
            sys.exit(f"pack-content: {path}: the compact copy reads differently")
        data = small.encode("utf-8")
    return data


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("content", type=Path)
    parser.add_argument("archive", type=Path)
    parser.add_argument("--add", action="append", default=[], metavar="PATH=FILE")
    parser.add_argument("--later", type=Path, help="the archive of the scenes loaded after the first frame")
    parser.add_argument("--first", action="append", default=[], metavar="SCENE",
                        help="with --later: a scene that stays in the first archive")
    args = parser.parse_args()
    if not (args.content / "project.json").is_file():
        sys.exit(f"pack-content: {args.content}: no project.json")
    if args.first and not args.later:
        parser.error("--first goes with --later")
    first = scene_files(args.content, args.first) if args.later else set()

    entries, later = [], []
    for rel, path in content_files(args.content):
        goes_later = args.later and rel.parts[0] in ("scenes", "prefabs") and rel not in first
        (later if goes_later else entries).append(("/content/" + rel.as_posix(), packed_bytes(rel, path)))
    for extra in args.add:
        at, sep, file = extra.partition("=")
        if not sep or not at.startswith("/"):
            sys.exit(f"pack-content: --add {extra}: expected /PATH=FILE")
        try:
            entries.append((at, Path(file).read_bytes()))
        except OSError as e:
            sys.exit(f"pack-content: --add {extra}: {e.strerror}")

    write_archive(args.archive, entries)
    if args.later:
        write_archive(args.later, later)


def write_archive(archive, entries):
    index = json.dumps([[at, len(data)] for at, data in entries], separators=(",", ":")).encode()
    blob = struct.pack("<I", len(index)) + index + b"".join(data for _, data in entries)
    if archive.suffix == ".gz":
        blob = gzip.compress(blob, compresslevel=9, mtime=0)
    archive.parent.mkdir(parents=True, exist_ok=True)
    tmp = archive.with_name(archive.name + ".tmp")
    tmp.write_bytes(blob)
    tmp.replace(archive)


if __name__ == "__main__":
    main()
