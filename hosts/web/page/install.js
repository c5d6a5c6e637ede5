// Installable and offline: the manifest makes the page an app, the service
// worker keeps the page's files after the first visit, and a new version of
// them replaces the old on the next load (sw.js carries the version). Both
// come once the first picture is shown, so that neither they nor what they
// bring (the app's icon, every file the worker keeps) delay that picture.
export function registerServiceWorker() {
    const first = 'zephyrquill-first-picture';
    function register() {
        const manifest = document.createElement('link');
        manifest.rel = 'manifest';
        manifest.href = 'manifest.webmanifest';
        document.head.appendChild(manifest);
        if (!('serviceWorker' in navigator) || !window.isSecureContext) {
            return;
        }
        navigator.serviceWorker.register('sw.js').catch((error) => {
            console.warn('Zephyrquill works without going offline: ' + error);
        });
    }
    if (performance.getEntriesByName(first).length > 0) {
        register();
        return;
    }
    new PerformanceObserver((list, observer) => {
        if (list.getEntriesByName(first).length > 0) {
            observer.disconnect();
            register();
        }
    }).observe({type: 'mark'});
}
