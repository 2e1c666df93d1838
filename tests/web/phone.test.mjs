// The page as a phone game, in Debian's chromium at 390×844 CSS pixels, 3× density, with touch:
// the drawing buffer within its budget, sound after the first tap, a pause when the page is
// hidden, the pause panel's thumb-sized buttons inside the safe area, the saved game against a
// damaged IndexedDB entry and a second tab, and the page installed and played offline.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  serve, pageDir, launchChromium, openPhonePage, firstFrame, dump, fingers, cssRect, phone,
} from './support.mjs';

let server, browser;
before(async () => {
  server = await serve(pageDir);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const byId = (world, id) => world.objects.find((o) => o.id === id);
const field = (object, type, name) => object.components.find((c) => c.type === type).fields[name];
const noErrors = (console) => assert.ok(!console.some((l) => l.startsWith('pageerror')), console.join('\n'));

// Pretends the page went to the background (another app, the screen off), or came back.
async function setVisibility(page, state) {
  await page.evaluate((state) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => state === 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}

// An entry in the page's IndexedDB file store, as the page's file system keeps them.
async function putEntry(page, key, entry) {
  await page.evaluate(([key, entry]) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction('FILE_DATA', 'readwrite');
      tx.objectStore('FILE_DATA').put({ ...entry, contents: new TextEncoder().encode(entry.contents) }, key);
      tx.oncomplete = () => { open.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), [key, entry]);
}

async function storedText(page, key) {
  return page.evaluate((key) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(key);
      get.onsuccess = () => {
        open.result.close();
        resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
      };
      get.onerror = () => reject(get.error);
    };
  }), key);
}

// Every write-back asked for has ended, and more than `after` of them have run (a write-back
// from before the step being checked does not count).
async function settled(page, after = 0) {
  await page.waitForFunction((after) => window.vorn.syncs > after && window.vorn.pendingSyncs === 0, after, { timeout: 20000 });
}

test('the drawing buffer stays within the pixel budget, and a density of its own overrides it', async () => {
  for (const [query, check] of [
    ['?level=Day%201', (s) => s.bufferWidth * s.bufferHeight <= 1.5e6 && s.density <= 2],
    ['?level=Day%201&density=1', (s) => s.bufferWidth === 390 && s.bufferHeight === 844],
  ]) {
    const { page, context, console } = await openPhonePage(browser, server.url + query);
    try {
      await firstFrame(page);
      await page.waitForTimeout(1500);
      // (Read together: the render scale may change between two frames.)
      const [s, canvas] = await page.evaluate(() => [window.vorn.screen(),
        [document.getElementById('canvas').width, document.getElementById('canvas').height]]);
      assert.deepEqual([s.width, s.height], [1170, 2532]);
      assert.deepEqual(canvas, [s.bufferWidth, s.bufferHeight]);
      assert.ok(check(s), `${query}: ${JSON.stringify(s)}`);
      noErrors(console);
    } finally {
      await context.close();
    }
  }
});

test('sound starts with the first tap, and a pick-up plays its cue', async () => {
  const { page, context, console } = await openPhonePage(browser, server.url + '?bot=1');
  try {
    await firstFrame(page);
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => window.vorn.audio), undefined, 'no sound before a tap');
    // The tap lands on the title, where the autoplayer is about to tap too.
    await (await fingers(page, context)).tap(195, 422);
    await page.waitForFunction(() => window.vorn.audio && window.vorn.audio.state === 'running', null, { timeout: 10000 });
    await page.waitForFunction(() => (window.vorn.cuesPlayed.pickup || 0) > 0, null, { timeout: 60000, polling: 200 });
    noErrors(console);
  } finally {
    await context.close();
  }
});

test('hiding the page pauses the level with its panel up and stops the sound; back resumes', async () => {
  const { page, context, console } = await openPhonePage(browser, server.url + '?level=Day%201');
  try {
    await firstFrame(page);
    await (await fingers(page, context)).tap(195, 700);
    await page.waitForFunction(() => window.vorn.audio && window.vorn.audio.state === 'running', null, { timeout: 10000 });
    await setVisibility(page, 'hidden');
    const paused = await dump(page);
    assert.equal(paused.timeScale, 0);
    assert.equal(byId(paused, 'hud/pausePanel').activeInHierarchy, true, 'the pause panel is up');
    await page.waitForFunction(() => window.vorn.audio.state === 'suspended', null, { timeout: 5000 });
    await page.waitForTimeout(500);
    assert.equal((await dump(page)).time, paused.time, 'the game time stands still');

    // Back in front: still paused, sound ready again; the back key resumes, as Escape does.
    await setVisibility(page, 'visible');
    await page.waitForFunction(() => window.vorn.audio.state === 'running', null, { timeout: 5000 });
    assert.equal(byId(await dump(page), 'hud/pausePanel').activeInHierarchy, true);
    assert.equal(await page.evaluate(() => window.VornPage.back()), true);
    await page.waitForFunction(() => JSON.parse(window.vorn.dump()).timeScale === 1, null, { timeout: 5000 });

    // On the title there is nothing to go back to.
    await page.goto(server.url);
    await firstFrame(page);
    assert.equal(await page.evaluate(() => window.VornPage.back()), false);
    noErrors(console);
  } finally {
    await context.close();
  }
});

test('the pause panel: buttons of at least 44×44 CSS pixels inside the safe area, kept settings', async () => {
  const context = await browser.newContext(phone);
  try {
    const insets = { top: 47, bottom: 34, left: 0, right: 0 };
    const { page, console } = await openPhonePage(browser, 'about:blank', { context });
    const { cdp, tap } = await fingers(page, context);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    await page.goto(server.url + '?level=Day%201');
    await firstFrame(page);
    await page.waitForTimeout(700);  // the page reads the safe area every few frames
    await page.evaluate(() => window.VornPage.pause());
    const world = await dump(page);
    const screen = await page.evaluate(() => window.vorn.screen());
    const rects = {};
    for (const id of ['resume', 'restart', 'home', 'sound', 'vibration']) {
      const r = rects[id] = cssRect(byId(world, `hud/${id}`), screen, 3, insets);
      assert.ok(r.width >= 44 && r.height >= 44, `${id}: ${r.width}×${r.height} CSS px`);
      assert.ok(r.x >= 0 && r.x + r.width <= 390 && r.y >= insets.top && r.y + r.height <= 844 - insets.bottom,
        `${id} inside the safe area: ${JSON.stringify(r)}`);
    }
    assert.equal(field(byId(world, 'hud/sound'), 'UIButton', 'label'), 'Sound: on');

    // A tap on Sound switches it off, in the settings file; the next launch keeps it.
    const centre = (r) => [r.x + r.width / 2, r.y + r.height / 2];
    await tap(...centre(rects.sound));
    await page.waitForFunction(() => JSON.parse(window.vorn.dump()).objects.find((o) => o.id === 'hud/sound')
      .components.find((c) => c.type === 'UIButton').fields.label === 'Sound: off', null, { timeout: 5000 });
    await settled(page);
    assert.equal(JSON.parse(await storedText(page, '/data/settings.json')).sound, false);
    assert.equal(await storedText(page, '/data/manager.vorn'), null, 'the save file is not written');
    await page.reload();
    await firstFrame(page);
    await page.evaluate(() => window.VornPage.pause());
    assert.equal(field(byId(await dump(page), 'hud/sound'), 'UIButton', 'label'), 'Sound: off');

    // Home goes to the title.
    await page.waitForTimeout(700);
    await tap(...centre(rects.home));
    await page.waitForFunction(() => JSON.parse(window.vorn.dump()).scene === 'Start', null, { timeout: 10000 });
    noErrors(console);
  } finally {
    await context.close();
  }
});

test('a stored entry whose timestamp is not a Date does not stop the game saving', async () => {
  const { page, context, console } = await openPhonePage(browser, server.url + '?level=Day%201');
  try {
    await firstFrame(page);
    await putEntry(page, '/data/notes.txt', { timestamp: 'yesterday', mode: 0o100644, contents: 'kept' });
    await page.reload();
    await firstFrame(page);
    await page.evaluate(() => window.VornPage.pause());
    // Switching vibration off writes the settings file, and so writes the folder back.
    const world = await dump(page);
    const r = cssRect(byId(world, 'hud/vibration'), await page.evaluate(() => window.vorn.screen()), 3);
    await settled(page);  // the pause's own write-back
    const syncs = await page.evaluate(() => window.vorn.syncs);
    await (await fingers(page, context)).tap(r.x + r.width / 2, r.y + r.height / 2);
    await settled(page, syncs);
    assert.equal(await page.evaluate(() => window.vorn.syncErrors), undefined);
    assert.equal(JSON.parse(await storedText(page, '/data/settings.json')).vibration, false, 'the settings reached IndexedDB');
    assert.equal(await storedText(page, '/data/notes.txt'), 'kept');
    noErrors(console);
  } finally {
    await context.close();
  }
});

test('a second tab says the game is open elsewhere, and plays once the first has closed', async () => {
  const context = await browser.newContext(phone);
  try {
    const first = await openPhonePage(browser, server.url, { context });
    await firstFrame(first.page);
    const second = await openPhonePage(browser, server.url, { context });
    await second.page.waitForSelector('#message', { state: 'visible', timeout: 30000 });
    assert.match(await second.page.textContent('#message'), /already open in another tab/);
    assert.equal(await second.page.evaluate(() => window.vorn.firstFrameMs), null, 'the second tab does not play');
    await first.page.close();
    await firstFrame(second.page);
    assert.equal(await second.page.isVisible('#message'), false);
  } finally {
    await context.close();
  }
});

// The width and height of a PNG from its header.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString(), 'PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test('the page is installable and, once visited, starts and plays offline', async () => {
  const { page, context, console } = await openPhonePage(browser, server.url);
  try {
    await firstFrame(page);
    const manifestUrl = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
    const response = await page.request.get(manifestUrl);
    assert.match(response.headers()['content-type'], /application\/manifest\+json/);
    const manifest = await response.json();
    assert.equal(manifest.name, 'Vorn Runner');
    assert.ok(manifest.short_name && manifest.short_name.length <= 12);
    assert.equal(manifest.orientation, 'portrait');
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
    for (const size of [192, 512]) {
      const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
      assert.ok(icon, `an icon of ${size} px`);
      const bytes = await (await page.request.get(new URL(icon.src, manifestUrl).href)).body();
      assert.deepEqual(pngSize(bytes), [size, size]);
    }
    assert.ok(await page.evaluate(() => document.querySelector('link[rel=apple-touch-icon]').href));
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The worker takes the page it was installed from (clients.claim).
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 20000 });

    await context.setOffline(true);
    await page.reload();
    await firstFrame(page);
    await (await fingers(page, context)).tap(195, 422);
    await page.waitForFunction(() => JSON.parse(window.vorn.dump()).scene === 'Day 1', null, { timeout: 20000 });
    const t = (await dump(page)).time;
    await page.waitForTimeout(500);
    assert.ok((await dump(page)).time > t, 'the level plays');
    noErrors(console);
  } finally {
    await context.setOffline(false);
    await context.close();
  }
});

test('a new build served replaces the offline copy as a whole', async () => {
  // A copy of the page to change, as the next build would.
  const dir = mkdtempSync(path.join(os.tmpdir(), 'vorn-page-'));
  cpSync(pageDir, dir, { recursive: true });
  const copy = await serve(dir);
  const { page, context, console } = await openPhonePage(browser, copy.url);
  try {
    await firstFrame(page);
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 20000 });
    const caches = () => page.evaluate(() => caches.keys());
    const first = await caches();
    assert.equal(first.length, 1);

    const sw = readFileSync(path.join(dir, 'sw.js'), 'utf8');
    const version = /const VERSION = '([0-9a-f]+)'/.exec(sw)[1];
    writeFileSync(path.join(dir, 'sw.js'), sw.replace(version, 'feedfacefeedface'));
    await page.reload();
    await firstFrame(page);
    let names = [];
    for (let i = 0; i < 120 && !(names.length === 1 && names[0].endsWith('feedfacefeedface')); ++i) {
      await page.waitForTimeout(250);
      names = await caches();
    }
    assert.deepEqual(names, ['vorn-runner-feedfacefeedface'], 'the old version\'s cache is gone');
    await context.setOffline(true);
    await page.reload();
    await firstFrame(page);
    noErrors(console);
  } finally {
    await context.setOffline(false);
    await context.close();
    await copy.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('?fps=1 shows the frame rate, and loading counts the bytes of the module and its data', async () => {
  const { page, context } = await openPhonePage(browser, server.url + '?fps=1');
  try {
    await firstFrame(page);
    assert.equal((await page.evaluate(() => window.vorn.screen())).fpsShown, true);
    const sizes = await page.evaluate(() => vornPageFiles.sizes);
    assert.equal(sizes.wasm, readFileSync(path.join(pageDir, 'index.wasm')).length);
    const loaded = await page.evaluate(() => window.vorn.bytesLoaded);
    assert.ok(loaded >= sizes.wasm, `${loaded} bytes counted`);
  } finally {
    await context.close();
  }
});
