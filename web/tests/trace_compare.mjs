// The page's trace beside the desktop's, up to the victory window: the same events in the same
// order with the same fields and strings. Numbers may differ (wasm and native floating point
// and libm are not bit-identical); how far is measured, not judged, except for whole numbers. One allowance: balls that
// reach the two boxes out of a rolling pile are a chaotic system, so the last-digit differences
// can swap which box's ball arrives first. Each box's own arrivals (and power steps) must still
// come in the same order, between the same other events; the swaps are counted.
const isVictoryShown = (e) => e.event === 'window' && e.name === 'EndCom' && e.state === 'shown';
const untilVictory = (evs) => {
  const i = evs.findIndex(isVictoryShown);
  return i < 0 ? evs : evs.slice(0, i + 1);
};
// Counts, grades, levels and money are whole numbers: they must be equal, not close.
const EXACT = new Set(['level', 'balls', 'points', 'hinges', 'count', 'steps', 'grade',
  'attack_grade', 'speed_grade', 'hp_grade', 'tile', 'money', 'gems', 'price']);
const isBoxEvent = (e) => e.event === 'ball_in_box' || e.event === 'power_step';

// Splits a trace into the events outside the boxes, in order, and per box the box's events,
// each tagged with how many outside events came before it.
function split(evs) {
  const outside = [];
  const boxes = {};
  for (const e of evs) {
    if (isBoxEvent(e)) (boxes[`${e.event}/${e.box}`] ||= []).push({ e, after: outside.length });
    else outside.push(e);
  }
  return { outside, boxes };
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
  // Places where the two traces name a different event (the box swaps).
  let swaps = 0;
  for (let i = 0; i < a.length; i++)
    if (a[i].event !== b[i].event || a[i].box !== b[i].box) swaps++;
  return { events: a.length, ...st, swaps };
}
