// A Web Worker of the large picture: its own copy of the engine
// (zephyrquill-bands.wasm) renders the bands it is sent.
// In:  {frame: ArrayBuffer (the frame's record), width, height, firstRow, rowCount,
//       generation}
// Out: {generation, firstRow, rowCount, pixels: ArrayBuffer (RGBA)}, or
//      {generation, error}.
'use strict';
importScripts('../zephyrquill-bands.js');

const ready = createBandModule({locateFile: (file) => '../' + file});

self.onmessage = (event) => {
    const job = event.data;
    ready.then((engine) => {
        const record = new Uint8Array(job.frame);
        if (record.length !== engine._zq_band_frame_size()) {
            self.postMessage({generation: job.generation, error: 'the frame record has the wrong size'});
            return;
        }
        engine.HEAPU8.set(record, engine._zq_band_frame());
        const at = engine._zq_band_render(job.width, job.height, job.firstRow, job.rowCount);
        if (at === 0) {
            self.postMessage({generation: job.generation, error: 'a band outside the picture'});
            return;
        }
        const bytes = 4 * job.width * job.rowCount;
        const pixels = engine.HEAPU8.slice(at, at + bytes).buffer;
        self.postMessage({generation: job.generation, firstRow: job.firstRow,
                          rowCount: job.rowCount, pixels}, [pixels]);
    }, (error) => self.postMessage({generation: job.generation, error: String(error)}));
};
