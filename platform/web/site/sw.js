// Flankfall's service worker: keeps a copy of the site so the game starts without a network once it has
// loaded, and an installed home-screen app opens offline.
//
// Every same-origin GET goes to the network first (the browser's HTTP cache still revalidates cheaply),
// and each good answer refreshes the stored copy, so a new build reaches an online player at once; when
// the network fails, or gives no answer within a few seconds while a copy is at hand, the stored copy is
// served. Install stores what the page needs to start; files fetched later (the Japanese font's data,
// loaded only for that language) are stored as they pass, and the page reports what it loaded before this
// worker took it over (see pwa.js). Bump VERSION when the stored set must start afresh.
'use strict';

const VERSION = 1;
const CACHE = `flankfall-v${VERSION}`;
// what index.html needs to show the game; the install fails without these
const CORE = ['./', 'index.html', 'pwa.js', 'manifest.webmanifest', 'flankfall.js', 'flankfall.wasm', 'flankfall.data'];
// stored when the build has them
const EXTRA = [
  'icons/icon-192.png',
  'icons/icon-512.png',
  'icons/icon-maskable-192.png',
  'icons/icon-maskable-512.png',
];
// a slow network loses to the stored copy after this long without response headers
const NETWORK_WAIT_MS = 5000;

// the stored key of a request: a page ignores its query string (the game's switches), files keep theirs
function keyOf(request) {
  const url = new URL(request.url);
  if (request.mode === 'navigate' || url.pathname.endsWith('/') || url.pathname.endsWith('/index.html')) {
    url.search = '';
  }
  url.hash = '';
  return url.href;
}

function storable(response) {
  // a partial answer (a range) or an opaque one is never a file we can serve back whole
  return response && response.ok && response.status === 200 && response.type === 'basic';
}

async function store(cache, url) {
  const response = await fetch(new Request(url, {cache: 'no-cache'}));
  if (!storable(response)) throw new Error(`${url}: ${response.status}`);
  await cache.put(keyOf(new Request(response.url || url)), response);
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      await Promise.all(CORE.map((path) => store(cache, new URL(path, self.registration.scope).href)));
      await Promise.all(
        EXTRA.map((path) => store(cache, new URL(path, self.registration.scope).href).catch(() => undefined)),
      );
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith('flankfall-') && name !== CACHE) await caches.delete(name);
      }
      await self.clients.claim();
    })(),
  );
});

// the page lists the same-origin files it fetched before this worker controlled it
self.addEventListener('message', (event) => {
  const data = event.data;
  if (!data || data.type !== 'flankfall-loaded' || !Array.isArray(data.urls)) return;
  const scope = new URL(self.registration.scope);
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      for (const raw of data.urls.slice(0, 256)) {
        let url;
        try {
          url = new URL(String(raw), scope);
        } catch {
          continue;
        }
        if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) continue;
        const key = keyOf(new Request(url.href));
        if (await cache.match(key)) continue;
        await store(cache, url.href).catch(() => undefined);
      }
    })(),
  );
});

function withTimeout(promise, ms) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('slow network')), ms);
    promise.then(
      (value) => {
        clearTimeout(timer);
        resolve(value);
      },
      (error) => {
        clearTimeout(timer);
        reject(error);
      },
    );
  });
}

// Network first; each good answer refreshes the stored copy (a clone taken before the page reads the body).
function answer(event) {
  const request = event.request;
  const key = keyOf(request);
  const network = fetch(request);
  event.waitUntil(
    network
      .then((response) => {
        if (!storable(response)) return undefined;
        const copy = response.clone();
        return caches.open(CACHE).then((cache) => cache.put(key, copy));
      })
      .catch(() => undefined),
  );
  return (async () => {
    const stored = await caches.match(key, {cacheName: CACHE});
    if (!stored) return network;
    try {
      return await withTimeout(network, NETWORK_WAIT_MS);
    } catch {
      return stored;
    }
  })();
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || request.headers.has('range')) return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(answer(event));
});
