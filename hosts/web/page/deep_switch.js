// The toolbar's "Deep" switch between the classic window and the deep mode,
// which is part of the address (#deep…): Back and Forward cross between them
// too. The deep mode's code and its engine are loaded when it is first
// used, never with the page. While the deep mode shows, the classic program
// is held and out of sight, at its size (it roams on from where it was when
// it comes back, as after a hidden tab), the toolbar's buttons for it alone
// are gone and the others are the deep mode's.
import {notLoaded} from './offline.js';

export function isDeepAddress(hash) {
    return hash === '#deep' || hash.startsWith('#deep&');
}

// The deep mode's own elements, made when it is first used, and its
// stylesheet, loaded then.
const deepMarkup = '<div id="deep-picture" tabindex="0" role="img" aria-label="The Mandelbrot '
    + 'set, deep zoom"><canvas id="deep-canvas" width="0" height="0"></canvas></div>'
    + '<div id="deep-bar"><p id="deep-status"></p><button id="deep-fewer" type="button">'
    + '[ Fewer iterations</button><button id="deep-more" type="button">More iterations ]'
    + '</button></div>';

function makeElements() {
    const box = document.createElement('div');
    box.id = 'deep';
    box.hidden = true;
    box.innerHTML = deepMarkup;
    document.getElementById('stage').insertBefore(box, document.getElementById('status'));
    // The help's rows for the deep mode, in the keys' table (deep_help.js
    // fills them), and the share dialog's buttons for a place's link.
    const note = document.createElement('p');
    note.id = 'help-deep-note';
    note.hidden = true;
    note.textContent = 'The deep picture takes keys while it has the focus (click it, or Tab '
        + 'to it).';
    const help = document.getElementById('help');
    help.insertBefore(note, help.querySelector('p'));
    const rows = document.createElement('tbody');
    rows.id = 'help-deep-rows';
    rows.hidden = true;
    document.getElementById('help-keys').appendChild(rows);
    const link = document.getElementById('share-link');
    for (const [id, text] of [['share-copy', 'Copy'], ['share-system', 'Share\u2026']]) {
        const button = document.createElement('button');
        button.id = id;
        button.type = 'button';
        button.hidden = true;
        button.textContent = text;
        link.parentElement.append(' ', button);
    }
    const style = document.createElement('link');
    style.rel = 'stylesheet';
    style.href = 'page/deep.css';
    const loaded = new Promise((resolve) => {
        style.onload = resolve;
        style.onerror = resolve;
    });
    document.head.appendChild(style);
    return {box, loaded};
}

// The classic window's buttons the deep mode has no use for.
const classicOnly = ['Stopping rule', 'Markers', 'Julia', 'Coordinates', 'Sharp', 'Pause',
                     'Record video'];

// The help's parts that are the classic window's alone.
function classicHelp() {
    const gestures = document.getElementById('help-gestures');
    return [document.querySelector('#help > p:not(#help-deep-note)'),
            document.querySelector('#help-keys tbody'), gestures.previousElementSibling, gestures];
}

// how: why it is loaded ('fresh': the page opened at a deep address,
// 'history': Back or Forward went to one; else the Deep button).
export function setUpDeepSwitch(parts, how) {
    const {toolbar, calm} = parts;
    const {box: deepBox, loaded} = makeElements();
    let deep = null;
    let active = false;
    // The classic mode's address (a shared session's, say), to go back to.
    let classicAddress = isDeepAddress(location.hash) ? location.pathname + location.search
        : location.href;

    function load() {
        if (!deep) {
            deep = import('./deep_mode.js').then((module) => module.setUpDeepMode(parts))
                .then((mode) => {
                    // For the tests and the benchmark.
                    window.zephyrquill.deep = mode;
                    return mode;
                }, (error) => {
                    // Said in the deep mode's status line; the next switch tries anew.
                    deep = null;
                    const line = document.getElementById('deep-status');
                    line.textContent = notLoaded('The deep mode', error.message) + '.';
                    line.classList.add('error');
                    return {show() {}, hide() {}, failed: true};
                });
        }
        return deep;
    }

    function showMode(on) {
        if (active === on) {
            return;
        }
        active = on;
        // The classic window out of sight, not out of the layout (the
        // program sees no new size), and its own buttons gone.
        if (on) {
            document.documentElement.dataset.mode = 'deep';
        } else {
            delete document.documentElement.dataset.mode;
        }
        deepBox.hidden = !on;
        for (const name of classicOnly) {
            toolbar.button(name).hidden = on;
        }
        calm.setAway(on);
        toolbar.setPageState('deep', on);
        for (const part of classicHelp()) {
            part.hidden = on;
        }
        document.getElementById('help-deep-note').hidden = !on;
        document.getElementById('help-deep-rows').hidden = !on;
        // Until the deep mode takes them (and if its engine cannot load),
        // the buttons do nothing to the classic window, which is away.
        toolbar.setRoute(on ? (button) => !['Deep', 'Help'].includes(button.title) : null,
                         on ? {autopilot: false, fullscreen: false} : null);
        if (!on) {
            parts.program.canvas().focus({preventScroll: true});
        }
    }

    // The deep mode at the address's place (fresh: opened so, not by Back).
    async function toDeep(hash, how) {
        await loaded;
        showMode(true);
        const mode = await load();
        if (active) {
            mode.show(hash, how);
        }
    }

    function toClassic() {
        if (deep) {
            deep.then((mode) => mode.hide());
        }
        showMode(false);
    }

    function toggle() {
        if (active) {
            history.pushState(null, '', classicAddress);
            toClassic();
        } else {
            classicAddress = location.href;
            // The deep mode's place follows once it has one.
            history.pushState(null, '', location.pathname + location.search + '#deep');
            toDeep(null, 'switch');
        }
    }
    window.addEventListener('popstate', () => {
        if (isDeepAddress(location.hash)) {
            toDeep(location.hash, 'history');
        } else if (active) {
            classicAddress = location.href;
            toClassic();
        }
    });
    if (isDeepAddress(location.hash)) {
        toDeep(location.hash, how);
    }
    return {toggle, active: () => active};
}
