// "Record video": the window's picture as WebM, through the browser's
// MediaRecorder, downloaded when the recording stops.
import {download, fileName} from './download.js';

export function setUpVideo(parts) {
    const canvas = parts.program.canvas();
    let recorder = null;

    function stop() {
        if (recorder && recorder.state !== 'inactive') {
            recorder.stop();
        }
    }

    function start() {
        if (typeof MediaRecorder === 'undefined' || !canvas.captureStream) {
            parts.toolbar.button('Record video').disabled = true;
            return;
        }
        const types = ['video/webm;codecs=vp9', 'video/webm;codecs=vp8', 'video/webm'];
        const type = types.find((t) => MediaRecorder.isTypeSupported(t));
        const stream = canvas.captureStream(25);
        const chunks = [];
        recorder = new MediaRecorder(stream, type ? {mimeType: type} : {});
        recorder.addEventListener('dataavailable', (event) => {
            if (event.data.size > 0) {
                chunks.push(event.data);
            }
        });
        recorder.addEventListener('stop', () => {
            stream.getTracks().forEach((track) => track.stop());
            recorder = null;
            parts.toolbar.setPageState('video', false);
            download(new Blob(chunks, {type: 'video/webm'}), fileName('webm'));
        });
        recorder.start(1000);
        parts.toolbar.setPageState('video', true);
    }

    return {
        toggle() {
            if (recorder) {
                stop();
            } else {
                start();
            }
        },
        recording: () => recorder !== null,
    };
}
