// Shared by the browser build's tests: where things are, a static server for the page, and
// Debian's chromium through playwright-core.
import { createServer } from 'node:http';
import { gzipSync } from 'node:zlib';
import { readFile, stat } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const buildWeb = process.env.VORN_BUILD_WEB ? path.resolve(process.env.VORN_BUILD_WEB) : path.join(root, 'build-web');
export const pageDir = path.join(buildWeb, 'web');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

/// Serves `dir` on 127.0.0.1 at a free port; resolves to { url, close }. With `gzip`, files go
/// out compressed to a client that takes gzip, as a phone would get them.
export function serve(dir, { gzip = false } = {}) {
  const packed = new Map();
  const server = createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(dir)) { res.writeHead(403).end(); return; }
    try {
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      const headers = { 'content-type': types[path.extname(file)] ?? 'application/octet-stream' };
      let body = await readFile(file);
      if (gzip && /\bgzip\b/.test(req.headers['accept-encoding'] ?? '')) {
        if (!packed.has(file)) packed.set(file, gzipSync(body, { level: 9 }));
        body = packed.get(file);
        headers['content-encoding'] = 'gzip';
      }
      res.writeHead(200, headers);
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      const found = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (found) return found;
    } catch { /* not on PATH */ }
  }
  return '/usr/bin/chromium';
}

/// Debian's chromium, headless, with WebGL2 in software.
export async function launchChromium() {
  const require = createRequire(path.join(root, 'web', 'package.json'));
  const { chromium } = require('playwright-core');
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

/// A phone's screen: 390×844 CSS pixels at 3× density, with touch.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

/// A phone-shaped page with touch.
export async function openPhonePage(browser, url, { context } = {}) {
  const ctx = context ?? await browser.newContext(phone);
  const page = await ctx.newPage();
  const console = [];
  page.on('console', (m) => console.push(m.text()));
  page.on('pageerror', (e) => console.push('pageerror: ' + e.message));
  await page.addInitScript(() => {
    window.vibrations = [];
    Object.defineProperty(navigator, 'vibrate', {
      configurable: true, value: (pattern) => { window.vibrations.push(pattern); return true; },
    });
  });
  await page.goto(url);
  return { page, context: ctx, console };
}

/// Until the page has drawn its first frame and has all its content (the scenes after the title
/// arrive after the first frame; taps wait for them).
export async function firstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => window.vorn && window.vorn.firstFrameMs !== null && window.vorn.dump &&
    window.vorn.contentComplete !== false, null, { timeout });
}

export async function dump(page) {
  return JSON.parse(await page.evaluate(() => window.vorn.dump()));
}

export function playerOf(world) {
  return world.objects.find((o) => o.tag === 'Player' && o.components.some((c) => c.type === 'PlayerController'));
}

/// Touches through the browser's own input (a user gesture, as a finger is), CSS pixels.
export async function fingers(page, context) {
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
  });
  return {
    cdp,
    touch,
    async tap(x, y) {
      await touch('touchStart', x, y);
      await page.waitForTimeout(80);
      await touch('touchEnd');
    },
  };
}

/// The on-screen rectangle of a UI element of a dump, in CSS pixels from the top left:
/// { x, y, width, height }. `screen` is window.vorn.screen(), `insets` the safe area in CSS pixels.
export function cssRect(object, screen, ratio, insets = { left: 0, right: 0, top: 0, bottom: 0 }) {
  const ui = object.components.find((c) => ['UIButton', 'UIRect', 'UIText'].includes(c.type));
  const anchor = ui.fields.anchor, size = ui.fields.size;
  const px = (v) => v * ratio;
  // Sizes and positions are UI pixels of the 540×960 reference screen, scaled to fit the screen.
  const k = Math.min(screen.width / 540, screen.height / 960);
  const safeW = screen.width - px(insets.left) - px(insets.right);
  const safeH = screen.height - px(insets.top) - px(insets.bottom);
  const cx = px(insets.left) + anchor[0] * safeW + object.position[0] * k;
  const cy = px(insets.bottom) + anchor[1] * safeH + object.position[1] * k;
  return { x: (cx - size[0] * k / 2) / ratio, y: (screen.height - cy - size[1] * k / 2) / ratio,
    width: size[0] * k / ratio, height: size[1] * k / ratio };
}

export function built(file) {
  return existsSync(path.join(buildWeb, file));
}
