// Figures of the browser build in headless chromium (after scripts/web.sh --build and the test
// driver's install, scripts/test_web.sh): the site's sizes raw and compressed, the time from
// the page's start to its first frame on a first and a second visit (the second from the
// service worker's copy), and frames a second and milliseconds drawing a frame of the demo.
//   node bench/web_page.mjs [SECONDS] [WIDTHxHEIGHT]
import fs from 'node:fs';
import path from 'node:path';
import { close, launch, serve } from '../tests/web/browser.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const site = path.join(root, 'build/web/site');
const seconds = Number(process.argv[2] || 10);
const [width, height] = (process.argv[3] || '540x960').split('x').map(Number);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;

let total = { raw: 0, br: 0, gz: 0 };
for (const name of ['restaurant.wasm', 'restaurant.js', 'restaurant.data', 'boot.js', 'index.html']) {
  const size = (suffix) => fs.statSync(path.join(site, name + suffix)).size;
  const [raw, br, gz] = [size(''), size('.br'), size('.gz')];
  total = { raw: total.raw + raw, br: total.br + br, gz: total.gz + gz };
  console.log(`${name.padEnd(16)} ${kb(raw).padStart(8)} raw ${kb(br).padStart(8)} brotli ${kb(gz).padStart(8)} gzip`);
}
console.log(`${'together'.padEnd(16)} ${kb(total.raw).padStart(8)} raw ${kb(total.br).padStart(8)} brotli ${kb(total.gz).padStart(8)} gzip`);

const server = await serve(site);
const browser = await launch();
try {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  const firstFrame = async () => {
    await page.waitForFunction(() => performance.getEntriesByName('restaurant-first-frame').length > 0,
      { timeout: 60000, polling: 20 });
    return page.evaluate(() => performance.getEntriesByName('restaurant-first-frame')[0].startTime);
  };
  await page.goto(server.url + '?scene=restaurant_demo');
  console.log(`first visit: page start to first frame ${(await firstFrame()).toFixed(0)} ms`);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  console.log(`second visit: page start to first frame ${(await firstFrame()).toFixed(0)} ms`);

  await sleep(2000);  // past the start-up's first frames
  const figures = () => page.evaluate(() => JSON.parse(Module.ccall('restaurant_frames', 'string')));
  const before = await figures();
  const start = Date.now();
  await sleep(seconds * 1000);
  const after = await figures();
  const frames = after.frames - before.frames;
  const wall = (Date.now() - start) / 1000;
  console.log(`demo at ${width} x ${height}: ${(frames / wall).toFixed(1)} frames a second, ` +
    `${((after.drawMilliseconds - before.drawMilliseconds) / frames).toFixed(2)} ms drawing a frame (${frames} frames)`);
  await context.close();
} finally {
  await close(browser);
  server.stop();
}
