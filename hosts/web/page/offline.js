// What the page says of a part of itself it could not load when it was
// needed (the large pictures' workers, the deep mode and its engine):
// offline, that the part was never kept (the service worker keeps every
// part on the first visit online, after the first picture), else that it
// could not be loaded, and why. At once, never a wait: a file that is not
// there fails as soon as it is asked for.
export function notLoaded(what, why) {
    if (navigator.onLine === false) {
        return what + ' is not available offline yet (the page keeps it once it has been '
            + 'open online)';
    }
    return what + ' could not be loaded' + (why ? ': ' + why : '');
}

// A part's own message that it could not be loaded ("The deep engine could
// not be loaded: why"), in the page's words: offline, not available yet.
export function inPageWords(message) {
    const parts = /^(.*?) could not be loaded: ([^]*)$/.exec(message);
    return parts ? notLoaded(parts[1], parts[2]) : message;
}

// The page's status line says it for a part (from), until that part works
// again (unsay).
export function say(from, text) {
    const status = document.getElementById('status');
    status.textContent = text;
    status.className = 'error';
    status.dataset.from = from;
}

export function unsay(from) {
    const status = document.getElementById('status');
    if (status.dataset.from === from) {
        status.textContent = '';
        status.className = '';
        delete status.dataset.from;
    }
}
