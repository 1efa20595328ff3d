// node --test web/tests: the trace comparison itself, so a browser test that passes means the
// traces agree (each case is a fault the comparison must catch, or an allowance it must keep).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { compareTraces } from './trace_compare.mjs';

const base = [
  { frame: 3, t: 0.03, event: 'level_built', level: 1, id: '1' },
  { frame: 85, t: 0.85, event: 'stroke', points: 10, hinges: 2, length: 5.162 },
  { frame: 270, t: 2.7, event: 'ball_in_box', box: 'attack', count: 1 },
  { frame: 284, t: 2.84, event: 'ball_in_box', box: 'speed', count: 1 },
  { frame: 286, t: 2.86, event: 'ball_in_box', box: 'attack', count: 2 },
  { frame: 1954, t: 19.54, event: 'fight_start', level: 1, player_hp: 1000.0 },
  { frame: 2809, t: 28.09, event: 'window', name: 'EndCom', state: 'shown' },
  { frame: 2900, t: 29.0, event: 'reward', kind: 'plain' },
];
const edit = (f) => f(structuredClone(base));

test('agreeing traces, and what the comparison allows', () => {
  const cases = [
    ['identical', base, { swaps: 0, maxAbs: 0 }],
    ['a number off in its last digits', edit((t) => ((t[1].length = 5.1625), t)), { differing: 1 }],
    ['two boxes swap their arrivals', edit((t) => ([t[2], t[3]] = [t[3], t[2]], t)), { swaps: 2 }],
    ['anything after the victory window', edit((t) => t.slice(0, 7)), { events: 7 }],
    ['a ball lands in the other box',
      edit((t) => ((t[3].box = 'attack'), (t[3].count = 2), (t[4].count = 3), t)),
      { movedBalls: 1 }],
  ];
  for (const [what, page, expect] of cases) {
    const r = compareTraces(base, page);
    assert.equal(r.error, undefined, `${what}: ${r.error}`);
    for (const [k, v] of Object.entries(expect)) assert.equal(r[k], v, `${what}: ${k}`);
  }
});

test('disagreeing traces are caught', () => {
  const cases = [
    ['an event missing', edit((t) => (t.splice(1, 1), t))],
    ['a string changed', edit((t) => ((t[0].id = '2'), t))],
    ['a whole number changed', edit((t) => ((t[1].hinges = 1), t))],
    ['a field missing', edit((t) => (delete t[5].player_hp, t))],
    ['one box counting out of order', edit((t) => ([t[2], t[4]] = [t[4], t[2]], t))],
    ['a ball arriving after the fight starts', edit((t) => (t.splice(5, 0, ...t.splice(4, 1)), t))],
    ['no victory window', edit((t) => t.slice(0, 6))],
    ['more than one ball in ten in the other box',
      edit((t) => ([2, 3, 4].forEach((i, n) => ((t[i].box = 'speed'), (t[i].count = n + 1))), t))],
    ['a ball missing', edit((t) => (t.splice(4, 1), t))],
  ];
  for (const [what, page] of cases)
    assert.ok(compareTraces(base, page).error, `${what} was not caught`);
});
