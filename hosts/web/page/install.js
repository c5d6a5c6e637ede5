// Installable and offline: the service worker keeps the page's files after
// the first visit, and a new version of them replaces the old on the next
// load (sw.js carries the version).
export function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) {
        return;
    }
    window.addEventListener('load', () => {
        navigator.serviceWorker.register('sw.js').catch((error) => {
            console.warn('Zephyrquill works without going offline: ' + error);
        });
    });
}
