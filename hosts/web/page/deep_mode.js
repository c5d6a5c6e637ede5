// The deep mode: the deep engine (deep_engine.js, loaded here, so only once
// the mode is used), its view and picture (deep_view.js) under the hand
// (deep_gestures.js), the keys and the toolbar's buttons as the native deep
// window has them, its status line, the autopilot, and the address, which
// follows every settled view through the History API.
import {addressOf, locationTextOf, readAddress, wholeSet} from './deep_address.js';
import {createDeepAutopilot} from './deep_autopilot.js';
import {setUpDeepGestures} from './deep_gestures.js';
import {setUpDeepHelp} from './deep_help.js';
import {setUpDeepKeep} from './deep_keep.js';
import {createDeepPointer} from './deep_pointer.js';
import {isIdentity, shift, zoomAbout} from './deep_placement.js';
import {createDeepView} from './deep_view.js';
import {inPageWords, notLoaded} from './offline.js';

const messageMs = 6000;
// While a gesture moves the picture, the status line is written this often.
const gestureStatusMs = 250;
// Arrows pan by an eighth of the height; + and - zoom by 2, as the native
// window's keys.
const panShare = 0.125;

export async function setUpDeepMode(parts) {
    const box = document.getElementById('deep');
    const surface = document.getElementById('deep-picture');
    const canvas = document.getElementById('deep-canvas');
    const statusLine = document.getElementById('deep-status');
    statusLine.textContent = 'Loading the deep engine\u2026';
    let engine;
    try {
        const module = await import('./deep_engine.js');
        engine = await module.loadDeepEngine();
    } catch (error) {
        statusLine.textContent = error.message.startsWith('The deep engine')
            ? inPageWords(error.message) : notLoaded('The deep engine', error.message);
        statusLine.classList.add('error');
        return {show() {}, hide() {}, failed: true};
    }

    let message = '';
    let messageTimer = 0;
    let zoomText = {zoom: null, text: ''};
    let shown = false;

    function statusText() {
        const view = deepView.view();
        if (!view) {
            return message;
        }
        if (zoomText.zoom !== view.zoom) {
            const zoom = view.zoom;
            zoomText = {zoom, text: zoomText.text};
            engine.zoomShort(zoom).then((text) => {
                if (zoomText.zoom === zoom) {
                    zoomText.text = text;
                    update();
                }
            }, () => {});
        }
        const fields = ['zoom ' + zoomText.text,
                       view.iterations + ' iterations ('
                       + (deepView.automatic() ? 'auto' : 'by hand') + ')',
                       engine.colourings[view.colouring]];
        const progress = deepView.progress();
        const full = deepView.full();
        if (progress) {
            fields.push((progress.phase === 'preview' ? 'preview ' : 'rendering ')
                       + Math.floor(100 * progress.done) + '%');
        } else if (full) {
            fields.push('done in ' + full.seconds.toFixed(2) + ' s');
        }
        if (autopilot.flying()) {
            fields.push('autopilot on');
        }
        const point = pointer.text();
        if (point) {
            fields.push(point);
        }
        return (message ? message + '\u2003\u2003' : '') + fields.join('\u2003');
    }

    // The status line once a frame at most (while a gesture moves the
    // picture, a few times a second: its text's layout and paint would ride
    // on every frame that follows the finger), and the toolbar's state when
    // it changed: the toolbar reads its layout, which such a frame should not
    // wait for.
    let updating = false;
    let routeState = '';
    function update() {
        if (updating) {
            return;
        }
        updating = true;
        if (!isIdentity(deepView.liveNow())) {
            setTimeout(() => requestAnimationFrame(write), gestureStatusMs);
        } else {
            requestAnimationFrame(write);
        }
    }
    function write() {
        updating = false;
        const text = statusText();
        if (statusLine.textContent !== text) {
            statusLine.textContent = text;
        }
        const state = {autopilot: autopilot.flying(),
                       fullscreen: document.fullscreenElement === box};
        if (shown && routeState !== JSON.stringify(state)) {
            routeState = JSON.stringify(state);
            parts.toolbar.setRoute(route, state);
        }
    }

    function say(text) {
        message = text;
        clearTimeout(messageTimer);
        messageTimer = setTimeout(() => {
            message = '';
            update();
        }, messageMs);
        update();
    }

    function moved(view, place) {
        if (!shown) {
            return;
        }
        const address = location.pathname + location.search + addressOf(view, engine.colourings);
        const state = {deep: true, automatic: deepView.automatic()};
        // While the autopilot flies, only its first view pushes (a move by
        // hand stops it first): Back goes to where the flight began.
        if (place === 'push') {
            history.pushState(state, '', address);
        } else if (place !== 'none') {
            history.replaceState(state, '', address);
        }
        update();
    }

    const deepView = createDeepView(engine, canvas, {
        say,
        changed: update,
        moved,
        rendered(full) {
            keep.rendered(full);
            autopilot.rendered(full);
            update();
        },
    });
    const autopilot = createDeepAutopilot(engine, deepView, {say, changed: update});
    const keep = setUpDeepKeep(engine, deepView, {say, stopAutopilot: () => autopilot.stop()});
    const pointer = createDeepPointer(engine, deepView, surface, update);
    setUpDeepHelp();

    // A move by hand ends a flight: its next step would take the view back.
    function byHand() {
        if (autopilot.stop()) {
            say('autopilot off');
        }
    }

    function pan(dx, dy) {
        byHand();
        const step = panShare * deepView.height();
        deepView.move(shift(dx * step, dy * step), 'push');
    }

    function zoom(factor) {
        byHand();
        deepView.move(zoomAbout(0, 0, factor), 'push');
    }

    function home() {
        byHand();
        deepView.goTo(Object.assign({}, wholeSet, {colouring: deepView.view().colouring}), true,
                      'push');
    }

    async function copyLocation() {
        try {
            await navigator.clipboard.writeText(await engine.locationText(deepView.view()));
            say('location copied');
        } catch (error) {
            say('cannot copy: ' + error.message);
        }
    }

    async function pasteLocation() {
        let text = '';
        try {
            text = await navigator.clipboard.readText();
        } catch (error) {
            say('cannot paste: ' + error.message);
            return;
        }
        if (text === '') {
            say('nothing to paste: the clipboard holds no text');
            return;
        }
        const checked = await engine.check(text);
        if (checked.problem) {
            say('the pasted text is no location: ' + checked.problem);
            return;
        }
        byHand();
        deepView.goTo(Object.assign({}, checked.view, {colouring: deepView.view().colouring}),
                      false, 'push');
    }

    // The toolbar's buttons in the deep mode.
    const commands = {
        'Autopilot': () => autopilot.toggle(),
        'Zoom in': () => zoom(2),
        'Zoom out': () => zoom(0.5),
        'Pan left': () => pan(1, 0),
        'Pan right': () => pan(-1, 0),
        'Pan up': () => pan(0, 1),
        'Pan down': () => pan(0, -1),
        'Home': home,
        'Colours': () => deepView.nextColouring(),
        'Save picture': () => keep.savePicture(),
        'Fullscreen': () => {
            if (document.fullscreenElement) {
                document.exitFullscreen();
            } else if (box.requestFullscreen) {
                box.requestFullscreen().catch(() => {});
            }
        },
    };
    // Fullscreen hides the toolbar: the way out stays on the screen, over
    // the picture's corner, as the classic window's (deep.css shows it).
    const leave = document.createElement('button');
    leave.id = 'deep-leave-fullscreen';
    leave.type = 'button';
    leave.textContent = 'Leave fullscreen';
    leave.addEventListener('click', () => document.exitFullscreen());
    box.appendChild(leave);
    function route(button) {
        const command = commands[button.title];
        if (command) {
            command();
        }
        return !!command;
    }
    document.addEventListener('fullscreenchange', () => {
        if (document.fullscreenElement === box) {
            // The toolbar is off the screen: the keys go to the picture.
            surface.focus({preventScroll: true});
        }
        update();
    });

    const keys = {
        'ArrowLeft': () => pan(1, 0),
        'ArrowRight': () => pan(-1, 0),
        'ArrowUp': () => pan(0, 1),
        'ArrowDown': () => pan(0, -1),
        '+': () => zoom(2),
        '=': () => zoom(2),
        '-': () => zoom(0.5),
        '[': () => deepView.iterationsTimes(0.5),
        ']': () => deepView.iterationsTimes(2),
        'c': () => deepView.nextColouring(),
        'C': () => deepView.nextColouring(),
        'Home': home,
        ' ': () => autopilot.toggle(),
    };
    const controlKeys = {c: copyLocation, v: pasteLocation, s: () => keep.savePicture()};
    surface.addEventListener('keydown', (event) => {
        const control = event.ctrlKey || event.metaKey;
        const action = control ? controlKeys[event.key.toLowerCase()]
            : event.altKey ? null : keys[event.key];
        if (action) {
            event.preventDefault();
            action();
        }
    });
    document.getElementById('deep-fewer').addEventListener('click',
                                                           () => deepView.iterationsTimes(0.5));
    document.getElementById('deep-more').addEventListener('click',
                                                          () => deepView.iterationsTimes(2));
    setUpDeepGestures(deepView, surface, {byHand});

    // The place an address names: {view, automatic}, or the whole set with
    // a message when it names none.
    async function placeOf(hash) {
        const read = readAddress(hash);
        let problem = read.problem;
        if (!problem) {
            const {fields} = read;
            if (!('re' in fields) && !('it' in fields) && !('colouring' in fields)) {
                return {view: wholeSet, automatic: true, bare: true};
            }
            const checked = await engine.check(locationTextOf(fields));
            problem = checked.problem;
            if (!problem) {
                const colouring = 'colouring' in fields
                    ? engine.colourings.indexOf(fields.colouring) : 0;
                if (colouring < 0) {
                    problem = 'its colouring is none of ' + engine.colourings.join(', ');
                } else {
                    const view = Object.assign({}, checked.view, {colouring});
                    return {view, automatic: !('it' in fields)};
                }
            }
        }
        say('This address names no deep place (' + problem + '): the whole set instead.');
        return {view: wholeSet, automatic: true, refused: true};
    }

    return {
        async show(hash, how) {
            routeState = '';
            parts.pictures.setSource(keep.largeSource);
            parts.share.setSource(keep.share);
            surface.focus({preventScroll: true});
            const first = deepView.view() === null;
            if (hash === null) {
                // From the toolbar: the deep view as it was left.
                shown = true;
                if (first) {
                    deepView.start(wholeSet, true);
                } else if (!deepView.full()) {
                    deepView.redraw();
                }
                moved(deepView.view() || wholeSet, 'replace');
                update();
                return;
            }
            const place = await placeOf(hash);
            const automatic = how === 'history' && history.state && 'automatic' in history.state
                ? history.state.automatic : place.automatic;
            shown = true;
            if (first) {
                deepView.start(place.view, automatic);
            } else {
                byHand();
                deepView.goTo(place.view, automatic, 'none');
            }
            if (place.refused || place.bare) {
                // The address names the place in full, as every other does.
                moved(place.view, 'replace');
            }
            update();
        },
        hide() {
            shown = false;
            routeState = '';
            byHand();
            engine.cancel();
            parts.pictures.setSource(null);
            parts.share.setSource(null);
            keep.hide();
        },
        // For the tests and the benchmark.
        view: () => deepView.view(),
        idle: () => deepView.idle(),
        pictures: () => deepView.pictures(),
        engine,
    };
}
