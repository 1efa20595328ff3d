// The page's trace beside the desktop's, up to the victory window: the same events in the same
// order with the same fields and strings. Numbers may differ (wasm and native floating point
// and libm are not bit-identical); how far is measured, not judged, except for whole numbers.
// One allowance: balls rolling out of a pile are a chaotic system, so last-digit differences
// can swap which box's ball arrives first, and send a ball that brushes the ridge between the
// boxes into the other one. So arrivals are judged together: as many between the same other
// events, each box counting 1, 2, 3... in order, at most one ball in ten in the other box. The
// power steps, and so the grades and the fight, must agree exactly.
const isVictoryShown = (e) => e.event === 'window' && e.name === 'EndCom' && e.state === 'shown';
const untilVictory = (evs) => {
  const i = evs.findIndex(isVictoryShown);
  return i < 0 ? evs : evs.slice(0, i + 1);
};
// Counts, grades, levels and money are whole numbers: they must be equal, not close.
const EXACT = new Set(['level', 'balls', 'points', 'hinges', 'count', 'steps', 'grade',
  'attack_grade', 'speed_grade', 'hp_grade', 'tile', 'money', 'gems', 'price']);
const isBoxEvent = (e) => e.event === 'ball_in_box' || e.event === 'power_step';

// Splits a trace into the events outside the boxes, in order, per box its power steps, and all
// ball arrivals, each tagged with how many outside events came before it.
function split(evs) {
  const outside = [];
  const boxes = {};
  const balls = [];
  for (const e of evs) {
    const at = { e, after: outside.length };
    if (e.event === 'ball_in_box') balls.push(at);
    else if (isBoxEvent(e)) (boxes[`${e.event}/${e.box}`] ||= []).push(at);
    else outside.push(e);
  }
  return { outside, boxes, balls };
}

// The arrivals of one trace: each box counts 1, 2, 3... in order; returns the total per box and
// per number of outside events before, or an error.
function tally(balls, which) {
  const perBox = {};
  const perGap = {};
  for (const { e, after } of balls) {
    const next = (perBox[e.box] || 0) + 1;
    if (e.count !== next)
      return { error: `the ${which}'s ${e.box} box counts ${e.count} where ${next} was next` };
    perBox[e.box] = next;
    perGap[after] = (perGap[after] || 0) + 1;
  }
  return { perBox, perGap };
}

function compareBalls(xs, ys) {
  const a = tally(xs, 'desktop'), b = tally(ys, 'page');
  if (a.error || b.error) return { error: a.error || b.error };
  for (const gap of new Set([...Object.keys(a.perGap), ...Object.keys(b.perGap)]))
    if ((a.perGap[gap] || 0) !== (b.perGap[gap] || 0))
      return { error: `after ${gap} other events ${a.perGap[gap] || 0} balls arrive on the ` +
        `desktop, ${b.perGap[gap] || 0} in the page` };
  let movedBalls = 0;
  for (const box of new Set([...Object.keys(a.perBox), ...Object.keys(b.perBox)]))
    movedBalls = Math.max(movedBalls, Math.abs((a.perBox[box] || 0) - (b.perBox[box] || 0)));
  const limit = Math.max(1, Math.floor(xs.length / 10));
  if (movedBalls > limit)
    return { error: `${movedBalls} balls land in the other box (at most ${limit})` };
  return { movedBalls };
}

export function compareTraces(nativeEvents, pageEvents) {
  const a = untilVictory(nativeEvents), b = untilVictory(pageEvents);
  if (!a.some(isVictoryShown)) return { error: 'the desktop trace has no victory window' };
  if (!b.some(isVictoryShown)) return { error: 'the page trace has no victory window' };
  const st = { maxAbs: 0, maxRel: 0, differing: 0, maxFrame: 0, maxBoxFrame: 0 };
  const same = (x, y, where) => {
    if (!x || !y || x.event !== y.event)
      return `${where}: desktop ${JSON.stringify(x)}, page ${JSON.stringify(y)}`;
    const kx = Object.keys(x).join(','), ky = Object.keys(y).join(',');
    if (kx !== ky) return `${where} (${x.event}): fields ${kx} vs ${ky}`;
    for (const k of Object.keys(x)) {
      if (k === 'frame' || k === 't') continue;
      if (typeof x[k] === 'number' && typeof y[k] === 'number' && !EXACT.has(k)) {
        const d = Math.abs(x[k] - y[k]);
        if (d > 0) {
          st.differing++;
          st.maxRel = Math.max(st.maxRel, d / Math.max(Math.abs(x[k]), 1e-9));
        }
        st.maxAbs = Math.max(st.maxAbs, d);
      } else if (x[k] !== y[k]) {
        return `${where} (${x.event}): ${k} is ${JSON.stringify(x[k])} on the desktop, ` +
          `${JSON.stringify(y[k])} in the page`;
      }
    }
    return '';
  };
  const sa = split(a), sb = split(b);
  for (let i = 0; i < Math.max(sa.outside.length, sb.outside.length); i++) {
    const err = same(sa.outside[i], sb.outside[i], `event ${i + 1} outside the boxes`);
    if (err) return { error: err };
    st.maxFrame = Math.max(st.maxFrame, Math.abs(sa.outside[i].frame - sb.outside[i].frame));
  }
  const keys = new Set([...Object.keys(sa.boxes), ...Object.keys(sb.boxes)]);
  for (const k of keys) {
    const xs = sa.boxes[k] || [], ys = sb.boxes[k] || [];
    for (let i = 0; i < Math.max(xs.length, ys.length); i++) {
      const err = same(xs[i]?.e, ys[i]?.e, `${k} ${i + 1}`);
      if (err) return { error: err };
      if (xs[i].after !== ys[i].after)
        return { error: `${k} ${i + 1} comes after ${xs[i].after} other events on the desktop, ` +
          `after ${ys[i].after} in the page` };
      st.maxBoxFrame = Math.max(st.maxBoxFrame, Math.abs(xs[i].e.frame - ys[i].e.frame));
    }
  }
  const balls = compareBalls(sa.balls, sb.balls);
  if (balls.error) return { error: balls.error };
  for (let i = 0; i < Math.min(sa.balls.length, sb.balls.length); i++)
    st.maxBoxFrame = Math.max(st.maxBoxFrame, Math.abs(sa.balls[i].e.frame - sb.balls[i].e.frame));
  // Places where the two traces name a different event (the box swaps).
  let swaps = 0;
  for (let i = 0; i < a.length; i++)
    if (a[i].event !== b[i].event || a[i].box !== b[i].box) swaps++;
  return { events: a.length, ...st, swaps, movedBalls: balls.movedBalls };
}
