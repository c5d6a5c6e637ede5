// The window's size on the page: the largest 4:3 client area that fits the
// page's free area, on load and whenever the browser window changes, until
// the user resizes the window by hand (the handle in the frame's corner).
// Fullscreen shows the window alone, fitted to the screen the same way, with
// a button that leaves it. On a small screen (a phone) the window has no
// chrome and the picture fills the screen's free area from edge to edge
// (zephyrquill.css places the toolbar beside it).

export function setUpLayout(parts) {
    const stage = document.getElementById('stage');
    const windowBox = document.getElementById('window');
    const frame = document.getElementById('frame');
    const caption = document.getElementById('caption');
    let byHand = false;
    let setWidth = -1;
    let setHeight = -1;

    // A small screen (a phone): the picture fills it, without the window's
    // chrome (zephyrquill.css has the same query).
    const small = matchMedia('(max-width: 640px), (max-height: 500px)');

    // The largest 4:3 size within width x height (CSS pixels), in whole CSS
    // pixels that are a multiple of 4 wide, so the height is whole too. On
    // a small screen, where the picture goes from edge to edge, the largest
    // size in whole device pixels instead, a multiple of 4 wide, whose CSS
    // size the browser's layout holds exactly (in 64ths of a pixel): the
    // canvas's backing store is still exactly 4:3 and shown pixel for pixel
    // (a CSS size a 64th off stretches it by a column), and at ratio 2 the
    // picture fills the width. Where no such size is near (some fractional
    // ratios), whole CSS pixels as on a desktop.
    function fourByThree(width, height) {
        const most = Math.max(0, Math.min(width, (height * 4) / 3, 4096));
        const whole = Math.floor(most) - (Math.floor(most) % 4);
        const ratio = window.devicePixelRatio || 1;
        if (small.matches) {
            const exact = (css) => Math.abs(css * 64 - Math.round(css * 64)) < 1e-6;
            const top = Math.floor(most * ratio + 1e-6);
            for (let w = top - (top % 4); w > whole * ratio; w -= 4) {
                const css = Math.round((w / ratio) * 64) / 64;
                if (exact(w / ratio) && exact((css * 3) / 4)) {
                    return [css, (css * 3) / 4];
                }
            }
        }
        return [whole, (whole * 3) / 4];
    }

    function place(width, height) {
        setWidth = width;
        setHeight = height;
        frame.style.width = width + 'px';
        frame.style.height = height + 'px';
    }

    function fit() {
        if (document.fullscreenElement === windowBox) {
            const [w, h] = fourByThree(window.innerWidth, window.innerHeight);
            place(w, h);
            return;
        }
        // Nor while the deep mode shows: the window is away, and comes back
        // at the size it had.
        if (byHand || document.documentElement.dataset.mode === 'deep') {
            return;
        }
        const style = getComputedStyle(stage);
        // The window's chrome around the canvas: its border, the caption,
        // the handle's strip right and below (none on touch screens, and
        // none of them on a small screen, where the picture fills it).
        const box = getComputedStyle(windowBox);
        const strip = getComputedStyle(frame);
        const freeWidth = stage.clientWidth - parseFloat(style.paddingLeft)
            - parseFloat(style.paddingRight) - parseFloat(box.borderLeftWidth)
            - parseFloat(box.borderRightWidth) - parseFloat(strip.paddingRight);
        const freeHeight = stage.clientHeight - parseFloat(style.paddingTop)
            - parseFloat(style.paddingBottom) - parseFloat(box.borderTopWidth)
            - parseFloat(box.borderBottomWidth) - caption.offsetHeight
            - parseFloat(strip.paddingBottom);
        const [w, h] = fourByThree(freeWidth, freeHeight);
        place(w, h);
        // Centred at whole CSS pixels, so the canvas's device pixels are
        // whole at whole pixel ratios; in portrait at the top, the toolbar
        // below within the thumb's reach.
        const top = innerHeight > innerWidth ? 0 : Math.floor((freeHeight - h) / 2);
        windowBox.style.margin = small.matches
            ? top + 'px 0 0 ' + Math.floor((freeWidth - w) / 2) + 'px' : '';
    }

    // A size the page did not set came from the handle.
    new ResizeObserver(() => {
        const width = parseFloat(frame.style.width);
        const height = parseFloat(frame.style.height);
        if (Math.abs(width - setWidth) > 0.5 || Math.abs(height - setHeight) > 0.5) {
            if (document.fullscreenElement !== windowBox) {
                byHand = true;
            }
        }
    }).observe(frame);
    // The free area changes with the browser window and the toolbar's rows.
    new ResizeObserver(fit).observe(stage);
    // A touch screen's frame has no handle's strip, a small screen no chrome
    // at all; a new pixel ratio (the page zoomed, another screen) moves the
    // device pixels.
    matchMedia('(pointer: coarse)').addEventListener('change', fit);
    small.addEventListener('change', fit);
    function watchRatio() {
        matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
            .addEventListener('change', () => {
                fit();
                watchRatio();
            }, {once: true});
    }
    watchRatio();
    document.addEventListener('fullscreenchange', () => {
        const on = document.fullscreenElement === windowBox;
        if (!on && byHand) {
            // Back to the size the user gave it.
            place(before[0], before[1]);
        }
        fit();
        parts.toolbar.setPageState('fullscreen', on);
        if (on) {
            // The toolbar is off the screen: the keys go to the window.
            document.getElementById('canvas').focus({preventScroll: true});
        }
    });
    document.getElementById('leave-fullscreen').addEventListener('click', () => {
        document.exitFullscreen();
    });
    let before = [0, 0];
    // Safari on iOS may zoom the page by a pinch whatever touch-action says:
    // its own gesture events, taken here, zoom nothing (the picture's
    // gestures come as pointer events).
    document.addEventListener('gesturestart', (event) => event.preventDefault());
    fit();

    return {
        fit,
        byHand: () => byHand,
        toggleFullscreen() {
            if (document.fullscreenElement) {
                document.exitFullscreen();
            } else if (windowBox.requestFullscreen) {
                before = [parseFloat(frame.style.width), parseFloat(frame.style.height)];
                windowBox.requestFullscreen().catch(() => {});
            }
        },
    };
}
