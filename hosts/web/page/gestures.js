// The window by mouse, touch and wheel, as the program's own clicks and keys:
// a mouse button is a click; a tap is a left click, and a second tap soon
// after at the same place zooms in there (Z); a press held 500 ms is a
// right click (the autopilot switch), with a ring as its cue; a pinch is Z or
// X, one per 20 % change of the fingers' distance; a one-finger drag is the
// arrow keys, one per tenth of the window moved, the picture following the
// finger; the wheel is Z (away from the user) or X.
import {VK} from './keys.js';

const holdMs = 500;
const pinchStep = 1.2;
// A finger that moves no further than this (CSS pixels) is still a tap.
const tapSlop = 8;
// A tap this soon after a tap and this near it (CSS pixels) makes a double
// tap. The first tap has already recentred on the point, so the second zooms
// in there instead of recentring once more on what the finger now covers.
const doubleTapMs = 350;
const doubleTapSlop = 24;
// Wheel movement (pixels) that makes one zoom step: one notch of a mouse
// wheel, a stretch of a touchpad's scroll.
const wheelStep = 50;

export function setUpGestures({program}) {
    const canvas = program.canvas();
    const frame = document.getElementById('frame');
    const cue = document.getElementById('press-cue');

    // The canvas pixel (device pixels) under a point of the page.
    function pixelAt(clientX, clientY) {
        const rect = canvas.getBoundingClientRect();
        const x = Math.floor(((clientX - rect.left) * canvas.width) / rect.width);
        const y = Math.floor(((clientY - rect.top) * canvas.height) / rect.height);
        return [Math.max(0, Math.min(canvas.width - 1, x)),
                Math.max(0, Math.min(canvas.height - 1, y))];
    }

    function click(clientX, clientY, right) {
        if (canvas.width > 0 && canvas.height > 0) {
            const [x, y] = pixelAt(clientX, clientY);
            program.click(x, y, right);
        }
    }

    // Right clicks are the program's.
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());

    const touches = new Map();
    // One gesture from the first finger down to the last one up: 'press'
    // (still a tap or a long press), 'drag', 'pinch', or 'done'.
    let gesture = null;
    let holdTimer = 0;
    let dragFrom = null;
    let pinchFrom = 0;
    // The last tap's place and time, while a second could make it double.
    let lastTap = null;

    function showCue(clientX, clientY) {
        const rect = frame.getBoundingClientRect();
        cue.style.left = clientX - rect.left + 'px';
        cue.style.top = clientY - rect.top + 'px';
        cue.classList.remove('taken');
        cue.hidden = false;
    }

    function endPress() {
        clearTimeout(holdTimer);
        holdTimer = 0;
        cue.hidden = true;
    }

    function distance() {
        const [a, b] = [...touches.values()];
        return Math.hypot(a.x - b.x, a.y - b.y);
    }

    function onTouchDown(event) {
        touches.set(event.pointerId, {x: event.clientX, y: event.clientY});
        if (touches.size === 1) {
            gesture = {kind: 'press', x: event.clientX, y: event.clientY};
            showCue(event.clientX, event.clientY);
            holdTimer = setTimeout(() => {
                holdTimer = 0;
                cue.classList.add('taken');
                program.click(...pixelAt(gesture.x, gesture.y), true);
                gesture.kind = 'done';
            }, holdMs);
        } else if (touches.size === 2 && gesture && gesture.kind !== 'done') {
            endPress();
            gesture.kind = 'pinch';
            pinchFrom = distance();
        } else {
            endPress();
            if (gesture) {
                gesture.kind = 'done';
            }
        }
    }

    function onTouchMove(event) {
        const touch = touches.get(event.pointerId);
        if (!touch || !gesture) {
            return;
        }
        touch.x = event.clientX;
        touch.y = event.clientY;
        if (gesture.kind === 'press') {
            if (Math.hypot(touch.x - gesture.x, touch.y - gesture.y) > tapSlop) {
                endPress();
                gesture.kind = 'drag';
                dragFrom = {x: gesture.x, y: gesture.y};
            }
        }
        if (gesture.kind === 'drag') {
            const rect = canvas.getBoundingClientRect();
            const stepX = rect.width / 10;
            const stepY = rect.height / 10;
            // The picture follows the finger: moving it right shows what lies
            // to the left.
            while (touch.x - dragFrom.x >= stepX) {
                program.key(VK.left);
                dragFrom.x += stepX;
            }
            while (dragFrom.x - touch.x >= stepX) {
                program.key(VK.right);
                dragFrom.x -= stepX;
            }
            while (touch.y - dragFrom.y >= stepY) {
                program.key(VK.up);
                dragFrom.y += stepY;
            }
            while (dragFrom.y - touch.y >= stepY) {
                program.key(VK.down);
                dragFrom.y -= stepY;
            }
        } else if (gesture.kind === 'pinch' && touches.size === 2) {
            const now = distance();
            while (pinchFrom > 0 && now >= pinchFrom * pinchStep) {
                program.key(VK.z);
                pinchFrom *= pinchStep;
            }
            while (pinchFrom > 0 && now <= pinchFrom / pinchStep) {
                program.key(VK.x);
                pinchFrom /= pinchStep;
            }
        }
    }

    function onTouchUp(event) {
        if (!touches.delete(event.pointerId)) {
            return;
        }
        if (gesture && gesture.kind === 'press' && event.type === 'pointerup') {
            endPress();
            if (lastTap && event.timeStamp - lastTap.time <= doubleTapMs &&
                Math.hypot(gesture.x - lastTap.x, gesture.y - lastTap.y) <= doubleTapSlop) {
                program.key(VK.z);
                lastTap = null;
            } else {
                click(gesture.x, gesture.y, false);
                lastTap = {x: gesture.x, y: gesture.y, time: event.timeStamp};
            }
            gesture.kind = 'done';
        } else if (gesture && gesture.kind !== 'done') {
            endPress();
            gesture.kind = 'done';
        }
        if (touches.size === 0) {
            endPress();
            gesture = null;
        }
    }

    canvas.addEventListener('pointerdown', (event) => {
        if (event.pointerType === 'touch') {
            event.preventDefault();
            canvas.setPointerCapture(event.pointerId);
            canvas.focus({preventScroll: true});
            onTouchDown(event);
        } else if (event.button === 0 || event.button === 2) {
            click(event.clientX, event.clientY, event.button === 2);
        }
    });
    canvas.addEventListener('pointermove', (event) => {
        if (event.pointerType === 'touch') {
            onTouchMove(event);
        }
    });
    for (const type of ['pointerup', 'pointercancel']) {
        canvas.addEventListener(type, (event) => {
            if (event.pointerType === 'touch') {
                onTouchUp(event);
            }
        });
    }

    let wheel = 0;
    canvas.addEventListener('wheel', (event) => {
        event.preventDefault();
        const scale = event.deltaMode === 1 ? 40 : event.deltaMode === 2 ? 800 : 1;
        const delta = event.deltaY * scale;
        if (Math.sign(delta) !== Math.sign(wheel)) {
            wheel = 0;
        }
        wheel += delta;
        if (Math.abs(wheel) >= wheelStep) {
            program.key(wheel < 0 ? VK.z : VK.x);
            wheel = 0;
        }
    }, {passive: false});
}
