// The page's preference store, read as a player's tool would: the SQLite files copied out of
// the page's file system and opened with the sqlite3 command-line shell.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const DIR = '/data/linesword';

// { key: value } of every int row (the game's progress is ints: Level, Money, Gem, ...).
export async function readStore(page) {
  const files = await page.evaluate((dir) => {
    const out = {};
    for (const name of Module.FS.readdir(dir)) {
      if (!name.startsWith('prefs.sqlite')) continue;
      out[name] = Array.from(Module.FS.readFile(`${dir}/${name}`));
    }
    return out;
  }, DIR);
  if (!files['prefs.sqlite']) throw new Error('no prefs.sqlite in the page');
  const tmp = mkdtempSync(join(tmpdir(), 'linesword-store-'));
  try {
    for (const [name, bytes] of Object.entries(files)) writeFileSync(join(tmp, name), Buffer.from(bytes));
    const out = execFileSync('sqlite3', ['-readonly', join(tmp, 'prefs.sqlite'),
      "SELECT key || '=' || value FROM prefs WHERE kind = 'int' ORDER BY key"], { encoding: 'utf8' });
    const rows = {};
    for (const line of out.trim().split('\n').filter(Boolean)) {
      const [k, v] = line.split('=');
      rows[k] = Number(v);
    }
    return rows;
  } finally {
    rmSync(tmp, { recursive: true, force: true });
  }
}
