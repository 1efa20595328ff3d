// Offline play: every file of the page is cached when the worker installs, and served from
// that cache first. The cache is named for a hash of the files (written in at build time), so
// a new build installs a fresh cache and drops the old one; an unchanged build keeps it.
'use strict';
const CACHE = 'linesword-@SITE_HASH@';
const FILES = [
  './', 'index.html', 'linesword.js', 'linesword.wasm', 'linesword.data',
  'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('linesword-') && k !== CACHE)
        .map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  // The URL options (?seed=...) belong to the one page: look the page itself up without them.
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const hit = await cache.match(req, { ignoreSearch: req.mode === 'navigate' });
    if (hit) return hit;
    const res = await fetch(req);
    if (res.ok && res.type === 'basic') cache.put(req, res.clone());
    return res;
  }));
});
