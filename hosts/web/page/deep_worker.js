// A Web Worker of the deep engine: its own copy of the engine
// (zephyrquill-deep-engine.wasm), which prepares each view it is sent (the
// same orbit and tables on every worker) and renders its bands.
// In:  {generation, view: "re\nim\nzoom\niterations", width, height,
//       firstRow, rowCount, colouring (index, or -1 for the counts)}
// Out: {generation, firstRow, rowCount, pixels: ArrayBuffer (RGBA bytes or
//       32-bit counts), highest, escaped, nearLimit (pixels escaped, and in
//       the second half of the limit)}; {generation, problem} for a view
//       that is not valid, or {generation, error}.
// In:  {call, id, request: text, args: [numbers]}: one of the engine's
//      text functions (zq_deep_<call>).
// Out: {id, answer: text}, or {id, error}.
'use strict';
importScripts('../zephyrquill-deep-engine.js');

const ready = createDeepModule({locateFile: (file) => '../' + file});
const encoder = new TextEncoder();
// The view and size prepared last.
let prepared = null;

function write(engine, text) {
    const bytes = encoder.encode(text);
    const at = engine._zq_deep_input(bytes.length + 1);
    engine.HEAPU8.set(bytes, at);
    engine.HEAPU8[at + bytes.length] = 0;
}

function band(engine, job) {
    const key = job.view + '\n' + job.width + 'x' + job.height;
    if (prepared !== key) {
        prepared = null;
        write(engine, job.view);
        const problem = engine._zq_deep_prepare(job.width, job.height);
        if (problem !== 0) {
            return {generation: job.generation, problem: engine.UTF8ToString(problem)};
        }
        prepared = key;
    }
    const counts = job.colouring < 0;
    const at = counts ? engine._zq_deep_band_counts(job.firstRow, job.rowCount)
        : engine._zq_deep_band_rgba(job.firstRow, job.rowCount, job.colouring);
    if (at === 0) {
        return {generation: job.generation, error: 'the band is outside the picture'};
    }
    const bytes = 4 * job.width * job.rowCount;
    return {generation: job.generation, firstRow: job.firstRow, rowCount: job.rowCount,
            pixels: engine.HEAPU8.slice(at, at + bytes).buffer,
            highest: engine._zq_deep_band_highest(), escaped: engine._zq_deep_band_escaped(),
            nearLimit: engine._zq_deep_band_near_limit()};
}

function call(engine, job) {
    if (job.call === 'autopilot_step' && job.counts) {
        const counts = new Uint8Array(job.counts);
        const at = engine._malloc(counts.length);
        engine.HEAPU8.set(counts, at);
        const answer = engine.UTF8ToString(engine._zq_deep_autopilot_step(at));
        engine._free(at);
        return {id: job.id, answer};
    }
    write(engine, job.request);
    const result = engine['_zq_deep_' + job.call](...job.args);
    return {id: job.id, answer: typeof result === 'number' && job.number ? result
        : engine.UTF8ToString(result)};
}

self.onmessage = (event) => {
    const job = event.data;
    ready.then((engine) => {
        if (job.call) {
            self.postMessage(call(engine, job));
            return;
        }
        const reply = band(engine, job);
        self.postMessage(reply, reply.pixels ? [reply.pixels] : []);
    }, (error) => self.postMessage({generation: job.generation, id: job.id,
                                    error: 'its WebAssembly did not start (' + error + ')'}));
};
