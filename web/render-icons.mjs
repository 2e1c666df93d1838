// Renders the app's icons (web/icons/icon-192.png and icon-512.png) with the game's own renderer:
// the browser build draws content/scenes/icon.json in headless chromium at each size, one CSS
// pixel to a pixel, and the canvas is saved as it was drawn.
//   node web/render-icons.mjs [build-web]     (after scripts/build-web; then build again)
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { root, serve, launchChromium, firstFrame } from '../tests/web/support.mjs';

const buildWeb = path.resolve(process.argv[2] ?? path.join(root, 'build-web'));
const server = await serve(path.join(buildWeb, 'web'));
const browser = await launchChromium();
try {
  for (const size of [192, 512]) {
    const context = await browser.newContext({ viewport: { width: size, height: size }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(`${server.url}vorn-runner.html?scene=/content/scenes/icon.json&density=1&mute=1`);
    await firstFrame(page);
    await page.waitForTimeout(500);
    const png = await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => {
      resolve(document.getElementById('canvas').toDataURL('image/png'));
    }))));
    const file = path.join(root, 'web', 'icons', `icon-${size}.png`);
    writeFileSync(file, Buffer.from(png.split(',')[1], 'base64'));
    console.log(file);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
