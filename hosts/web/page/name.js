// The canvas is an image whose name says what it shows: the set, the centre
// and the width of the view. The name follows the picture at most once a
// second, so a screen reader is not flooded (it is no live region either).
const everyMs = 1000;

function number(value) {
    return Number(value.toPrecision(7)).toString();
}

export function describe(view) {
    const sign = view.im < 0 ? '\u2212' : '+';
    const centre = number(view.re) + ' ' + sign + ' ' + number(Math.abs(view.im)) + 'i';
    if (view.julia) {
        return 'The Julia set of c = ' + centre + ', the centre of the Mandelbrot view';
    }
    return 'The Mandelbrot set, centre ' + centre + ', width ' + number(view.width);
}

export function setUpCanvasName({program}) {
    const canvas = program.canvas();
    let last = -Infinity;
    let pending = 0;

    function update() {
        pending = 0;
        last = performance.now();
        const name = describe(program.view());
        if (canvas.getAttribute('aria-label') !== name) {
            canvas.setAttribute('aria-label', name);
        }
    }

    program.onPresent(() => {
        if (pending) {
            return;
        }
        const wait = last + everyMs - performance.now();
        if (wait <= 0) {
            update();
        } else {
            pending = setTimeout(update, wait);
        }
    });
    update();
}
