// scripts/serve-web, the server behind ./play --web, on 127.0.0.1 over a small folder of its own:
// gzip to browsers that take it, the right MIME types, revalidation, nothing outside the folder.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { gunzipSync } from 'node:zlib';
import { root } from './support.mjs';

const dir = mkdtempSync(path.join(os.tmpdir(), 'vorn-serve-'));
const site = path.join(dir, 'site');
const files = {
  'index.html': '<!doctype html><title>Vorn Runner</title>'.repeat(50),
  'index.js': 'console.log("vorn");\n'.repeat(200),
  'index.wasm': Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), Buffer.alloc(4096, 7)]),
  'index.data': Buffer.alloc(3000, 1),
  'icons/icon-192.png': Buffer.from([0x89, 0x50, 0x4e, 0x47, 1, 2, 3]),
  'manifest.webmanifest': JSON.stringify({ name: 'Vorn Runner', icons: Array(8).fill({ src: 'icons/icon-192.png' }) }),
};
let server;
let base;

before(async () => {
  for (const [name, body] of Object.entries(files)) {
    mkdirSync(path.dirname(path.join(site, name)), { recursive: true });
    writeFileSync(path.join(site, name), body);
  }
  writeFileSync(path.join(dir, 'secret.txt'), 'not for the phone');
  server = spawn('python3', [path.join(root, 'scripts/serve-web'), '--dir', site, '--port', '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  base = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/(http:\/\/[^ ]+\/)/);
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error(`serve-web exited with ${code}: ${out}`)));
  });
});

after(() => {
  server?.kill();
  rmSync(dir, { recursive: true, force: true });
});

// GET (or another method) of a raw path, so that "../" reaches the server as written.
function get(rawPath, headers = {}, method = 'GET') {
  const url = new URL(base);
  return new Promise((resolve, reject) => {
    const req = request({ host: url.hostname, port: url.port, path: rawPath, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('serve-web listens on the loopback address by default', () => {
  assert.match(base, /^http:\/\/127\.0\.0\.1:\d+\/$/);
});

test('each file comes with its MIME type, gzipped when the browser accepts gzip', async () => {
  const cases = [
    ['/', 'index.html', 'text/html; charset=utf-8', true],
    ['/index.js', 'index.js', 'text/javascript; charset=utf-8', true],
    ['/index.wasm', 'index.wasm', 'application/wasm', true],
    ['/index.data', 'index.data', 'application/octet-stream', true],
    ['/manifest.webmanifest', 'manifest.webmanifest', 'application/manifest+json', true],
    ['/icons/icon-192.png', 'icons/icon-192.png', 'image/png', false],
  ];
  for (const [url, name, type, compressible] of cases) {
    const want = Buffer.from(files[name]);
    const zipped = await get(url, { 'accept-encoding': 'gzip, deflate, br' });
    assert.equal(zipped.status, 200, url);
    assert.equal(zipped.headers['content-type'], type, url);
    assert.equal(zipped.headers['content-length'], String(zipped.body.length), url);
    if (compressible) {
      assert.equal(zipped.headers['content-encoding'], 'gzip', url);
      assert.equal(zipped.headers.vary, 'Accept-Encoding', url);
      assert.ok(gunzipSync(zipped.body).equals(want), `${url}: the gzip body is not the file`);
      assert.ok(zipped.body.length < want.length, `${url}: not smaller gzipped`);
    } else {
      assert.equal(zipped.headers['content-encoding'], undefined, url);
      assert.ok(zipped.body.equals(want), url);
    }
    for (const encoding of [undefined, 'identity', 'gzip;q=0']) {
      const plain = await get(url, encoding ? { 'accept-encoding': encoding } : {});
      assert.equal(plain.headers['content-encoding'], undefined, `${url} with ${encoding}`);
      assert.ok(plain.body.equals(want), `${url} with ${encoding}`);
    }
  }
});

test('a reload with the ETag gets 304 without a body; HEAD sends the headers only', async () => {
  const first = await get('/index.wasm', { 'accept-encoding': 'gzip' });
  assert.ok(first.headers.etag);
  assert.equal(first.headers['cache-control'], 'no-cache');
  const again = await get('/index.wasm', { 'accept-encoding': 'gzip', 'if-none-match': first.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  const head = await get('/index.wasm', { 'accept-encoding': 'gzip' }, 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.headers['content-length'], first.headers['content-length']);
  assert.equal(head.body.length, 0);
});

test('nothing outside the folder is served, and missing files are 404', async () => {
  for (const url of ['/../secret.txt', '/%2e%2e/secret.txt', '/icons/..%2f..%2fsecret.txt', '/missing.js',
    '/index.html%00.js', '/icons/']) {
    const res = await get(url);
    assert.equal(res.status, 404, url);
    assert.ok(!res.body.toString().includes('not for the phone'), url);
  }
  const post = await get('/index.html', {}, 'POST');
  assert.equal(post.status, 501);
});
