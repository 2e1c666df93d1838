// The page in Debian's chromium (headless, WebGL2 through SwiftShader): it draws Day 1, a finger
// drag starts the run, the autoplayer wins Day 1 with vibrations on the way, and a reload opens
// the level that was saved.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { serve, pageDir, launchChromium, openPhonePage, firstFrame, dump, playerOf } from './support.mjs';

let server, browser;
before(async () => {
  server = await serve(pageDir);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// A finger tap in the middle of the screen, as a player opens the level from the title.
async function tapTitle(page, context) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 195, y: 422, id: 1 }] });
  await page.waitForTimeout(100);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The canvas right after a frame was drawn (in a later animation callback of the same frame),
// as distinct colours among a grid of samples.
async function canvasColours(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => {
    const canvas = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = 90; copy.height = 160;
    const g = copy.getContext('2d');
    g.drawImage(canvas, 0, 0, copy.width, copy.height);
    const data = g.getImageData(0, 0, copy.width, copy.height).data;
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4 * 7) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    resolve({ colours: colours.size, width: canvas.width, height: canvas.height, screen: window.vorn.screen() });
  }))));
}

test('the page opens Day 1 on a phone screen and draws it', async () => {
  const { page, context, console } = await openPhonePage(browser, server.url);
  try {
    await firstFrame(page);
    const world = await dump(page);
    // The title opens Day 1 on a tap when nothing is saved.
    await tapTitle(page, context);
    await page.waitForFunction(() => JSON.parse(window.vorn.dump()).scene === 'Day 1', null, { timeout: 20000 });
    assert.ok(world.objects.length > 0);
    const shot = await canvasColours(page);
    const screen = shot.screen;  // read with the canvas, as the render scale may change between frames
    assert.deepEqual([screen.width, screen.height], [1170, 2532], 'the game lays out the screen in device pixels');
    assert.deepEqual([shot.width, shot.height], [screen.bufferWidth, screen.bufferHeight]);
    assert.ok(shot.width * shot.height <= 1.5e6 && screen.density <= 2,
      `the drawing buffer ${shot.width}×${shot.height} (${screen.density} pixels per CSS pixel) is within the budget`);
    assert.ok(shot.colours > 8, `the canvas shows ${shot.colours} colours`);
    // Turning the phone: the screen follows.
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => window.vorn.screen().width === 2532, null, { timeout: 10000 });
    assert.ok(!console.some((l) => l.startsWith('pageerror')), console.join('\n'));
  } finally {
    await context.close();
  }
});

test('a sideways finger drag starts the run', async () => {
  const { page, context } = await openPhonePage(browser, server.url + '?level=Day%201');
  try {
    await firstFrame(page);
    await page.waitForTimeout(500);
    const startZ = playerOf(await dump(page)).position[2];
    await page.waitForTimeout(500);
    assert.equal(playerOf(await dump(page)).position[2], startZ, 'the runner waits for the first drag');
    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
    });
    await touch('touchStart', 130, 650);
    for (let i = 1; i <= 12; ++i) {
      await touch('touchMove', 130 + i * 9, 650);
      await page.waitForTimeout(30);
    }
    await page.waitForTimeout(800);
    const during = playerOf(await dump(page)).position[2];
    await touch('touchEnd');
    assert.ok(during > startZ + 0.1, `the runner moved from z ${startZ} to ${during}`);
  } finally {
    await context.close();
  }
});

test('the autoplayer wins Day 1, vibrating, and a reload opens Day 2 from the saved file', async () => {
  const { page, context, console } = await openPhonePage(browser, server.url + '?bot=1');
  try {
    await firstFrame(page);
    await page.waitForFunction(() => window.vorn.botDone === true, null, { timeout: 240000, polling: 500 });
    const outcome = console.find((l) => l.startsWith('Day 1: '));
    assert.match(outcome ?? console.join('\n'), /^Day 1: won .*saved level: Day 2/);
    assert.ok(console.some((l) => l.startsWith('[Day 1 ')), 'status lines reach the console');
    const vibrations = await page.evaluate(() => window.vibrations);
    assert.ok(vibrations.length > 0, 'navigator.vibrate was called');
    assert.ok(vibrations.every((v) => typeof v === 'number' || Array.isArray(v)));
    await page.waitForFunction(() => window.vorn.syncs > 0 && window.vorn.pendingSyncs === 0, null, { timeout: 20000 });

    await page.goto(server.url);
    await firstFrame(page);
    await tapTitle(page, context);
    await page.waitForFunction(() => JSON.parse(window.vorn.dump()).scene === 'Day 2', null, { timeout: 20000 });
  } finally {
    await context.close();
  }
});

test('taps wait for the scenes that arrive after the first frame', async () => {
  const { page, context } = await openPhonePage(browser, 'about:blank');
  try {
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/later.data', async (route) => { await held; await route.continue(); });
    await page.goto(server.url);
    await page.waitForFunction(() => window.vorn.firstFrameMs !== null && window.vorn.dump, null, { timeout: 60000 });
    assert.equal(await page.evaluate(() => window.vorn.contentComplete), false);
    await tapTitle(page, context);
    await page.waitForTimeout(500);
    assert.equal((await dump(page)).scene, 'Start', 'the title stays while Day 1 is on its way');
    release();
    await page.waitForFunction(() => window.vorn.contentComplete === true, null, { timeout: 20000 });
    await tapTitle(page, context);
    await page.waitForFunction(() => JSON.parse(window.vorn.dump()).scene === 'Day 1', null, { timeout: 20000 });
  } finally {
    await context.close();
  }
});

test('the single-file page plays on its own, from file:// and with no network', async () => {
  const single = path.join(pageDir, 'vorn-runner.html');
  assert.ok(statSync(single).size <= 3 * 1024 * 1024, 'ad networks take one file of a few MB; ours stays within 3 MB');
  const html = readFileSync(single, 'utf8');
  assert.doesNotMatch(html, /<script[^>]+src=/, 'it names no script beside it');
  const { page, context } = await openPhonePage(browser, 'about:blank');
  try {
    await context.setOffline(true);
    const requests = [];
    page.on('request', (r) => requests.push(r.url()));
    await page.goto(pathToFileURL(single).href + '?level=Day%202');
    await firstFrame(page);
    assert.equal((await dump(page)).scene, 'Day 2');
    const elsewhere = requests.filter((url) => !/^(data|blob):/.test(url) && url.split('?')[0] !== pathToFileURL(single).href);
    assert.deepEqual(elsewhere, [], 'it loads nothing beside it');
  } finally {
    await context.close();
  }
});

test('a browser without WebGL2 gets a message, not a blank page', async () => {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
  try {
    const page = await context.newPage();
    await page.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    await page.goto(server.url);
    await page.waitForSelector('#message', { state: 'visible', timeout: 20000 });
    assert.match(await page.textContent('#message'), /needs WebGL 2/);
    assert.equal(await page.isVisible('#loading'), false);
  } finally {
    await context.close();
  }
});

test('options the runner refuses show a message and name the flag in the console', async () => {
  const { page, context, console } = await openPhonePage(browser, server.url + '?seed=many');
  try {
    await page.waitForSelector('#message', { state: 'visible', timeout: 30000 });
    assert.match(await page.textContent('#message'), /options are not understood/);
    assert.ok(console.some((l) => l.includes('--seed')), console.join('\n'));
  } finally {
    await context.close();
  }
});
