// The offline copy: every file of this version of the game is kept in a cache of its own, and
// served from there. A new version (this file changes with every build's files) fills a new
// cache when the browser finds it, and takes over at the next start; the old cache is dropped.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'idle-restaurant-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('idle-restaurant-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // The page's own files come from the cache; anything else (an input script) from the network.
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: request.mode === 'navigate' })
      .then((hit) => hit || fetch(request))));
});
