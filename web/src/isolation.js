// Cross-origin isolation, which the engine's shared-memory command queue
// needs, on a host that does not send the headers for it: the site's service
// worker (sw.js) adds them to every response it serves, so a page it
// controls is isolated. The first visit is not controlled yet: once the
// worker is active the page reloads, once. The worker also keeps the site
// for offline use, so it is registered where the server isolates the page
// too.

const SERVICE_WORKER = 'sw.js';
const RELOADED = 'morvane.isolation.reloaded';  // in sessionStorage: the reload was tried
const ACTIVATION_MS = 60000;

// Resolves with { state, reason }: state 'isolated' (the engine can run),
// 'reloading' (the page is about to reload) or 'unavailable', with the
// reason in words.
export async function prepareIsolation() {
  if (globalThis.crossOriginIsolated) {
    forgetReload();
    register().catch(() => {});  // offline use only: the page runs without it
    return { state: 'isolated' };
  }
  if (location.protocol === 'file:') return unavailable('the page was opened from a file, where a service worker cannot run');
  if (!window.isSecureContext) return unavailable('the page is not served over https (nor from localhost)');
  if (!('serviceWorker' in navigator)) return unavailable('this browser has no service worker here');
  try {
    await activated(await register());
  } catch (error) {
    return unavailable(`its service worker could not start (${error.message})`);
  }
  if (reloadTried()) return unavailable('the page is still not isolated after reloading with its service worker');
  rememberReload();
  location.reload();
  return { state: 'reloading' };
}

function register() {
  return navigator.serviceWorker.register(SERVICE_WORKER);
}

// Resolves once the registration has an active worker; fails when the
// worker fails to install, or takes longer than a slow first download of
// the whole site should.
function activated(registration) {
  if (!registration) return Promise.reject(new Error('the browser blocks it'));
  if (registration.active) return Promise.resolve();
  const worker = registration.installing || registration.waiting;
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('it did not install within a minute')), ACTIVATION_MS);
    worker.addEventListener('statechange', () => {
      if (worker.state === 'activated') resolve();
      else if (worker.state === 'redundant') reject(new Error('it failed to install'));
      else return;
      clearTimeout(timer);
    });
  });
}

function unavailable(reason) {
  return { state: 'unavailable', reason };
}

// The reload is tried once per tab, so that a browser that ignores the
// worker's headers does not reload for ever.
function reloadTried() {
  try {
    return sessionStorage.getItem(RELOADED) === '1';
  } catch {
    return true;  // no storage: no way to know, so no reload loop either
  }
}

function rememberReload() {
  try {
    sessionStorage.setItem(RELOADED, '1');
  } catch {
    // reloadTried() says true without storage
  }
}

function forgetReload() {
  try {
    sessionStorage.removeItem(RELOADED);
  } catch {
    // nothing stored then
  }
}
