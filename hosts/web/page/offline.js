// What the page says of a part of itself it could not load when it was
// needed (the large pictures' workers, the deep engine): offline, that the
// part was never kept (the service worker keeps every part on the first
// visit online, after the first picture), else that it could not be loaded.
// At once, never a wait: a file that is not there fails as soon as asked.
export function notLoaded(what) {
    if (navigator.onLine === false) {
        return what + ' is not available offline yet (the page keeps it once it has been '
            + 'open online)';
    }
    return what + ' could not be loaded';
}
