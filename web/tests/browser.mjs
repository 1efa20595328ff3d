// Debian's chromium, headless, driven by playwright-core; one served copy of the built page.
import { chromium } from 'playwright-core';
import { mkdtempSync, rmSync, accessSync, constants } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, delimiter } from 'node:path';
import { serve } from '../serve.mjs';

// The browser on PATH, or LINESWORD_CHROMIUM.
export function findChromium() {
  if (process.env.LINESWORD_CHROMIUM) return process.env.LINESWORD_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (scripts/web installs it; or set LINESWORD_CHROMIUM)');
}

// This machine's network is closed: nothing in the browser may try to reach out.
const ARGS = [
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--autoplay-policy=no-user-gesture-required',
];

export async function startSite(siteDir) {
  const server = await serve(siteDir, { port: 0 });
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// A persistent profile in a fresh folder, so a reload keeps IndexedDB and the worker's cache.
export async function launch({ width = 540, height = 960, scale = 1, touch = false } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'linesword-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args: ARGS,
    viewport: { width, height },
    deviceScaleFactor: scale,
    hasTouch: touch,
    isMobile: false,
  });
  const page = context.pages()[0] || (await context.newPage());
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('pageerror: ' + (e.stack || e.message)));
  return {
    context, page, log,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Waits until fn(state) is true on the page's lsState, or fails naming what it waited for.
export async function waitState(page, what, fn, timeoutMs = 60000) {
  const t0 = Date.now();
  for (;;) {
    const st = await page.evaluate(() => window.lsState || null);
    if (st && st.error) throw new Error(`page error while waiting for ${what}: ${st.error}`);
    if (st && fn(st)) return st;
    if (Date.now() - t0 > timeoutMs) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}
