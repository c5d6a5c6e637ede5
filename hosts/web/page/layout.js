// The window's size on the page: the largest 4:3 client area that fits the
// page's free area, on load and whenever the browser window changes, until
// the user resizes the window by hand (the handle in the frame's corner).
// Fullscreen shows the window alone, fitted to the screen the same way, with
// a button that leaves it.

export function setUpLayout(parts) {
    const stage = document.getElementById('stage');
    const windowBox = document.getElementById('window');
    const frame = document.getElementById('frame');
    const caption = document.getElementById('caption');
    let byHand = false;
    let setWidth = -1;
    let setHeight = -1;

    // The largest 4:3 size within width x height, in whole CSS pixels that
    // are a multiple of 4 wide, so the height is whole too.
    function fourByThree(width, height) {
        let w = Math.min(Math.floor(width), Math.floor((height * 4) / 3));
        w -= w % 4;
        w = Math.max(0, Math.min(4096, w));
        return [w, (w * 3) / 4];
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
        if (byHand) {
            return;
        }
        const style = getComputedStyle(stage);
        // The frame's chrome around the canvas: the handle's strip right and
        // below (none on touch screens).
        const strip = getComputedStyle(frame);
        const freeWidth = stage.clientWidth - parseFloat(style.paddingLeft)
            - parseFloat(style.paddingRight) - 2 - parseFloat(strip.paddingRight);
        const freeHeight = stage.clientHeight - parseFloat(style.paddingTop)
            - parseFloat(style.paddingBottom) - 2 - caption.offsetHeight
            - parseFloat(strip.paddingBottom);
        const [w, h] = fourByThree(freeWidth, freeHeight);
        place(w, h);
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
    // A touch screen's frame has no handle's strip.
    matchMedia('(pointer: coarse)').addEventListener('change', fit);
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
