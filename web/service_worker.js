/* global BUILD, FILES */
// The site's service worker (sw.js; the build puts BUILD, the build's name,
// and FILES, every file of the site, in front of this). It does two things:
//
// - Cross-origin isolation on any host: every response of the site it
//   serves gets the headers "Cross-Origin-Opener-Policy: same-origin" and
//   "Cross-Origin-Embedder-Policy: require-corp", which the engine's
//   shared-memory command queue needs and which most static hosts cannot
//   send. The page reloads once after its first visit to be served so.
// - Offline use: at install it keeps the whole site in a cache named by the
//   build. Requests go to the network first, so a new build shows at once;
//   the cache answers when the network does not. A new build's worker
//   replaces the old one (and its cache) as soon as it is installed.

const CACHE_PREFIX = 'morvane-site-';
const CACHE = CACHE_PREFIX + BUILD;
const ISOLATION_HEADERS = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
};

self.addEventListener('install', (event) => {
  // Straight from the server, not from the browser's HTTP cache, which may
  // still hold the previous build's files.
  const requests = FILES.map((file) => new Request(file, { cache: 'reload' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  const old = (name) => name.startsWith(CACHE_PREFIX) && name !== CACHE;
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter(old).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(respond(request));
});

async function respond(request) {
  let response;
  try {
    // Revalidated with the server, so that a new build is never hidden by
    // the browser's cache (a navigation cannot be copied with new options:
    // a reload revalidates it anyway).
    response = await fetch(request.mode === 'navigate' ? request : new Request(request, { cache: 'no-cache' }));
  } catch (error) {
    response = await fromCache(request);
    if (!response) throw error;
  }
  return isolated(response);
}

async function fromCache(request) {
  const cache = await caches.open(CACHE);
  const found = await cache.match(request, { ignoreSearch: true });
  if (found || request.mode !== 'navigate') return found;
  return cache.match('./');
}

// The response with the isolation headers; an opaque one (status 0) cannot
// be copied and goes as it is.
function isolated(response) {
  if (response.status === 0) return response;
  const headers = new Headers(response.headers);
  for (const [name, value] of Object.entries(ISOLATION_HEADERS)) headers.set(name, value);
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}
