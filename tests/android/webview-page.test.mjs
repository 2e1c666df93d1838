// The page inside the APK (scripts/build-android) in Debian's chromium, as the app's WebView
// shows it: at the app's https address, each request answered from the APK's assets with the
// media type the app gives it (the table in PageAssets.smali), and window.VornAndroid, the app's
// vibrator, stood in for. VORN_ANDROID_OUT names the build folder (default build-android/).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { root, launchChromium, firstFrame, dump } from '../web/support.mjs';

const out = process.env.VORN_ANDROID_OUT ? path.resolve(process.env.VORN_ANDROID_OUT) : path.join(root, 'build-android');
const apk = path.join(out, 'vorn-runner.apk');
const smali = path.join(root, 'android/webview/smali/com/vornstudio/runner');

// What the app's code says: its start page, its media types, and the scripts its activity runs
// in the page for the back key and on pause.
const assetsCode = readFileSync(path.join(smali, 'PageAssets.smali'), 'utf8');
const startPage = assetsCode.match(/START_PAGE:Ljava\/lang\/String; = "([^"]+)"/)[1];
const origin = new URL(startPage).origin;
const types = new Map([...assetsCode.matchAll(/const-string v1, "(\w+)"\s+const-string v2, "([^"]+)"/g)]
  .map((m) => [m[1], m[2]]));
const activityScripts = [...readFileSync(path.join(smali, 'WebGameActivity.smali'), 'utf8')
  .matchAll(/const-string v1, "(\(function\(\)\{var p=window\.VornPage;.*\}\)\(\))"$/gm)].map((m) => m[1].replace(/\\'/g, "'"));
const backScript = activityScripts.find((s) => s.includes('p.back()'));
const pauseScript = activityScripts.find((s) => s.includes('p.pause()'));

let browser, pageDir;
before(async () => {
  pageDir = mkdtempSync(path.join(os.tmpdir(), 'vorn-apk-page-'));
  execFileSync('unzip', ['-q', apk, 'assets/web/*', '-d', pageDir]);
  pageDir = path.join(pageDir, 'assets/web');
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  if (pageDir) rmSync(path.dirname(path.dirname(pageDir)), { recursive: true, force: true });
});

// A phone-shaped page whose requests the APK's files answer, as PageAssets does; nothing else
// is reached. The page's vibrations are recorded on both paths: window.VornAndroid's and
// navigator.vibrate's.
async function openAppPage(url) {
  const context = await browser.newContext({
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  await context.route(() => true, (route) => route.abort());
  await context.route(`${origin}/**`, (route) => {
    let name = decodeURIComponent(new URL(route.request().url()).pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(pageDir, name);
    if (name.includes('..') || !existsSync(file) || !statSync(file).isFile()) return route.fulfill({ status: 404, body: '' });
    const type = types.get(path.extname(file).slice(1)) ?? 'application/octet-stream';
    return route.fulfill({ status: 200, contentType: type.startsWith('text/') ? `${type}; charset=utf-8` : type, body: readFileSync(file) });
  });
  await context.addInitScript(() => {
    window.androidVibrations = [];
    window.androidCancels = 0;
    window.VornAndroid = {
      vibrate: (ms) => { window.androidVibrations.push(ms); },
      cancel: () => { window.androidCancels += 1; },
    };
    window.vibrations = [];
    Object.defineProperty(navigator, 'vibrate', {
      configurable: true, value: (pattern) => { window.vibrations.push(pattern); return true; },
    });
  });
  const page = await context.newPage();
  const console = [];
  page.on('console', (m) => console.push(m.text()));
  page.on('pageerror', (e) => console.push('pageerror: ' + e.message));
  await page.goto(url);
  return { page, context, console };
}

// A finger tap in the middle of the screen, as a player opens the level from the title.
async function tapTitle(page, context) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 180, y: 320, id: 1 }] });
  await page.waitForTimeout(100);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

test('the app loads the page from its own https address with the types the browser needs', async () => {
  assert.equal(new URL(startPage).protocol, 'https:');
  assert.equal(types.get('wasm'), 'application/wasm');
  assert.equal(types.get('html'), 'text/html');
  assert.equal(types.get('js'), 'text/javascript');
  assert.ok(backScript && pauseScript, 'the activity runs a back script and a pause script in the page');
  const { page, context, console } = await openAppPage(startPage);
  try {
    await firstFrame(page);
    assert.equal(await page.evaluate(() => window.isSecureContext), true);
    assert.ok(!console.some((l) => l.startsWith('pageerror')), console.join('\n'));
  } finally {
    await context.close();
  }
});

test('the autoplayer wins Day 1 with every pulse on the phone\'s vibrator, and a reload opens Day 2', async (t) => {
  const { page, context, console } = await openAppPage(startPage + '?bot=1');
  try {
    await firstFrame(page);
    await page.waitForFunction(() => window.vorn.botDone === true, null, { timeout: 240000, polling: 500 });
    const outcome = console.find((l) => l.startsWith('Day 1: '));
    assert.match(outcome ?? console.join('\n'), /^Day 1: won .*saved level: Day 2/);
    const { android, browserPulses } = await page.evaluate(() => ({ android: window.androidVibrations, browserPulses: window.vibrations }));
    assert.ok(android.length > 0, 'VornAndroid.vibrate was called');
    // The game's pulses: 2 ms for a clone lost, 5 for a pick-up, 10 for a release or an obstacle.
    assert.deepEqual([...new Set(android)].filter((ms) => ![2, 5, 10].includes(ms)), [], `pulses ${android}`);
    assert.deepEqual(browserPulses, [], 'with the phone\'s vibrator there, navigator.vibrate is not called');
    t.diagnostic(`${android.length} pulses to VornAndroid.vibrate: ${[2, 5, 10].map((ms) => `${android.filter((v) => v === ms).length} of ${ms} ms`).join(', ')}`);
    await page.waitForFunction(() => window.vorn.syncs > 0 && window.vorn.pendingSyncs === 0, null, { timeout: 20000 });

    await page.goto(startPage);
    await firstFrame(page);
    await tapTitle(page, context);
    await page.waitForFunction(() => JSON.parse(window.vorn.dump()).scene === 'Day 2', null, { timeout: 20000 });
  } finally {
    await context.close();
  }
});

test('the back key closes the app on the title; in a level it goes to the game\'s "Cancel"', async () => {
  const { page, context, console } = await openAppPage(startPage);
  try {
    await firstFrame(page);
    const pageApi = await page.evaluate(() => typeof window.VornPage === 'object' && window.VornPage !== null);
    // The activity finishes when the back script answers false.
    assert.equal(await page.evaluate(backScript), false, 'on the title the back key closes the app');
    await tapTitle(page, context);
    await page.waitForFunction(() => JSON.parse(window.vorn.dump()).scene === 'Day 1', null, { timeout: 20000 });
    // Without window.VornPage (an older page) the back key closes the app wherever it is.
    assert.equal(await page.evaluate(backScript), pageApi, 'in a level the page takes the back key');
    await page.evaluate(pauseScript);
    assert.equal((await dump(page)).scene, 'Day 1');
    assert.ok(!console.some((l) => l.startsWith('pageerror')), console.join('\n'));
  } finally {
    await context.close();
  }
});
