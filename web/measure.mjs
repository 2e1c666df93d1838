// Figures of the browser build, printed as tables: the size of each file (raw and gzipped), the
// load time to the first frame (also over a "4G" link, 9 Mbit/s and 150 ms, with the CPU slowed
// 4×), and frame times in headless chromium on a phone's screen (390×844 at 3×) for Day 1 (the
// autoplayer playing; also with the CPU slowed 4×) and for a battle of 1,000 clones (500 a side
// running head-on).
//   node web/measure.mjs [build-web]
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { root, serve, launchChromium, openPhonePage, firstFrame } from '../tests/web/support.mjs';

const buildWeb = path.resolve(process.argv[2] ?? path.join(root, 'build-web'));
const pageDir = path.join(buildWeb, 'web');

function sizes() {
  console.log('| file | bytes | gzipped |\n|---|---:|---:|');
  let raw = 0, gz = 0;
  for (const name of readdirSync(pageDir, { recursive: true }).sort()) {
    if (!statSync(path.join(pageDir, name)).isFile()) continue;
    const bytes = readFileSync(path.join(pageDir, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    console.log(`| ${name} | ${bytes.length} | ${packed} |`);
    if (name !== 'vorn-runner.html') raw += bytes.length, gz += packed;
  }
  console.log(`| the page's files together (all but vorn-runner.html) | ${raw} | ${gz} |\n`);
}

// 500 clones a side in 25 lanes, 20 rows deep, meeting around z = 30 on the battle demo's field.
function battleScene() {
  const scene = JSON.parse(readFileSync(path.join(root, 'content/scenes/battle-demo.json'), 'utf8'));
  scene.name = 'Battle of 1000';
  for (const side of ['ally', 'enemy']) {
    for (let i = 0; i < 500; ++i) {
      const lane = i % 25, row = Math.floor(i / 25), id = `${side}${i}`;
      const x = (lane - 12) * 0.7, z = side === 'ally' ? 20 - row * 0.7 : 40 + row * 0.7;
      scene.objects.push({
        id, name: `${side} clone ${i}`, layer: side === 'ally' ? 'AllyClone' : 'EnemyClone',
        position: [x, 0, z], rotation: [0, side === 'ally' ? 0 : 180, 0],
        components: [
          { type: 'Clone', enemy: side === 'enemy', character: { ref: id, component: 'SkinnedMeshRenderer' } },
          { type: 'PlayerController', enabled: false },
          { type: 'PlayerAutoMovement', autoMoveSpeed: 4, maxAutoMoveSpeed: 10 },
          { type: 'Animator' },
          { type: 'SkinnedMeshRenderer', enabled: false, figure: 'runner', height: 1.5,
            material: side === 'ally' ? 'ally-clone' : 'enemy-clone' },
          { type: 'SphereCollider', isTrigger: true, center: [0, 0.75, 0], radius: 0.3 },
        ],
      });
    }
  }
  return JSON.stringify(scene);
}

// Puts a file into the page's saved storage (IndexedDB as the page's file system keeps it).
async function storeFile(page, file, text) {
  await page.evaluate(([file, text]) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction('FILE_DATA', 'readwrite');
      tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100644, contents: new TextEncoder().encode(text) }, file);
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
    };
  }), [file, text]);
}

// The CPU slowed `rate` times and, with `network`, a link of that speed, through the DevTools protocol.
async function throttle(page, context, rate, network) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  if (network) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: network.latencyMs,
      downloadThroughput: network.bitsPerSecond / 8, uploadThroughput: network.bitsPerSecond / 8 });
  }
  return cdp;
}

// Opens `url` on a phone's screen with the CPU (and the link) slowed from the start.
async function openThrottled(url, rate, network) {
  const { page, context } = await openPhonePage(browser, 'about:blank');
  await page.route('**/sw.js', (route) => route.abort());  // a cold first visit, no offline copy
  const cdp = await throttle(page, context, rate, network);
  // Bytes by file: the scenes after the title (later.data) are asked for after the first frame.
  const urls = new Map(), bytes = new Map();
  cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  cdp.on('Network.loadingFinished', (e) => {
    const name = (urls.get(e.requestId) ?? '').split('?')[0].split('/').pop();
    bytes.set(name, (bytes.get(name) ?? 0) + e.encodedDataLength);
  });
  await page.goto(url);
  const sum = (keep) => [...bytes].filter(([name]) => keep(name)).reduce((a, [, n]) => a + n, 0);
  return { page, context, bytes: () => ({ first: sum((n) => n !== 'later.data'), later: sum((n) => n === 'later.data') }) };
}

async function frames(page, settleMs, measureMs) {
  await page.waitForTimeout(settleMs);
  await page.evaluate(() => {
    window.vorn.resetFrameStats();
    window.rafCount = 0;
    const tick = () => { window.rafCount++; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  await page.waitForTimeout(measureMs);
  const s = await page.evaluate(() => ({ ...window.vorn.frameStats(), raf: window.rafCount }));
  return { ...s, fps: s.raf / (measureMs / 1000) };
}

sizes();
const server = await serve(pageDir, { gzip: true });  // as a phone gets the files
const browser = await launchChromium();
try {
  console.log('| page | first frame (ms after navigation) |\n|---|---:|');
  for (const file of ['index.html', 'vorn-runner.html']) {
    const runs = [];
    for (let i = 0; i < 3; ++i) {
      const { page, context } = await openPhonePage(browser, server.url + file);
      await firstFrame(page);
      runs.push(await page.evaluate(() => window.vorn.firstFrameMs));
      await context.close();
    }
    console.log(`| ${file} | ${runs.map((r) => r.toFixed(0)).join(', ')} |`);
  }

  {
    const fourG = { bitsPerSecond: 9e6, latencyMs: 150 };
    const runs = [];
    for (let i = 0; i < 3; ++i) {
      const { page, context, bytes } = await openThrottled(server.url, 4, fourG);
      await firstFrame(page, 120000);
      runs.push([await page.evaluate(() => window.vorn.firstFrameMs), bytes()]);
      await context.close();
    }
    console.log(`| index.html over 4G (9 Mbit/s, 150 ms), CPU 4× slower | ${runs.map((r) => r[0].toFixed(0)).join(', ')} ` +
      `(${runs[0][1].first} bytes transferred for the first frame, then ${runs[0][1].later} for the other scenes) |`);
  }

  console.log('\n| scene (390×844 at 3×) | frames | game frame, mean ms | game frame, max ms | animation frames/s | drawing buffer |\n|---|---:|---:|---:|---:|---|');
  const buffer = (page) => page.evaluate(() => {
    const s = window.vorn.screen();
    return `${s.bufferWidth}×${s.bufferHeight} (${s.density.toFixed(2)}×)`;
  });
  for (const rate of [1, 4]) {
    const { page, context } = rate === 1 ? await openPhonePage(browser, server.url + '?bot=1')
      : await openThrottled(server.url + '?bot=1', rate);
    await firstFrame(page, 120000);
    const s = await frames(page, 8000, 15000);
    console.log(`| Day 1 (autoplayer)${rate > 1 ? `, CPU ${rate}× slower` : ''} | ${s.frames} | ${s.meanMs.toFixed(2)} | ` +
      `${s.maxMs.toFixed(2)} | ${s.fps.toFixed(1)} | ${await buffer(page)} |`);
    await context.close();
  }
  {
    const { page, context } = await openPhonePage(browser, server.url);
    await firstFrame(page);
    await storeFile(page, '/data/battle-1000.json', battleScene());
    await page.goto(server.url + '?scene=/data/battle-1000.json');
    await firstFrame(page);
    const clones = await page.evaluate(() => JSON.parse(window.vorn.dump()).objects.filter((o) => /clone \d+$/.test(o.name) && o.activeInHierarchy).length);
    const s = await frames(page, 1000, 12000);
    const left = await page.evaluate(() => JSON.parse(window.vorn.dump()).objects.filter((o) => /clone \d+$/.test(o.name) && o.activeInHierarchy).length);
    console.log(`| battle, ${clones} clones at the start, ${left} after | ${s.frames} | ${s.meanMs.toFixed(2)} | ${s.maxMs.toFixed(2)} | ${s.fps.toFixed(1)} | ${await buffer(page)} |`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
