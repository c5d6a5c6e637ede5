// Keeping a deep place: "Save picture" (the view's picture as PNG with its
// location in a text chunk, keyword "zephyrquill-deep location", as the
// native program writes it, so `zephyrquill-deep FILE.png` opens it at its
// place), "Save large picture" (the same, rendered by the engine at a size
// picked in the classic dialog, with progress, cancellable) and "Share" (the
// address, through the system's share sheet where there is one, or copied).
import {download} from './download.js';
import {chunk, createPngWriter} from './png.js';

export const pngKeyword = 'zephyrquill-deep location';

// zephyrquill-deep-20261225-101500.png, as the native window names them.
export function deepFileName() {
    const t = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return 'zephyrquill-deep-' + t.getFullYear() + two(t.getMonth() + 1) + two(t.getDate()) + '-'
        + two(t.getHours()) + two(t.getMinutes()) + two(t.getSeconds()) + '.png';
}

// The PNG with the location's text chunk after its header (8 bytes of
// signature, 25 of IHDR), where the native program puts it.
async function withText(png, text) {
    const bytes = new Uint8Array(pngKeyword.length + 1 + text.length);
    for (let i = 0; i < pngKeyword.length; i++) {
        bytes[i] = pngKeyword.charCodeAt(i);
    }
    for (let i = 0; i < text.length; i++) {
        bytes[pngKeyword.length + 1 + i] = text.charCodeAt(i) & 0xff;
    }
    return new Blob([png.slice(0, 33), ...chunk('tEXt', bytes), png.slice(33)],
                    {type: 'image/png'});
}

export function setUpDeepKeep(engine, deepView, hooks) {
    let saveWhenDone = false;

    async function write(picture) {
        const png = createPngWriter(picture.width, picture.height);
        await png.addRows(picture.rgba, picture.height);
        const name = deepFileName();
        download(await withText(await png.finish(), await engine.locationText(picture.view)),
                 name);
        hooks.say('saved ' + name);
    }

    function savePicture() {
        const full = deepView.full();
        if (full) {
            write(full).catch((error) => hooks.say('cannot save: ' + error.message));
        } else {
            saveWhenDone = true;
            hooks.say('saving once the picture is done');
        }
    }

    // pictures.js's large picture, from the engine.
    const largeSource = {
        savePicture,
        async withLocation(png) {
            return withText(png, await engine.locationText(deepView.view()));
        },
        async render(width, height, onBand, onProgress) {
            hooks.stopAutopilot();
            const view = deepView.view();
            try {
                await engine.render(view, width, height, {onBand, onProgress});
            } finally {
                // The large picture took the engine from the view's render.
                deepView.redraw();
            }
        },
        cancel() {
            engine.cancel();
        },
        name: deepFileName,
    };

    const dialog = document.getElementById('share');
    const field = document.getElementById('share-link');
    const status = document.getElementById('share-status');
    const copy = document.getElementById('share-copy');
    const system = document.getElementById('share-system');

    async function copyLink() {
        try {
            await navigator.clipboard.writeText(field.value);
            status.textContent = 'A link to this place. It is on the clipboard.';
        } catch (error) {
            field.select();
            status.textContent = 'A link to this place: copy it from the field.';
        }
    }
    copy.addEventListener('click', copyLink);
    system.addEventListener('click', () => {
        navigator.share({title: 'Zephyrquill Deep', url: field.value}).catch(() => {});
    });

    function share() {
        field.value = location.href;
        field.disabled = false;
        document.getElementById('share-download-line').hidden = true;
        status.textContent = 'A link to this place.';
        copy.hidden = false;
        system.hidden = typeof navigator.share !== 'function';
        if (!dialog.open) {
            dialog.showModal();
        }
        field.select();
        if (!system.hidden) {
            system.click();
        }
    }

    return {
        savePicture,
        share,
        largeSource,
        // The classic window's Share has no use for these.
        hide() {
            copy.hidden = true;
            system.hidden = true;
        },
        rendered(full) {
            if (saveWhenDone) {
                saveWhenDone = false;
                write(full).catch((error) => hooks.say('cannot save: ' + error.message));
            }
        },
    };
}
