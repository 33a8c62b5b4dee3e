// Starts Debian's chromium headless for the browser tests, and the site's server, on loopback.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// Chromium from the setting, else the first on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'restaurant-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    // WebGL 2 drawn on the processor: the machines that run the tests have no graphics card.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), args, headless: true,
    userDataDir: profile });
  browser.profile = profile;
  return browser;
}

export async function close(browser) {
  await browser.close();
  fs.rmSync(browser.profile, { recursive: true, force: true });
}

// The site's server on a free port; resolves to { url, stop }.
export function serve(site) {
  const server = spawn(process.execPath, [new URL('../../scripts/web/serve.mjs', import.meta.url).pathname, site, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.stdout.once('data', (line) => resolve({ url: String(line).trim(), stop: () => server.kill() }));
  });
}
