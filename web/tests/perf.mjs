// node web/tests/perf.mjs WEB_BUILD_DIR RESULTS_DIR
// The page's figures beside the native ones, as one table (RESULTS_DIR/perf.md, and printed):
// level 1's ball phase and a fight frame (web/bench/page_bench.cpp in headless Chromium against
// BM_BallPhase/50 and BM_FightFrame from build/test), the transfer size gzipped, and the time
// to the home bar (from run.mjs's figures.json). Figures, not pass/fail: the goals are shown
// beside them, and only a figure that cannot be had fails the run.
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync, existsSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { launch, startSite } from './browser.mjs';

const [webBuild, outDir] = process.argv.slice(2);
if (!webBuild || !outDir) {
  console.error('usage: perf.mjs WEB_BUILD_DIR RESULTS_DIR');
  process.exit(2);
}

function nativeBench(binary, filter) {
  const out = execFileSync(binary, [`--benchmark_filter=${filter}`, '--benchmark_format=json'],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const runs = JSON.parse(out).benchmarks;
  if (!runs.length) throw new Error(`${binary}: no ${filter}`);
  return runs[0];
}

async function pageBench() {
  const { server, url } = await startSite(join(webBuild, 'page-bench'));
  const b = await launch();
  try {
    await b.page.goto(url);
    await b.page.waitForFunction(
      () => window.lsBench.some((r) => r.bench === 'done' || r.bench === 'error'), null,
      { timeout: 600000, polling: 500 });
    const rows = await b.page.evaluate(() => window.lsBench);
    const err = rows.find((r) => r.bench === 'error');
    if (err) throw new Error('page benchmark: ' + err.message);
    return Object.fromEntries(rows.map((r) => [r.bench, r]));
  } finally {
    await b.close();
    server.close();
  }
}

const site = join(webBuild, 'site');
let gz = 0;
const sizes = [];
for (const f of ['linesword.wasm', 'linesword.data', 'linesword.js', 'index.html']) {
  const raw = readFileSync(join(site, f));
  const z = gzipSync(raw, { level: 9 }).length;
  gz += z;
  sizes.push(`${f} ${(raw.length / 1e6).toFixed(2)} MB (${(z / 1e6).toFixed(2)} gzipped)`);
}

const page = await pageBench();
const ball = nativeBench('build/test/bench/level_bench', 'BM_BallPhase/50/');
const fight = nativeBench('build/test/bench/fight_bench', 'BM_FightFrame');
const nativeBallMs = ball.real_time;  // the benchmark's unit is ms
const nativeFightMs = fight.mean_ms;
const figures = existsSync(join(outDir, 'figures.json'))
  ? JSON.parse(readFileSync(join(outDir, 'figures.json'), 'utf8')) : {};

const rows = [
  ['ball phase of level 1 (BM_BallPhase/50)', `${nativeBallMs.toFixed(1)} ms`,
    `${page.ball_phase_50.median_ms.toFixed(1)} ms`,
    `${(page.ball_phase_50.median_ms / nativeBallMs).toFixed(2)}×`, '≤ 2.5×'],
  ['fight frame, mean (BM_FightFrame)', `${nativeFightMs.toFixed(3)} ms`,
    `${page.fight_frame.mean_ms.toFixed(3)} ms`,
    `${(page.fight_frame.mean_ms / nativeFightMs).toFixed(2)}×`, ''],
  ['fight frame, p99', `${fight.p99_ms.toFixed(3)} ms`, `${page.fight_frame.p99_ms.toFixed(3)} ms`,
    `${(page.fight_frame.p99_ms / fight.p99_ms).toFixed(2)}×`, '≤ 2 ms'],
  ['wasm + data + js gzipped', '', `${(gz / 1e6).toFixed(2)} MB`, '', '≤ 15 MB'],
  ['home bar shown after opening the page', '',
    figures.homeBarMs !== undefined ? `${figures.homeBarMs} ms` : '-', '', '≤ 3 s'],
];
const table = ['| figure | native | page | page / native | goal |', '|---|---|---|---|---|',
  ...rows.map((r) => `| ${r.join(' | ')} |`)].join('\n');
const text = `${table}\n\n${sizes.join('; ')}\n`;
writeFileSync(join(outDir, 'perf.md'), text);
writeFileSync(join(outDir, 'perf.json'), JSON.stringify({ page, ball, fight, gz, figures }, null, 2));
console.log(text);
