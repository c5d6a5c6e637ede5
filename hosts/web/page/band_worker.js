// A Web Worker of the large picture: its own copy of the engine
// (zephyrquill-bands.wasm) renders the bands it is sent.
// In:  {key: ArrayBuffer (the picture's key), width, height, firstRow, rowCount,
//       generation}
// Out: {generation, firstRow, rowCount, pixels: ArrayBuffer (RGBA)}, or
//      {generation, error}, with unloaded: true when the engine could not be
//      loaded (its file missing: offline before it was kept).
'use strict';
importScripts('../zephyrquill-bands.js');

const ready = createBandModule({locateFile: (file) => '../' + file});

self.onmessage = (event) => {
    const job = event.data;
    ready.then((engine) => {
        const key = new Uint8Array(job.key);
        engine.HEAPU8.set(key, engine._zq_band_key(key.length));
        const at = engine._zq_band_render(job.width, job.height, job.firstRow, job.rowCount);
        if (at === 0) {
            self.postMessage({generation: job.generation,
                              error: 'the key is not of this picture, or the band is outside it'});
            return;
        }
        const bytes = 4 * job.width * job.rowCount;
        const pixels = engine.HEAPU8.slice(at, at + bytes).buffer;
        self.postMessage({generation: job.generation, firstRow: job.firstRow,
                          rowCount: job.rowCount, pixels}, [pixels]);
    }, (error) => self.postMessage({generation: job.generation, error: String(error),
                                    unloaded: true}));
};
