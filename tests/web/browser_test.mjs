// The browser build in Debian's chromium, headless: the page loads and draws, the tutorial plays
// to its end by real touches, a reload finds the save as it was, a second tab is refused, the
// page works offline from its service worker, and an input script named in the URL plays.
// Needs the site (scripts/web.sh --build); SITE points elsewhere.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { close, launch, serve } from './browser.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const builtSite = process.env.SITE || path.resolve(here, '../../build/web/site');
const KITCHEN = 'Canvas/Kitchen Panel/';
const RESTAURANT = 'Canvas/Restaurant Panel/';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let browser, server, site;

before(async () => {
  assert.ok(fs.existsSync(path.join(builtSite, 'index.html')), `no site in ${builtSite}: run scripts/web.sh --build`);
  // The site with the test's input script beside it, as a player's server would serve one.
  site = fs.mkdtempSync(path.join(os.tmpdir(), 'restaurant-site-'));
  fs.cpSync(builtSite, site, { recursive: true });
  for (const name of ['tutorial.jsonl', 'nothing.jsonl'])
    fs.copyFileSync(path.join(here, 'fixtures', name), path.join(site, name));
  server = await serve(site);
  browser = await launch();
});

after(async () => {
  if (browser) await close(browser);
  if (server) server.stop();
  if (site) fs.rmSync(site, { recursive: true, force: true });
});

// A page of its own storage (a fresh player), with its console's errors kept.
async function openPage(context, query = '') {
  const page = await context.newPage();
  page.errors = [];
  page.lines = [];
  page.on('console', (m) => {
    page.lines.push(m.text());
    if (m.type() === 'error') page.errors.push(m.text());
  });
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.setViewport({ width: 540, height: 960, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  await page.goto(server.url + query);
  return page;
}

async function until(what, check, ms = 30000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

const running = (page) => until('the restaurant to run', () => page.lines.some((l) => l === 'Scene Restaurant runs'));
const summary = async (page) => JSON.parse(await page.evaluate(() => Module.ccall('restaurant_summary', 'string')));

// Where a named element or object is, in the page's CSS pixels; waits for it to be there.
async function place(page, target) {
  return until(`${JSON.stringify(target)} on the screen`, () => page.evaluate((t) => {
    const at = JSON.parse(Module.ccall('restaurant_target', 'string', ['string'], [JSON.stringify(t)]));
    if (!Array.isArray(at)) return null;
    const canvas = document.getElementById('canvas');
    return [at[0] * canvas.clientWidth / canvas.width, at[1] * canvas.clientHeight / canvas.height];
  }, target));
}

async function tap(page, ui) {
  const [x, y] = await place(page, { ui });
  await page.touchscreen.touchStart(x, y);
  await sleep(120);
  await page.touchscreen.touchEnd();
  await sleep(400);
}

// Taps ui until next shows up, as a player taps again when a view is still on its way in.
async function tapFor(page, ui, next) {
  for (let tries = 0; ; ++tries) {
    await tap(page, ui);
    try {
      return await until(`${next} on the screen`, () => page.evaluate((t) =>
        Array.isArray(JSON.parse(Module.ccall('restaurant_target', 'string', ['string'], [JSON.stringify(t)]))),
      { ui: next }), 3000);
    } catch (e) {
      if (tries === 2) throw e;
    }
  }
}

async function drag(page, targets) {
  const points = [];
  for (const t of targets) points.push(await place(page, t));
  await page.touchscreen.touchStart(...points[0]);
  await sleep(120);
  for (const p of points) {
    await page.touchscreen.touchMove(...p);
    await sleep(200);
  }
  await page.touchscreen.touchEnd();
  await sleep(400);
}

async function tutorialStep(page, step) {
  await until(`tutorial step ${step}`, async () => (await summary(page)).tutorial?.step >= step);
}

// How many colours the page's picture holds (one for a blank page).
async function colours(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const pixels = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 97) seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return seen.size;
  }, png);
}

describe('the browser build', () => {
  test('a new player draws the restaurant, plays the tutorial by touch, and a reload finds the save as it was; a second tab is refused', async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context);
    await running(page);
    await sleep(500);
    assert.ok(await colours(page) > 20, 'the page draws a picture');

    await tapFor(page, KITCHEN + 'Fry Slot Unlock', 'Purchase Canvas/Fry Slot Panel/Buy');
    await tap(page, 'Purchase Canvas/Fry Slot Panel/Buy');
    await tutorialStep(page, 3);
    await tap(page, KITCHEN + 'Buy');
    await tutorialStep(page, 5);
    await tap(page, KITCHEN + 'Buy');
    await tutorialStep(page, 6);
    await drag(page, [{ ui: KITCHEN + 'Cell 1' }, { ui: KITCHEN + 'Cell 2' }]);
    await drag(page, [{ ui: KITCHEN + 'Cell 2' }, { ui: KITCHEN + 'Title' }, { object: 'Fry Station/Floor Area' },
      { object: 'Fry Station/Floor Area' }]);
    await tap(page, 'Canvas/Restaurant');
    await tapFor(page, RESTAURANT + 'Table 5 Slot Unlock', 'Purchase Canvas/Table 5 Slot Panel/Buy');
    await tap(page, 'Purchase Canvas/Table 5 Slot Panel/Buy');
    await tap(page, RESTAURANT + 'Buy');
    await drag(page, [{ ui: RESTAURANT + 'Cell 1' }, { ui: RESTAURANT + 'Title' }, { object: 'Waiter Station/Floor Area' },
      { object: 'Waiter Station/Floor Area' }]);
    await until('the end of the tutorial', async () => {
      const s = await summary(page);
      return s.tutorial.step === 12 && !s.tutorial.running;
    });

    // A second tab of the same player is refused while the first one plays.
    const second = await openPage(context);
    await until('the refusal', () => second.evaluate(() => document.getElementById('status').textContent)
      .then((t) => /already running in another tab/.test(t)));
    await sleep(1000);
    assert.ok(!second.lines.includes('Scene Restaurant runs'), 'the second tab runs no game');
    await second.close();

    // What the save holds once its last commit is written through, and what a reload finds.
    const held = JSON.parse(await page.evaluate(async () => {
      const s = Module.ccall('restaurant_hold', 'string');
      await Module.saveWritten();
      return s;
    }));
    assert.equal(held.tutorial.step, 12);
    await page.reload();
    page.lines.length = 0;
    await running(page);
    // The stations bring their staff back a few frames after the start: wait for the rosters.
    const hold = async () => JSON.parse(await page.evaluate(() => Module.ccall('restaurant_hold', 'string')));
    let loaded = await hold();
    try {
      await until('the staff brought back', async () => {
        loaded = await hold();
        return JSON.stringify(loaded.staff) === JSON.stringify(held.staff);
      });
    } catch {
      // the comparison below says what differs
    }
    assert.equal(loaded.moneyEnd, held.moneyEnd, 'money');
    assert.equal(loaded.gemsEnd, held.gemsEnd, 'gems');
    assert.deepEqual(loaded.staff, held.staff, 'boards and rosters');
    assert.deepEqual(loaded.tutorial, held.tutorial, 'the tutorial');
    assert.deepEqual(page.errors, [], 'the console holds no error');
    await context.close();
  });

  test('a hidden page runs no frame, and once shown again it runs the time away and welcomes the player back', async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context);
    await running(page);
    const frames = async () => JSON.parse(await page.evaluate(() => Module.ccall('restaurant_frames', 'string'))).frames;
    const setHidden = (hidden, minutesLater) => page.evaluate((h, m) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      // The wall clock of the player's return.
      const now = Date.now.bind(Date);
      if (m) Date.now = () => now() + m * 60000;
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden, minutesLater);
    await setHidden(true, 0);
    const hiddenAt = await frames();
    await sleep(1000);
    assert.equal(await frames(), hiddenAt, 'no frame runs while the page is hidden');
    await setHidden(false, 10);
    await until('the welcome-back panel', () => page.lines.includes('The welcome-back panel is up'));
    assert.ok(page.lines.some((l) => l.startsWith('Welcome back! While you were away')), page.lines.join('\n'));
    assert.ok(await frames() > hiddenAt, 'frames run again');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('on a dense phone screen the canvas fills it at a pixel ratio of at most two', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 360, height: 740, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(server.url);
    await until('the restaurant to run', () => lines.includes('Scene Restaurant runs'));
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.clientWidth, c.clientHeight, c.width, c.height];
    });
    assert.deepEqual(size, [360, 740, 720, 1480]);
    await context.close();
  });

  test('the page works offline once it has been loaded', async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context);
    await running(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    await page.reload();
    page.lines.length = 0;
    await running(page);
    assert.ok(await colours(page) > 20, 'the page draws offline');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('an input script named in the URL plays the tutorial', async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, '?input=tutorial.jsonl&seed=7');
    await until('the end of the tutorial', async () => {
      if (!page.lines.includes('Scene Restaurant runs')) return false;
      const s = await summary(page);
      return s.tutorial.step === 12 && !s.tutorial.running;
    }, 60000);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('the robot plays in the page through the same input path', async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, '?autoplay&seed=2');
    await until('the robot to unlock the first station', async () => {
      if (!page.lines.includes('Scene Restaurant runs')) return false;
      return (await summary(page)).tutorial.step >= 3;
    }, 60000);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('an input script whose target names nothing stops the game with its file and line', async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, '?input=nothing.jsonl');
    await until('the stop', () => page.evaluate(() => document.getElementById('status').textContent)
      .then((t) => /The game has stopped: .*nothing\.jsonl:1: /.test(t)));
    assert.ok(page.errors.some((e) => /^restaurant: input script .*nothing\.jsonl:1: /.test(e)), page.errors.join('\n'));
    await context.close();
  });

  test('the page refuses an option it does not take', async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, '?save=/etc/passwd');
    await until('the refusal', () => page.evaluate(() => document.getElementById('status').textContent)
      .then((t) => /does not take/.test(t)));
    await context.close();
  });
});
