// The page's offline copy: the files of one build, each asked for under
// its content hash, kept in one cache named after the build. After one
// visit the game starts without the network; a new build is a new worker
// (this file changes with every build), which fills its own cache and
// drops the old one. The page and its list of files are asked for fresh
// first, so a new build is seen as soon as the network has it.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'tessaroon-' + BUILD;
const FRESH = ['./', 'index.html', 'files.json', 'manifest.webmanifest', 'icon.svg'];
const HASHED = ['tessaroon.js', 'tessaroon.wasm', 'tessaroon.data.gz', 'unpack.js', 'replays.js'];

self.addEventListener('install', (e) => {
  const urls = FRESH.concat(HASHED.map((name) => `${name}?v=${FILES[name].hash}`));
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(urls)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('tessaroon-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (url.searchParams.has('v')) {
    // A file under its hash never changes: the copy kept is the file.
    e.respondWith(caches.match(e.request).then((hit) => hit || fetch(e.request)));
    return;
  }
  e.respondWith(fetch(e.request).catch(() => caches.match(e.request, {ignoreSearch: true})
    .then((hit) => hit || caches.match('./'))
    .then((hit) => hit || Response.error())));
});
