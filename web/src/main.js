// The page's entry: the page comes up at once as a board; the engine starts
// once the page is cross-origin isolated, by the server's headers or by the
// site's service worker (isolation.js). Where neither can isolate it, the
// page says why and stays a board.
import { Page } from './page.js';
import { prepareIsolation } from './isolation.js';
import { startImport } from './import/import_view.js';

const ISOLATION_HEADERS = '"Cross-Origin-Opener-Policy: same-origin" and "Cross-Origin-Embedder-Policy: require-corp"';

async function start() {
  const page = new Page();
  startImport((id) => document.getElementById(id));
  const isolation = await prepareIsolation();
  if (isolation.state === 'isolated') {
    page.startEngine();
  } else if (isolation.state === 'reloading') {
    page.enginePending('Preparing the engine: the page reloads once\u2026');
  } else {
    page.engineUnavailable(`The engine cannot run here: ${isolation.reason}. The board works without it: ` +
      'move for both sides, and load or copy positions and games. For the engine, open the page over https or ' +
      `from localhost, where its service worker makes it isolated, or serve it with the headers ${ISOLATION_HEADERS}.`);
  }
}

window.addEventListener('DOMContentLoaded', () => {
  start().catch((error) => {
    // The page's own fault: show it rather than leave a blank page.
    const box = document.getElementById('engine-problem');
    document.getElementById('engine-problem-text').textContent = `The page could not start: ${error.message}`;
    box.hidden = false;
  });
});
