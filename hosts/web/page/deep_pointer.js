// The point under the mouse in the deep status line, as the native window
// shows it ("-0.74 +0.01 i", the engine's deep_point_shown): the point at
// the centre of the pixel under the pointer, worked out anew when the
// pointer or the view moves, one question to the engine at a time (a
// pointer sweeping the picture asks only for where it is now). A finger
// has no pointer that stays: touches show none.
export function createDeepPointer(engine, deepView, surface, changed) {
    let at = null; // {x, y}: device pixels from the picture's centre; null: outside
    let shown = {key: '', text: ''};
    let asking = false;

    function keyOf(view) {
        return [view.re, view.im, view.zoom, deepView.height(), at.x, at.y].join(' ');
    }

    async function ask() {
        asking = true;
        try {
            for (let view = deepView.view(); at && view; view = deepView.view()) {
                const key = keyOf(view);
                if (key === shown.key) {
                    break;
                }
                let text = '';
                try {
                    text = await engine.pointShown(view, deepView.height(), at.x, at.y);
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
        const p = deepView.fromCentre(event.clientX, event.clientY);
        at = {x: p.x + 0.5, y: p.y + 0.5};
        changed();
    }
    surface.addEventListener('pointermove', moved, {passive: true});
    surface.addEventListener('pointerdown', moved, {passive: true});
    surface.addEventListener('pointerleave', () => {
        at = null;
        changed();
    }, {passive: true});

    return {
        // The status line's field: the point, or '' (none, or not yet known).
        text() {
            const view = deepView.view();
            if (!at || !view) {
                return '';
            }
            if (!asking && keyOf(view) !== shown.key) {
                ask();
            }
            return shown.text;
        },
    };
}
