// The page's service worker: it keeps this build's files in a cache of its own version, so the
// game starts without a network after the first visit. A new build brings a new version of this
// file; the browser installs it beside the old one, it takes over once its files are all
// cached, and the old version's cache is deleted. (The build writes the version in.)
const VERSION = '@VORN_VERSION@';
const CACHE = 'vorn-runner-' + VERSION;
const FILES = ['./', 'index.html', 'index.js', 'index.wasm', 'index.data', 'later.data', 'manifest.webmanifest',
  'icons/icon-192.png', 'icons/icon-512.png'];

self.addEventListener('install', (event) => {
  // Every file anew from the network (not from the HTTP cache), or the install fails as a whole.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('vorn-runner-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The build's own files from the cache (the page with any query string is the page), the rest
// from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope).pathname;
  const page = url.pathname === scope || url.pathname === scope + 'index.html';
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(page ? 'index.html' : request, { ignoreSearch: page }).then((hit) => hit || fetch(request))));
});
