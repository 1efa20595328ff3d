// node web/tests/run.mjs SITE_DIR NATIVE_TRACE OUT_DIR
// The page in headless Chromium: level 1 by the bot against the desktop trace of the same seed,
// a real touch stroke, progress across a reload, an offline start, two screen sizes. Prints one
// line per test and exits 1 when any fails. Screenshots and the page trace go to OUT_DIR.
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launch, startSite, waitState } from './browser.mjs';
import { compareTraces } from './trace_compare.mjs';
import { readStore } from './store.mjs';

const [site, nativeTracePath, outDir] = process.argv.slice(2);
if (!site || !nativeTracePath || !outDir) {
  console.error('usage: run.mjs SITE_DIR NATIVE_TRACE OUT_DIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const { server, url } = await startSite(site);
const results = [];
const figures = {};

// LINESWORD_WEB_TESTS=regex runs only the tests whose names match.
const only = process.env.LINESWORD_WEB_TESTS ? new RegExp(process.env.LINESWORD_WEB_TESTS) : null;
async function test(name, fn) {
  if (only && !only.test(name)) return;
  const t0 = Date.now();
  try {
    await fn();
    results.push(true);
    console.log(`web test ${name}: ok (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push(false);
    console.log(`web test ${name}: FAILED: ${e.message}`);
  }
}
const events = (lines) => lines.map((l) => JSON.parse(l));
const homeShown = (st) =>
  st.trace.some((l) => l.includes('"event":"window","name":"GameCom","state":"shown"'));

// Level 1 by the bot; the page trace beside the desktop's, event for event.
await test('autoplay level 1 to victory, trace as on the desktop', async () => {
  const b = await launch();
  try {
    const t0 = Date.now();
    await b.page.goto(url + '?autoplay=1&seed=1&trace=1');
    await waitState(b.page, 'the home bar', homeShown, 30000);
    figures.homeBarMs = Date.now() - t0;
    const st = await waitState(b.page, 'the victory window',
      (s) => s.trace.some((l) => l.includes('"name":"EndCom","state":"shown"')), 240000);
    writeFileSync(join(outDir, 'page_trace.jsonl'), st.trace.join('\n') + '\n');
    const native = readFileSync(nativeTracePath, 'utf8').trim().split('\n');
    const cmp = compareTraces(events(native), events(st.trace));
    figures.trace = cmp;
    if (cmp.error) throw new Error(cmp.error);
  } finally {
    await b.close();
  }
});

// A real finger: DevTools touch events from anchor to anchor, then the balls must roll.
await test('touch stroke draws a line and the balls roll', async () => {
  const b = await launch({ touch: true });
  try {
    await b.page.goto(url + '?seed=1&trace=1');
    await waitState(b.page, 'the home bar', homeShown, 30000);
    const cdp = await b.context.newCDPSession(b.page);
    const touch = async (type, pts) =>
      cdp.send('Input.dispatchTouchEvent', { type, touchPoints: pts.map(([x, y]) => ({ x, y })) });
    const frames = (n) => b.page.evaluate((k) => new Promise((ok) => {
      const step = () => (k-- <= 0 ? ok() : requestAnimationFrame(step));
      step();
    }), n);
    // Tap to start, at the home bar's start area.
    await touch('touchStart', [[270, 680]]);
    await frames(3);
    await touch('touchEnd', []);
    // The home bar slides away; the layout is ready for the stroke.
    await frames(90);
    // Level 1's two anchors (the red balls) in a 540x960 page, joined by one stroke.
    const from = [56, 338], to = [306, 471];
    await touch('touchStart', [from]);
    for (let i = 1; i <= 24; i++) {
      await frames(1);
      await touch('touchMove', [[from[0] + ((to[0] - from[0]) * i) / 24,
        from[1] + ((to[1] - from[1]) * i) / 24]]);
    }
    await frames(2);
    await touch('touchEnd', []);
    const st = await waitState(b.page, 'a ball in a box',
      (s) => s.trace.some((l) => l.includes('"event":"ball_in_box"')), 120000);
    const stroke = events(st.trace).find((e) => e.event === 'stroke');
    if (!stroke || stroke.hinges < 1) throw new Error('no hinged stroke: ' + JSON.stringify(stroke));
    await b.page.screenshot({ path: join(outDir, 'touch_rolling.png') });
  } finally {
    await b.close();
  }
});

// Progress across a reload and an offline start, in one browser profile.
await test('reload keeps level and money; offline reload still starts', async () => {
  const b = await launch();
  try {
    await b.page.goto(url + '?autoplay=1&seed=1&trace=1');
    await waitState(b.page, 'the victory window',
      (s) => s.trace.some((l) => l.includes('"name":"EndCom","state":"shown"')), 240000);
    // The bot claims the reward; then the next level is built and stored.
    await waitState(b.page, 'level 2 built',
      (s) => s.trace.some((l) => /"event":"level_built","level":2/.test(l)), 60000);
    await waitState(b.page, 'the store written to IndexedDB', (s) => s.stores > 0, 10000);
    const before = await readStore(b.page);
    if (before.Level !== 2) throw new Error('store before reload: ' + JSON.stringify(before));
    await b.page.goto(url + '?trace=1');
    let st = await waitState(b.page, 'the home bar after reload', homeShown, 30000);
    const after = await readStore(b.page);
    for (const k of Object.keys(before))
      if (before[k] !== after[k]) throw new Error(`${k}: ${before[k]} before, ${after[k]} after`);
    const built = events(st.trace).find((e) => e.event === 'level_built');
    if (!built || built.level !== 2) throw new Error('reload built ' + JSON.stringify(built));
    figures.kept = after;
    await b.page.evaluate(() => navigator.serviceWorker.ready);
    await b.context.setOffline(true);
    await b.page.reload();
    st = await waitState(b.page, 'the home bar offline', homeShown, 30000);
    // Still the same progress: two loads in a row must not lose what the first read back.
    const offline = await readStore(b.page);
    for (const k of Object.keys(before))
      if (before[k] !== offline[k]) throw new Error(`offline ${k}: ${before[k]}, then ${offline[k]}`);
    const rebuilt = events(st.trace).find((e) => e.event === 'level_built');
    if (!rebuilt || rebuilt.level !== 2) throw new Error('offline built ' + JSON.stringify(rebuilt));
    await b.page.screenshot({ path: join(outDir, 'offline_home.png') });
  } finally {
    await b.close();
  }
});

// Two phone sizes: the canvas fills the page at its pixel ratio.
for (const [w, h, scale] of [[540, 960, 1], [540, 1170, 1], [360, 780, 3]]) {
  await test(`screen ${w}x${h} at ${scale}x`, async () => {
    const b = await launch({ width: w, height: h, scale });
    try {
      await b.page.goto(url + '?seed=1&trace=1&mute=1');
      await waitState(b.page, 'the home bar', homeShown, 30000);
      const c = await b.page.evaluate(() => {
        const e = document.getElementById('canvas');
        const r = e.getBoundingClientRect();
        return { w: e.width, h: e.height, cw: r.width, ch: r.height, sy: scrollY };
      });
      if (c.cw !== w || c.ch !== h || c.w !== w * scale || c.h !== h * scale || c.sy !== 0)
        throw new Error('canvas ' + JSON.stringify(c));
      await new Promise((r) => setTimeout(r, 1500));  // the opening transition fades out
      await b.page.screenshot({ path: join(outDir, `screen_${w}x${h}@${scale}x.png`) });
    } finally {
      await b.close();
    }
  });
}

// A bad URL option stops the game with a message, as a bad command-line option does.
await test('bad URL options are refused with a message', async () => {
  const b = await launch();
  try {
    for (const q of ['?seed=abc', '?autoplay=1%20--reset-progress', '?mute=yes', '?frames=3']) {
      await b.page.goto(url + q);
      const t0 = Date.now();
      let st;
      while (!(st = await b.page.evaluate(() => window.lsState)).error) {
        if (st.started && st.trace.length) throw new Error(`${q} started the game`);
        if (Date.now() - t0 > 20000) throw new Error(`${q}: no message`);
        await new Promise((r) => setTimeout(r, 100));
      }
    }
  } finally {
    await b.close();
  }
});

server.close();
writeFileSync(join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
const t = figures.trace;
if (t && !t.error)
  console.log(`web: page trace ${t.events} events as on the desktop; numbers differ at most by ` +
    `${t.maxAbs} (${t.differing} fields); other events' frames off by at most ${t.maxFrame}, ` +
    `balls' arrivals by ${t.maxBoxFrame}; ${t.swaps} places where the two boxes' arrivals swap`);
if (figures.homeBarMs !== undefined) console.log(`web: home bar shown ${figures.homeBarMs} ms after opening`);
const failed = results.filter((r) => !r).length;
console.log(`web tests: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
