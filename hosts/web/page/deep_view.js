// The deep mode's view and its picture. Every move (a gesture, a key, the
// autopilot) moves the picture shown at once, as a transform of the canvas
// (the compositor's work: nothing is drawn while a finger moves), and queues
// the exact move, which the engine works out in its own precision; once the
// queue is empty the new view is rendered, first coarse (a quarter each
// way), then in full band by band, and a newer view supersedes the render.
import {compose, identity, inverse, isIdentity} from './deep_placement.js';
import {trimmed} from './deep_address.js';
import {inPageWords} from './offline.js';

const coarseScale = 4;
// Automatic iterations, as the native window: doubled while more than one
// in a hundred of the pixels that escape escapes in the second half of the
// limit, never past ten million by themselves.
const autoCeiling = 10000000;
const nearLimitShare = 100;
const iterationRange = [16, 100000000];

export function createDeepView(engine, canvas, hooks) {
    const box = canvas.parentElement;
    const context = canvas.getContext('2d');
    let view = null;
    let auto = true;
    // The shown picture's place relative to `view` (queued moves included),
    // the queued moves' part of it, and the live gesture's, on top.
    let placement = identity;
    let queued = identity;
    let live = identity;
    const queue = [];
    let running = false;
    let serial = 0;
    let progress = null; // {phase: 'preview' | 'rendering', done: 0..1}
    let full = null; // the current view's whole picture, once rendered
    let shownView = null;
    let pictures = 0;
    let flying = false;
    let failed = false; // the current view's render failed (said why)

    // The box's place on the page and the canvas's device pixels to its CSS
    // pixels, read once per layout (a resize, a scroll): a gesture's handlers
    // use them on every move, and a layout read there would force the
    // layout that a band or the status line left to the frame.
    let boxRect = null;
    let ratio = 1;
    function rect() {
        return boxRect || (boxRect = box.getBoundingClientRect());
    }
    window.addEventListener('scroll', () => {
        boxRect = null;
    }, {passive: true, capture: true});

    function showPlacement() {
        const at = compose(live, placement);
        canvas.style.transform = isIdentity(at) ? ''
            : 'translate(' + at.x / ratio + 'px,' + at.y / ratio + 'px) scale(' + at.s + ')';
    }

    function toImage(picture) {
        return new ImageData(new Uint8ClampedArray(picture.rgba.buffer, picture.rgba.byteOffset,
                                                   picture.width * picture.height * 4),
                             picture.width, picture.height);
    }

    // A picture of the current view is on the canvas: it lies where the
    // moves queued since place it.
    function shown(v) {
        shownView = v;
        placement = queued;
        showPlacement();
    }

    // While a gesture moves the picture, what the engine sends waits: each
    // paint is a new canvas for the next frame to hand to the compositor, and
    // the frames that follow a finger should not carry it (on a phone that
    // put them a frame behind while the bands came). It is painted when the
    // gesture ends, if its view is still the one shown.
    let held = [];
    function paint(v, image, row) {
        if (isIdentity(live)) {
            context.putImageData(image, 0, row);
        } else {
            held.push({v, image, row});
        }
    }
    function paintHeld() {
        for (const {v, image, row} of held.splice(0)) {
            if (v === shownView && image.width === canvas.width) {
                context.putImageData(image, 0, row);
            }
        }
    }

    function drawCoarse(picture, v) {
        held = [];
        const scratch = document.createElement('canvas');
        scratch.width = picture.width;
        scratch.height = picture.height;
        scratch.getContext('2d').putImageData(toImage(picture), 0, 0);
        // Same centre, the height spanning the same part of the plane.
        const k = canvas.height / picture.height;
        const width = picture.width * k;
        context.imageSmoothingEnabled = false;
        context.fillStyle = '#000';
        context.fillRect(0, 0, canvas.width, canvas.height);
        context.drawImage(scratch, (canvas.width - width) / 2, 0, width, canvas.height);
        shown(v);
    }

    function say(text) {
        hooks.say(text);
    }

    function raiseIterations(picture) {
        if (!auto || flying || view.iterations >= autoCeiling) {
            return false;
        }
        // (An engine that does not count them leaves the limit as it is:
        // the highest count alone cannot tell the set's inside from pixels
        // that escape late.)
        return picture.escaped !== undefined && picture.nearLimit !== undefined
            && picture.nearLimit * nearLimitShare > picture.escaped;
    }

    async function render() {
        const v = view;
        const mine = ++serial;
        const width = canvas.width;
        const height = canvas.height;
        full = null;
        failed = false;
        if (width === 0 || height === 0) {
            return;
        }
        const started = performance.now();
        const current = () => mine === serial && v === view;
        const onProgress = (done, total) => {
            if (current() && progress) {
                progress.done = total > 0 ? done / total : 1;
                hooks.changed();
            }
        };
        try {
            progress = {phase: 'preview', done: 0};
            hooks.changed();
            const small = await engine.render(v, Math.ceil(width / coarseScale),
                                              Math.ceil(height / coarseScale), {onProgress});
            if (!current()) {
                return;
            }
            drawCoarse(small, v);
            progress = {phase: 'rendering', done: 0};
            hooks.changed();
            // The bands are drawn as they come (or as the gesture they came
            // in ends); the whole picture again only where some were not (a
            // copy of the whole is a long task on a phone, which a gesture
            // would feel).
            let rowsDrawn = 0;
            const picture = await engine.render(v, width, height, {
                onProgress,
                onBand(firstRow, rowCount, rgba) {
                    if (current() && shownView === v && canvas.width === width) {
                        paint(v, new ImageData(rgba, width, rowCount), firstRow);
                        rowsDrawn += rowCount;
                    }
                },
            });
            if (!current()) {
                return;
            }
            if (rowsDrawn !== height || canvas.width !== width || canvas.height !== height) {
                paint(v, toImage(picture), 0);
            }
            shown(v);
            pictures++;
            progress = null;
            full = Object.assign({view: v, seconds: (performance.now() - started) / 1000},
                                 picture);
            if (raiseIterations(picture)) {
                const more = Math.min(view.iterations * 2, autoCeiling);
                goTo(Object.assign({}, view, {iterations: more}), 'replace');
            } else {
                hooks.changed();
                hooks.rendered(full);
            }
        } catch (error) {
            if (error.name === 'AbortError' || !current()) {
                return;
            }
            progress = null;
            failed = true;
            say(inPageWords(error.message));
            hooks.changed();
        }
    }

    async function run() {
        running = true;
        while (queue.length > 0) {
            const move = queue[0];
            let next = view;
            try {
                next = await move.to(view);
            } catch (error) {
                say(inPageWords(error.message));
            }
            queue.shift();
            queued = queue.length > 0 ? compose(queued, inverse(move.t)) : identity;
            view = next;
            hooks.moved(view, move.place);
        }
        running = false;
        render();
    }

    // A move: t, the picture's move on the screen, and to(view), the new
    // view (a promise); place: how the address takes it ('push', 'replace').
    function queueMove(t, to, place) {
        placement = compose(t, placement);
        queued = compose(t, queued);
        queue.push({t, to, place});
        showPlacement();
        if (!running) {
            run();
        }
    }

    function goTo(target, place) {
        queueMove(identity, () => Promise.resolve(target), place);
    }

    // The engine's exact move for a transform of the picture: a zoom about
    // its fixed point, or a pan.
    function exactMove(t) {
        const height = canvas.height;
        if (Math.abs(t.s - 1) < 1e-6) {
            return (v) => engine.panned(v, height, t.x, t.y).then((to) => trimmed(to, height));
        }
        const x = t.x / (1 - t.s);
        const y = t.y / (1 - t.s);
        return (v) => engine.zoomed(v, height, x, y, 4 * Math.log2(t.s))
            .then((to) => trimmed(to, height));
    }

    // The device size follows the box; the old picture is kept, scaled to
    // the new height (the zoom keeps the height's span).
    function fit() {
        boxRect = box.getBoundingClientRect();
        const pixels = window.devicePixelRatio || 1;
        const width = Math.round(box.clientWidth * pixels);
        const height = Math.round(box.clientHeight * pixels);
        ratio = box.clientWidth > 0 ? width / box.clientWidth : 1;
        if (width === canvas.width && height === canvas.height) {
            return;
        }
        let old = null;
        if (canvas.width > 0 && canvas.height > 0 && shownView) {
            old = document.createElement('canvas');
            old.width = canvas.width;
            old.height = canvas.height;
            old.getContext('2d').drawImage(canvas, 0, 0);
        }
        const k = canvas.height > 0 ? height / canvas.height : 1;
        held = [];
        canvas.width = width;
        canvas.height = height;
        if (old) {
            const w = old.width * k;
            context.drawImage(old, (width - w) / 2, 0, w, height);
            placement = {s: placement.s, x: placement.x * k, y: placement.y * k};
            queued = {s: queued.s, x: queued.x * k, y: queued.y * k};
        }
        showPlacement();
        if (view && !running) {
            render();
        }
    }
    new ResizeObserver(fit).observe(box);
    fit();

    return {
        start(first, automatic) {
            auto = automatic;
            view = first;
            render();
        },
        view: () => view,
        full: () => full,
        progress: () => progress,
        automatic: () => auto,
        pictures: () => pictures,
        width: () => canvas.width,
        height: () => canvas.height,
        liveNow: () => live,
        // Nothing under way: the current view's picture done (or failed).
        idle: () => !running && queue.length === 0 && progress === null && isIdentity(live)
            && (full !== null || failed),
        setFlying(on) {
            flying = on;
        },
        goTo(target, automatic, place) {
            auto = automatic;
            goTo(target, place);
        },
        // The picture moved by t at once; the view follows.
        move(t, place) {
            if (!isIdentity(t)) {
                queueMove(t, exactMove(t), place);
            }
        },
        // A gesture under way: the picture follows it; settle() makes it a move.
        live(t) {
            live = t;
            if (isIdentity(t)) {
                paintHeld();
            }
            showPlacement();
        },
        settle(place) {
            const t = live;
            live = identity;
            paintHeld();
            if (isIdentity(t)) {
                showPlacement();
            } else {
                queueMove(t, exactMove(t), place);
            }
        },
        iterationsTimes(factor) {
            const [low, high] = iterationRange;
            auto = false;
            const limit = Math.max(low, Math.min(high, Math.floor(view.iterations * factor)));
            goTo(Object.assign({}, view, {iterations: limit}), 'replace');
        },
        nextColouring() {
            goTo(Object.assign({}, view, {colouring: (view.colouring + 1)
                                                     % engine.colourings.length}), 'replace');
        },
        // Pixels from the canvas's centre (device pixels) of a page point.
        fromCentre(clientX, clientY) {
            const at = rect();
            return {x: (clientX - at.left - at.width / 2) * ratio,
                    y: (clientY - at.top - at.height / 2) * ratio};
        },
        redraw: render,
    };
}
