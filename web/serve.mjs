// node web/serve.mjs SITE_DIR [--port N] [--host H]
// A static file server for the built page. Prints "serving http://HOST:PORT/" once listening;
// without --port it takes 8080 or the next free port. Only files inside SITE_DIR are served.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { resolve, join, extname, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.json': 'application/json',
};

export function serve(root, { port = 0, host = '127.0.0.1' } = {}) {
  root = resolve(root);
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = resolve(join(root, path));
    let st;
    if ((file !== root && !file.startsWith(root + sep)) || !(st = statOrNull(file))?.isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    res.writeHead(200, {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Content-Length': st.size,
      'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') res.end();
    else createReadStream(file).pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

function statOrNull(f) {
  try {
    return statSync(f);
  } catch {
    return null;
  }
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const site = args[0];
  const opt = (name, def) => (args.includes(name) ? args[args.indexOf(name) + 1] : def);
  const host = opt('--host', '127.0.0.1');
  const wanted = opt('--port', '');
  if (!site || (wanted && !/^\d{1,5}$/.test(wanted))) {
    console.error('usage: serve.mjs SITE_DIR [--port N] [--host H]');
    process.exit(2);
  }
  let server;
  for (let p = wanted ? Number(wanted) : 8080; !server; p++) {
    try {
      server = await serve(site, { port: p, host });
    } catch (e) {
      if (e.code !== 'EADDRINUSE' || wanted) throw e;
    }
  }
  const { port } = server.address();
  console.log(`serving http://${host}:${port}/`);
  if (host === '0.0.0.0') console.log('on a phone: http://<this machine\'s address>:' + port + '/');
}
