// Figures of the browser build, printed as tables: the size of each file (raw and gzipped), the
// load time to the first frame, and frame times in headless chromium for Day 1 (the autoplayer
// playing) and for a battle of 1,000 clones (500 a side running head-on).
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
  for (const name of readdirSync(pageDir).sort()) {
    const bytes = readFileSync(path.join(pageDir, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    console.log(`| ${name} | ${bytes.length} | ${packed} |`);
    if (name.startsWith('index.')) raw += bytes.length, gz += packed;
  }
  console.log(`| index.* together | ${raw} | ${gz} |\n`);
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
const server = await serve(pageDir);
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

  console.log('\n| scene | frames | game frame, mean ms | game frame, max ms | animation frames/s |\n|---|---:|---:|---:|---:|');
  {
    const { page, context } = await openPhonePage(browser, server.url + '?bot=1');
    await firstFrame(page);
    const s = await frames(page, 5000, 15000);
    console.log(`| Day 1 (autoplayer) | ${s.frames} | ${s.meanMs.toFixed(2)} | ${s.maxMs.toFixed(2)} | ${s.fps.toFixed(1)} |`);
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
    console.log(`| battle, ${clones} clones at the start, ${left} after | ${s.frames} | ${s.meanMs.toFixed(2)} | ${s.maxMs.toFixed(2)} | ${s.fps.toFixed(1)} |`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
