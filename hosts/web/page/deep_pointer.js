// The point under the mouse in the deep status line, as the native window
// shows it ("-0.74 +0.01 i", the engine's deep_point_shown): the point at
// the centre of the pixel under the pointer, of the picture as it is shown
// (a drag under way moves it before the view follows), worked out anew when
// the pointer or the view moves, one question to the engine at a time (a
// pointer sweeping the picture asks only for where it is now). A finger
// has no pointer that stays: touches show none.
import {inverse} from './deep_placement.js';

export function createDeepPointer(engine, deepView, surface, changed) {
    let pointer = null; // {x, y}: device pixels from the picture's centre; null: outside
    let shown = {key: '', text: ''};
    let asking = false;

    // The view's pixel under the pointer: {x, y} from the centre.
    function at() {
        const back = inverse(deepView.liveNow());
        return {x: back.s * pointer.x + back.x + 0.5, y: back.s * pointer.y + back.y + 0.5};
    }

    function keyOf(view, p) {
        return [view.re, view.im, view.zoom, deepView.height(), p.x, p.y].join(' ');
    }

    async function ask() {
        asking = true;
        try {
            for (let view = deepView.view(); pointer && view; view = deepView.view()) {
                const p = at();
                const key = keyOf(view, p);
                if (key === shown.key) {
                    break;
                }
                let text = '';
                try {
                    text = await engine.pointShown(view, deepView.height(), p.x, p.y);
                } catch (error) {
                    // A view the engine refuses shows no point; it says why elsewhere.
                }
                shown = {key, text};
                changed();
            }
        } finally {
            asking = false;
        }
    }

    function moved(event) {
        if (event.pointerType === 'touch') {
            return;
        }
        pointer = deepView.fromCentre(event.clientX, event.clientY);
        changed();
    }
    surface.addEventListener('pointermove', moved, {passive: true});
    surface.addEventListener('pointerdown', moved, {passive: true});
    surface.addEventListener('pointerleave', () => {
        pointer = null;
        changed();
    }, {passive: true});

    return {
        // The status line's field: the point, or '' (none, or not yet known).
        text() {
            const view = deepView.view();
            if (!pointer || !view) {
                return '';
            }
            if (!asking && keyOf(view, at()) !== shown.key) {
                ask();
            }
            return shown.text;
        },
    };
}
