// Pictures to keep: "Save picture" (a PNG of what the window shows), and
// the large picture of the view: "Sharp" shows it at the canvas's device
// size, "Save large picture" renders it at a size the user picks. The large
// pictures are rendered in bands by Web Workers (bands.js).
import {download, fileName} from './download.js';

export function setUpPictures(parts) {
    const canvas = parts.program.canvas();

    function savePicture() {
        canvas.toBlob((blob) => {
            if (blob) {
                download(blob, fileName('png'));
            }
        }, 'image/png');
    }

    return {
        savePicture,
        toggleSharp() {},
        openLarge() {},
    };
}
