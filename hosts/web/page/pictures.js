// Pictures to keep, and the sharp picture: "Save picture" (a PNG of what the
// window shows), "Sharp" (the large picture of the frame on show at the
// canvas's device size, over the classic one, renewed whenever the frame or
// the size changes) and "Save large picture" (the large picture at a size
// the user picks, with progress, written as a PNG band by band). The large
// pictures are rendered by Web Workers (bands.js). The deep mode puts its
// own source in the classic one's place (setSource).
import {createBandPool} from './bands.js';
import {download, fileName} from './download.js';
import {createPngWriter} from './png.js';
import {say, unsay} from './offline.js';

function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) {
        return false;
    }
    for (let i = 0; i < a.length; i++) {
        if (a[i] !== b[i]) {
            return false;
        }
    }
    return true;
}

export function setUpPictures(parts) {
    const {program} = parts;
    const canvas = program.canvas();
    const sharp = document.getElementById('sharp');
    const sharpPool = createBandPool(program);
    const largePool = createBandPool(program);
    let sharpOn = false;
    // The key of the picture the sharp picture shows.
    let shown = null;
    let rendering = false;
    let again = false;
    sharp.dataset.pictures = '0';

    async function renderSharp() {
        if (!sharpOn || canvas.width === 0 || canvas.height === 0) {
            return;
        }
        if (rendering) {
            again = true;
            return;
        }
        const width = canvas.width;
        const height = canvas.height;
        const key = program.pictureKey(width, height);
        if (sameBytes(shown, key)) {
            return;
        }
        rendering = true;
        const image = new ImageData(width, height);
        try {
            await sharpPool.render(key, width, height, (firstRow, rowCount, rgba) => {
                image.data.set(rgba, firstRow * width * 4);
            });
            if (sharpOn) {
                if (sharp.width !== width || sharp.height !== height) {
                    sharp.width = width;
                    sharp.height = height;
                }
                sharp.getContext('2d').putImageData(image, 0, 0);
                sharp.hidden = false;
                shown = key;
                sharp.dataset.pictures = String(Number(sharp.dataset.pictures) + 1);
            }
        } catch (error) {
            if (error.message !== 'cancelled') {
                // Said on the page, and Sharp off: pressed again, it tries anew.
                say('sharp', 'The sharp picture could not be made: ' + error.message + '.');
                sharpOn = false;
                parts.toolbar.setPageState('sharp', false);
            }
        }
        rendering = false;
        if (again) {
            again = false;
            renderSharp();
        }
    }
    program.onPresent(renderSharp);

    function toggleSharp() {
        sharpOn = !sharpOn;
        parts.toolbar.setPageState('sharp', sharpOn);
        if (sharpOn) {
            unsay('sharp');
            renderSharp();
        } else {
            sharpPool.cancel();
            sharp.hidden = true;
            shown = null;
        }
    }

    // Where the pictures come from: the classic program, or the deep mode's
    // source: {savePicture(), render(width, height, onBand, onProgress),
    // cancel(), withLocation(png) -> png, name()}.
    let deepSource = null;

    function savePicture() {
        if (deepSource) {
            deepSource.savePicture();
            return;
        }
        const source = sharpOn && !sharp.hidden ? sharp : canvas;
        source.toBlob((blob) => {
            if (blob) {
                download(blob, fileName('png'));
            }
        }, 'image/png');
    }

    // Save large picture: the dialog, the render and the PNG.
    const dialog = document.getElementById('large');
    const form = document.getElementById('large-form');
    const progress = document.getElementById('large-progress');
    const status = document.getElementById('large-status');
    const renderButton = document.getElementById('large-render');
    let saving = false;

    async function saveLarge(width, height) {
        saving = true;
        renderButton.disabled = true;
        progress.value = 0;
        status.textContent = 'Rendering ' + width + ' \u00d7 ' + height + '\u2026';
        const from = deepSource;
        // Bands come in any order; the PNG takes them top first.
        const waiting = new Map();
        let nextRow = 0;
        let writing = Promise.resolve();
        try {
            const png = createPngWriter(width, height);
            const bands = from ? from.render.bind(from, width, height)
                : largePool.render.bind(largePool, program.pictureKey(width, height), width, height);
            await bands((firstRow, rowCount, rgba) => {
                waiting.set(firstRow, [rowCount, rgba]);
                while (waiting.has(nextRow)) {
                    const [count, pixels] = waiting.get(nextRow);
                    waiting.delete(nextRow);
                    writing = writing.then(() => png.addRows(pixels, count));
                    nextRow += count;
                }
            }, (rows, total) => {
                progress.value = rows / total;
            });
            await writing;
            status.textContent = 'Writing the PNG\u2026';
            const blob = from ? await from.withLocation(await png.finish()) : await png.finish();
            download(blob, from ? from.name() : fileName('png'));
            status.textContent = 'Saved: ' + width + ' \u00d7 ' + height + ', '
                + Math.round(blob.size / 1024) + ' KB.';
            progress.value = 1;
        } catch (error) {
            status.textContent = error.message === 'cancelled' || error.name === 'AbortError'
                ? 'Stopped.'
                : 'The picture could not be made: ' + error.message;
        }
        saving = false;
        renderButton.disabled = false;
    }

    form.addEventListener('submit', (event) => {
        const choice = event.submitter ? event.submitter.value : 'render';
        if (choice === 'render') {
            // The dialog stays open for the progress.
            event.preventDefault();
            if (!saving) {
                const [width, height] = form.elements.size.value.split('x').map(Number);
                saveLarge(width, height);
            }
        } else if (saving) {
            (deepSource || largePool).cancel();
        }
    });

    return {
        savePicture,
        toggleSharp,
        setSource(source) {
            deepSource = source;
        },
        openLarge() {
            if (!dialog.open) {
                status.textContent = '';
                progress.value = 0;
                dialog.showModal();
            }
        },
    };
}
