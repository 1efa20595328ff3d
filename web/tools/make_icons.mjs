// node web/tools/make_icons.mjs SITE_DIR
// The app icons (192 and 512 px PNG): a sword across a dark tile, drawn here so no picture is
// kept in the repository.
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';
import { join } from 'node:path';

const CRC = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (buf) => {
  let c = 0xffffffff;
  for (const b of buf) c = CRC[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, data) => {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'ascii');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
};

// Distance from p to the segment a-b, all in units of the icon's side.
const segDist = (px, py, ax, ay, bx, by) => {
  const dx = bx - ax, dy = by - ay;
  const len2 = dx * dx + dy * dy;
  const t = len2 > 0 ? Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / len2)) : 0;
  return Math.hypot(px - ax - t * dx, py - ay - t * dy);
};
const shapes = [
  // [from, to, half width, colour], drawn in order
  [[0.3, 0.7], [0.8, 0.2], 0.045, [222, 230, 240]],  // blade
  [[0.22, 0.62], [0.38, 0.78], 0.03, [244, 197, 66]],  // guard
  [[0.3, 0.7], [0.18, 0.82], 0.03, [150, 90, 40]],  // grip
  [[0.16, 0.84], [0.16, 0.84], 0.045, [244, 197, 66]],  // pommel
];

function icon(size) {
  const raw = Buffer.alloc(size * (size * 3 + 1));
  for (let y = 0; y < size; y++) {
    raw[y * (size * 3 + 1)] = 0;
    for (let x = 0; x < size; x++) {
      const u = (x + 0.5) / size, v = (y + 0.5) / size;
      let c = [27, 33, 51];
      for (const [a, b, w, col] of shapes) {
        // one pixel of soft edge
        const d = segDist(u, v, a[0], a[1], b[0], b[1]) - w;
        const k = Math.max(0, Math.min(1, 0.5 - d * size));
        c = c.map((ch, i) => ch + (col[i] - ch) * k);
      }
      const o = y * (size * 3 + 1) + 1 + x * 3;
      raw[o] = c[0];
      raw[o + 1] = c[1];
      raw[o + 2] = c[2];
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8;  // bit depth
  ihdr[9] = 2;  // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr), chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0)),
  ]);
}

const site = process.argv[2];
if (!site) {
  console.error('usage: make_icons.mjs SITE_DIR');
  process.exit(2);
}
for (const size of [192, 512]) writeFileSync(join(site, `icon-${size}.png`), icon(size));
