// Installs Flankfall's service worker (sw.js) once the page has loaded, so the game's own download comes
// first, and tells the worker which same-origin files this page fetched before the worker controlled it:
// on the very first visit those loads went straight to the network, and the worker stores them too (the
// Japanese font's data among them when the game asked for it), so the next start works offline.
'use strict';

(() => {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;

  function loadedFiles() {
    const here = location.origin;
    const urls = new Set([location.href.split('#')[0]]);
    for (const entry of performance.getEntriesByType('resource')) {
      try {
        const url = new URL(entry.name);
        if (url.origin === here) urls.add(url.href);
      } catch {
        // a resource name that is not a URL is nothing to store
      }
    }
    return [...urls];
  }

  async function register() {
    try {
      await navigator.serviceWorker.register('sw.js', {scope: './'});
      const ready = await navigator.serviceWorker.ready;
      if (ready.active) ready.active.postMessage({type: 'flankfall-loaded', urls: loadedFiles()});
    } catch (error) {
      // the game plays on without it; only the offline start is lost
      console.warn('Flankfall: no offline copy:', error && error.message ? error.message : error);
    }
  }

  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, {once: true});
})();
