// The deep picture by touch, mouse and wheel, as maps do: one finger (or
// the mouse) drags, two pinch about their midpoint, the picture following
// them live; a double tap (or double click) zooms in at the point, a right
// click out; the wheel zooms about the cursor. The handlers only move the
// picture (deep_view.js); the exact view is worked out when the gesture
// settles: the last finger up, or the wheel still for a moment.
import {compose, identity, pinch, shift, zoomAbout} from './deep_placement.js';

// A press that moves no further than this (CSS pixels) is a tap.
const tapSlop = 8;
const doubleTapMs = 350;
const doubleTapSlop = 24;
// A wheel's notch (100 pixels of scroll) zooms by the square root of 2, as
// the native window's.
const wheelPixelsPerQuarter = 50;
const wheelSettleMs = 150;
// Successive wheel turns within a second make one place to go back to.
const wheelPlaceMs = 1000;

export function setUpDeepGestures(deepView, surface, hooks) {
    const pointers = new Map();
    // The gesture from the first pointer down to the last up: the transform
    // before its present pointers came (`before`), where they started.
    let gesture = null;
    let lastTap = null;
    let wheelTimer = 0;
    let lastWheel = -Infinity;

    function points() {
        return [...pointers.values()].map((p) => deepView.fromCentre(p.x, p.y));
    }

    // The pointers changed: the gesture goes on from here.
    function rebase() {
        const at = points();
        gesture.before = gesture.now;
        gesture.from = at;
        gesture.fromDistance = at.length >= 2 ? Math.hypot(at[0].x - at[1].x, at[0].y - at[1].y)
            : 0;
    }

    function follow() {
        const at = points();
        const from = gesture.from;
        let t = identity;
        if (at.length >= 2 && from.length >= 2 && gesture.fromDistance > 0) {
            const m0 = {x: (from[0].x + from[1].x) / 2, y: (from[0].y + from[1].y) / 2};
            const m1 = {x: (at[0].x + at[1].x) / 2, y: (at[0].y + at[1].y) / 2};
            const f = Math.hypot(at[0].x - at[1].x, at[0].y - at[1].y) / gesture.fromDistance;
            t = pinch(m0, m1, f);
        } else if (at.length === 1 && from.length === 1) {
            t = shift(at[0].x - from[0].x, at[0].y - from[0].y);
        }
        gesture.now = compose(t, gesture.before);
        deepView.live(gesture.now);
    }

    surface.addEventListener('pointerdown', (event) => {
        if (event.pointerType === 'mouse' && event.button !== 0) {
            if (event.button === 2) {
                const p = deepView.fromCentre(event.clientX, event.clientY);
                hooks.byHand();
                deepView.move(zoomAbout(p.x, p.y, 0.5), 'push');
            }
            return;
        }
        event.preventDefault();
        surface.setPointerCapture(event.pointerId);
        surface.focus({preventScroll: true});
        pointers.set(event.pointerId, {x: event.clientX, y: event.clientY});
        if (!gesture) {
            gesture = {now: identity, before: identity, from: [], fromDistance: 0,
                       start: {x: event.clientX, y: event.clientY}, tap: true};
        } else {
            gesture.tap = false;
        }
        rebase();
    });

    surface.addEventListener('pointermove', (event) => {
        const pointer = pointers.get(event.pointerId);
        if (!pointer || !gesture) {
            return;
        }
        pointer.x = event.clientX;
        pointer.y = event.clientY;
        if (gesture.tap && Math.hypot(pointer.x - gesture.start.x,
                                      pointer.y - gesture.start.y) <= tapSlop) {
            return;
        }
        if (gesture.tap) {
            gesture.tap = false;
            hooks.byHand();
        }
        follow();
    });

    function up(event) {
        if (!pointers.delete(event.pointerId) || !gesture) {
            return;
        }
        if (pointers.size > 0) {
            rebase();
            return;
        }
        const tap = gesture.tap && event.type === 'pointerup';
        gesture = null;
        if (!tap) {
            deepView.settle('push');
            return;
        }
        deepView.live(identity);
        const here = {x: event.clientX, y: event.clientY, time: event.timeStamp};
        if (lastTap && here.time - lastTap.time <= doubleTapMs
            && Math.hypot(here.x - lastTap.x, here.y - lastTap.y) <= doubleTapSlop) {
            lastTap = null;
            const p = deepView.fromCentre(here.x, here.y);
            hooks.byHand();
            deepView.move(zoomAbout(p.x, p.y, 2), 'push');
        } else {
            lastTap = here;
        }
    }
    surface.addEventListener('pointerup', up);
    surface.addEventListener('pointercancel', up);
    surface.addEventListener('contextmenu', (event) => event.preventDefault());

    surface.addEventListener('wheel', (event) => {
        event.preventDefault();
        if (gesture) {
            return;
        }
        const scale = event.deltaMode === 1 ? 40 : event.deltaMode === 2 ? 800 : 1;
        const quarters = -event.deltaY * scale / wheelPixelsPerQuarter;
        if (quarters === 0) {
            return;
        }
        hooks.byHand();
        const p = deepView.fromCentre(event.clientX, event.clientY);
        const turn = wheelTimer ? deepView.liveNow() : identity;
        deepView.live(compose(zoomAbout(p.x, p.y, Math.pow(2, quarters / 4)), turn));
        clearTimeout(wheelTimer);
        wheelTimer = setTimeout(() => {
            wheelTimer = 0;
            const now = performance.now();
            const place = now - lastWheel > wheelPlaceMs ? 'push' : 'replace';
            lastWheel = now;
            deepView.settle(place);
        }, wheelSettleMs);
    }, {passive: false});
}
