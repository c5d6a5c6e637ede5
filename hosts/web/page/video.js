// "Record video": the window's picture as WebM, through the browser's
// MediaRecorder, downloaded when the recording stops, with its duration
// written in (webm_duration.js) so that players can seek it.
import {download, fileName} from './download.js';
import {withDuration} from './webm_duration.js';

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
        let started = 0;
        recorder.addEventListener('start', () => {
            started = performance.now();
        });
        recorder.addEventListener('stop', async () => {
            const milliseconds = performance.now() - started;
            stream.getTracks().forEach((track) => track.stop());
            recorder = null;
            parts.toolbar.setPageState('video', false);
            const bytes = new Uint8Array(await new Blob(chunks).arrayBuffer());
            download(new Blob([withDuration(bytes, milliseconds)], {type: 'video/webm'}),
                     fileName('webm'));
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
