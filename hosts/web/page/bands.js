// The large picture rendered by Web Workers, each with its own copy of the
// engine (band_worker.js): the picture is cut into bands of rows, handed to
// the workers as they come free, and each band is passed on as it arrives.
// The bands are cut by the program's own rule (program.bandRows). Workers
// whose engine cannot load (offline before it was ever kept) fail the render
// at once with a message for the user, and the next render starts new ones.
import {notLoaded} from './offline.js';

// A pool of workers that renders one picture at a time: render(key, width,
// height, onBand, onProgress) renders the width x height large picture whose
// key (program.pictureKey's bytes) is `key`, calls onBand(firstRow, rowCount,
// rgbaBytes) for each band in any order and onProgress(rowsDone, height),
// and resolves when every band is in; a newer render or cancel() drops it
// (it rejects).
export function createBandPool(program) {
    let workers = null;
    let generation = 0;
    // The render in progress: how to drop it.
    let dropActive = null;

    function drop() {
        generation++;
        if (dropActive) {
            dropActive();
            dropActive = null;
        }
    }

    function start(fail) {
        if (!workers) {
            const count = Math.max(1, Math.min(8, navigator.hardwareConcurrency || 2));
            workers = [];
            for (let i = 0; i < count; i++) {
                workers.push(new Worker('page/band_worker.js'));
            }
        }
        for (const worker of workers) {
            worker.onerror = () => {
                unusable();
                fail(notLoaded('the workers\' engine'));
            };
        }
        return workers;
    }

    function unusable() {
        if (workers) {
            workers.forEach((worker) => worker.terminate());
            workers = null;
        }
    }

    function render(key, width, height, onBand, onProgress) {
        drop();
        const mine = generation;
        const rows = program.bandRows(width, height);
        const bands = [];
        for (let first = 0; first < height; first += rows) {
            bands.push([first, Math.min(rows, height - first)]);
        }
        return new Promise((resolve, reject) => {
            let next = 0;
            let done = 0;
            let rowsDone = 0;
            let failed = false;
            function fail(why) {
                if (!failed) {
                    failed = true;
                    reject(new Error(why));
                }
            }
            dropActive = () => fail('cancelled');
            function give(worker) {
                if (mine !== generation || next >= bands.length) {
                    return;
                }
                const [firstRow, rowCount] = bands[next++];
                worker.onmessage = (event) => {
                    const reply = event.data;
                    // A band of a dropped render, which the worker finished
                    // before this one's.
                    if (reply.generation !== mine) {
                        return;
                    }
                    if (reply.error) {
                        if (reply.unloaded) {
                            unusable();
                        }
                        fail(reply.unloaded ? notLoaded('the workers\' engine') : reply.error);
                        return;
                    }
                    if (!failed) {
                        onBand(reply.firstRow, reply.rowCount, new Uint8ClampedArray(reply.pixels));
                        done++;
                        rowsDone += reply.rowCount;
                        if (onProgress) {
                            onProgress(rowsDone, height);
                        }
                        if (done === bands.length) {
                            dropActive = null;
                            resolve();
                        }
                    }
                    give(worker);
                };
                worker.postMessage({key: key.slice().buffer, width, height, firstRow, rowCount,
                                    generation: mine});
            }
            start(fail).forEach(give);
        });
    }

    return {
        render,
        cancel: drop,
    };
}
