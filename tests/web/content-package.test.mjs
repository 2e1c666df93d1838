// The content as the page gets it (index.data and later.data, web/pack-content.py): the same
// documents as the readable files in content/, in less room, without what the page never reads,
// the title's files first; and a broken content file stops the build with its name.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { gunzipSync } from 'node:zlib';
import os from 'node:os';
import path from 'node:path';
import { root, buildWeb, pageDir } from './support.mjs';

function unpack(buffer) {
  const length = buffer.readUInt32LE(0);
  const index = JSON.parse(buffer.subarray(4, 4 + length).toString('utf8'));
  const files = new Map();
  let at = 4 + length;
  for (const [file, size] of index) {
    files.set(file, buffer.subarray(at, at + size));
    at += size;
  }
  assert.equal(at, buffer.length, 'the archive ends with its last file');
  return files;
}

test('the packaged content reads as the source content, compactly, without the input scripts', () => {
  const first = unpack(readFileSync(path.join(pageDir, 'index.data')));
  const later = unpack(readFileSync(path.join(pageDir, 'later.data')));
  const packed = new Map([...first, ...later]);
  assert.equal(packed.size, first.size + later.size, 'no file in both archives');
  assert.deepEqual(unpack(gunzipSync(readFileSync(path.join(buildWeb, 'content.gz')))), packed,
    'the one-file page embeds the same files');
  // Before the first frame only what the title needs: its scene and its prefabs, not the days.
  for (const file of ['/content/project.json', '/content/scenes/start.json', '/content/prefabs/fortress-look.json',
    '/content/shaders/mesh.vert']) assert.ok(first.has(file), `${file} comes first`);
  for (const file of ['/content/scenes/day1.json', '/content/scenes/day30.json', '/content/prefabs/player-runner.json'])
    assert.ok(later.has(file), `${file} comes later`);
  const content = path.join(root, 'content');
  const sources = readdirSync(content, { recursive: true }).map((f) => f.split(path.sep).join('/'))
    .filter((f) => !f.startsWith('inputs') && statSync(path.join(content, f)).isFile());
  let sourceBytes = 0, packedBytes = 0;
  for (const rel of sources) {
    const bytes = readFileSync(path.join(content, rel));
    const copy = packed.get('/content/' + rel);
    assert.ok(copy, `${rel} is packaged`);
    if (rel.endsWith('.json')) {
      assert.deepEqual(JSON.parse(copy.toString('utf8')), JSON.parse(bytes.toString('utf8')), rel);
      assert.doesNotMatch(copy.toString('utf8'), /^\s|[\n\t]/, `${rel} is compact`);
    } else {
      assert.ok(copy.equals(bytes), `${rel} is copied as it is`);
    }
    sourceBytes += bytes.length, packedBytes += copy.length;
  }
  assert.ok(packedBytes < sourceBytes * 0.9, `${packedBytes} bytes packaged of ${sourceBytes}`);
  assert.ok(![...packed.keys()].some((f) => f.startsWith('/content/inputs/')), 'no input scripts');
  assert.ok(packed.has('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'), 'the font');
});

test('a content file that is not JSON stops the packaging with its name', () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'vorn-pack-'));
  try {
    mkdirSync(path.join(dir, 'content', 'scenes'), { recursive: true });
    writeFileSync(path.join(dir, 'content', 'project.json'), '{"scenes": []}');
    for (const [text, message] of [['{"objects": [1, 2', /day9\.json: not valid JSON/],
      ['{"name": "Day 9\\"}', /day9\.json: not valid JSON/]]) {
      writeFileSync(path.join(dir, 'content', 'scenes', 'day9.json'), text);
      const run = spawnSync('python3', [path.join(root, 'web', 'pack-content.py'), path.join(dir, 'content'),
        path.join(dir, 'index.data')], { encoding: 'utf8' });
      assert.notEqual(run.status, 0, text);
      assert.match(run.stderr, message, text);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
