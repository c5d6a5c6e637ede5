// The page's deep engine: zq_deep compiled to WebAssembly, in Web Workers
// (deep_worker.js), each with its own copy and no shared memory, so any
// static server serves it. The picture is cut into bands of rows, handed
// to the workers as they come free; every worker prepares the view itself
// (the same orbit and tables everywhere), so nothing but the bands travels.
// One more worker answers the light calls (moves, texts, the autopilot)
// while the others render. The interface is WEB-DEEP-API.md's.

const workerScript = new URL('deep_worker.js', import.meta.url);

function abortError() {
    const error = new Error('the render was replaced by a newer one');
    error.name = 'AbortError';
    return error;
}

function loadError(why) {
    return new Error('The deep engine could not be loaded: ' + why);
}

function viewText(view) {
    // A line break is no decimal: kept as a space, the engine names the field.
    const field = (value) => String(value).replace(/[\r\n]/g, ' ');
    return [field(view.re), field(view.im), field(view.zoom), field(view.iterations)].join('\n');
}

// The engine's answer: a view's four lines, or "!" and the problem.
function answered(answer) {
    if (answer.startsWith('!')) {
        throw new Error(answer.slice(1));
    }
    return answer;
}

function viewOf(answer, colouring) {
    const [re, im, zoom, iterations] = answered(answer).split('\n');
    return {re, im, zoom, iterations: Number(iterations), colouring};
}

// Bands of about 4096 pixels, whole rows: a quarter of the native
// pipeline's (render/band_renderer.h), so that a newer render finds the
// workers free within a few tens of milliseconds (a worker cannot be
// stopped inside its band), at no measurable cost in speed.
function bandRows(width, height) {
    return Math.max(1, Math.min(height, Math.floor(4096 / width)));
}

function startWorker(onMessage, onFailure) {
    const worker = new Worker(workerScript);
    worker.onmessage = (event) => onMessage(worker, event.data);
    worker.onerror = (event) => {
        event.preventDefault();
        onFailure('its files could not be fetched (' + (event.message || 'no worker') + ')');
    };
    return worker;
}

export async function loadDeepEngine() {
    const count = Math.max(1, Math.min(8, navigator.hardwareConcurrency || 2));
    let failed = null;
    const waiting = new Map(); // call id -> {resolve, reject}
    let nextId = 1;
    const renders = []; // active jobs, oldest first
    const free = [];

    function failAll(why) {
        if (failed) {
            return;
        }
        failed = loadError(why);
        [control, ...workers].forEach((worker) => worker.terminate());
        for (const pending of waiting.values()) {
            pending.reject(failed);
        }
        waiting.clear();
        for (const job of renders.splice(0)) {
            job.reject(failed);
        }
    }

    // The light calls, on the control worker.
    function onCallReply(worker, reply) {
        const pending = waiting.get(reply.id);
        if (!pending) {
            return;
        }
        waiting.delete(reply.id);
        if (reply.error) {
            failAll(reply.error);
            pending.reject(failed);
        } else {
            pending.resolve(reply.answer);
        }
    }
    const workers = [];
    const control = startWorker(onCallReply, failAll);
    function call(name, request, args, extra) {
        if (failed) {
            return Promise.reject(failed);
        }
        return new Promise((resolve, reject) => {
            const id = nextId++;
            waiting.set(id, {resolve, reject});
            const message = Object.assign({call: name, id, request, args: args || []}, extra);
            control.postMessage(message, message.counts ? [message.counts] : []);
        });
    }

    // The bands, on the render workers: each worker has at most one band.
    function give(worker) {
        const job = renders.find((active) => active.next < active.bands.length);
        if (!job) {
            free.push(worker);
            return;
        }
        const [firstRow, rowCount] = job.bands[job.next++];
        worker.job = job;
        worker.postMessage({generation: job.generation, view: job.view, width: job.width,
                            height: job.height, firstRow, rowCount, colouring: job.colouring});
    }
    function onBandReply(worker, reply) {
        const job = worker.job;
        worker.job = null;
        if (job && job.generation === reply.generation && renders.includes(job)) {
            if (reply.error) {
                failAll(reply.error);
            } else if (reply.problem) {
                job.finish(new Error(reply.problem));
            } else {
                job.band(reply);
            }
        }
        give(worker);
    }
    for (let i = 0; i < count; i++) {
        workers.push(startWorker(onBandReply, failAll));
    }
    let generation = 0;

    // A render of kind 'picture' or 'counts'; a newer one of its kind drops it.
    function startRender(kind, view, width, height, colouring, callbacks) {
        for (const job of renders.filter((active) => active.kind === kind)) {
            job.finish(abortError());
        }
        if (failed) {
            return Promise.reject(failed);
        }
        const sizeOk = (n) => Number.isInteger(n) && n >= 1 && n <= 16384;
        if (!sizeOk(width) || !sizeOk(height)) {
            return Promise.reject(new Error('the size is not 1 .. 16384 on each side'));
        }
        return new Promise((resolve, reject) => {
            const rows = bandRows(width, height);
            const bands = [];
            for (let first = 0; first < height; first += rows) {
                bands.push([first, Math.min(rows, height - first)]);
            }
            const bytes = kind === 'counts' ? new Uint32Array(width * height)
                : new Uint8ClampedArray(4 * width * height);
            let rowsDone = 0;
            let highest = 0;
            let escaped = 0;
            let nearLimit = 0;
            const job = {kind, generation: ++generation, view: viewText(view), width, height,
                         colouring, bands, next: 0, reject};
            job.finish = (error) => {
                const at = renders.indexOf(job);
                if (at >= 0) {
                    renders.splice(at, 1);
                    if (error) {
                        reject(error);
                    }
                }
            };
            job.band = (reply) => {
                const part = kind === 'counts' ? new Uint32Array(reply.pixels)
                    : new Uint8ClampedArray(reply.pixels);
                bytes.set(part, reply.firstRow * width * (kind === 'counts' ? 1 : 4));
                highest = Math.max(highest, reply.highest);
                escaped += reply.escaped;
                nearLimit += reply.nearLimit;
                rowsDone += reply.rowCount;
                if (callbacks && callbacks.onBand) {
                    callbacks.onBand(reply.firstRow, reply.rowCount, part);
                }
                if (callbacks && callbacks.onProgress) {
                    callbacks.onProgress(rowsDone, height);
                }
                if (rowsDone === height) {
                    job.finish(null);
                    resolve(kind === 'counts' ? bytes
                        : {width, height, rgba: bytes, iterationsReached: highest, escaped,
                           nearLimit});
                }
            };
            renders.push(job);
            free.splice(0).forEach(give);
        });
    }

    const names = await call('colourings', '');
    // Every render worker loaded too: each answers a call before its first band.
    await Promise.all(workers.map((worker) => new Promise((resolve, reject) => {
        const id = nextId++;
        waiting.set(id, {resolve, reject});
        const previous = worker.onmessage;
        worker.onmessage = (event) => {
            worker.onmessage = previous;
            onCallReply(worker, event.data);
        };
        worker.postMessage({call: 'colourings', id, request: '', args: []});
    })));
    workers.forEach((worker) => free.push(worker));
    const colourings = names.split('\n');
    let flightColouring = 0;

    function colouringOf(view) {
        const index = view.colouring === undefined ? 0 : view.colouring;
        if (!Number.isInteger(index) || index < 0 || index >= colourings.length) {
            throw new Error('the colourings are ' + colourings.join(', '));
        }
        return index;
    }

    return {
        colourings,
        workers: count,
        render(view, width, height, callbacks) {
            let colouring;
            try {
                colouring = colouringOf(view);
            } catch (error) {
                return Promise.reject(error);
            }
            return startRender('picture', view, width, height, colouring, callbacks);
        },
        cancel() {
            for (const job of renders.slice()) {
                job.finish(abortError());
            }
        },
        renderCounts(view, width, height) {
            return startRender('counts', view, width, height, -1, null);
        },
        panned: (view, height, dx, dy) => call('panned', viewText(view), [height, dx, dy])
            .then((answer) => viewOf(answer, view.colouring)),
        zoomed: (view, height, x, y, quarters) =>
            call('zoomed', viewText(view), [height, x, y, quarters])
                .then((answer) => viewOf(answer, view.colouring)),
        point: (view, height, x, y) => call('point', viewText(view), [height, x, y])
            .then((answer) => {
                const [re, im] = answered(answer).split('\n');
                return {re, im};
            }),
        pointShown: (view, height, x, y) => call('point_shown', viewText(view), [height, x, y])
            .then(answered),
        zoomShort: (zoom) => call('zoom_short', String(zoom)).then(answered),
        check: (text) => call('check', String(text)).then((answer) =>
            answer.startsWith('!') ? {problem: answer.slice(1)} : {view: viewOf(answer, 0)}),
        locationText: (view) => call('location_text', viewText(view)).then(answered),
        autopilotStart(view, seed, width, height) {
            flightColouring = view.colouring;
            return call('autopilot_start', viewText(view), [seed >>> 0, width, height])
                .then((answer) => viewOf(answer, view.colouring));
        },
        autopilotWantsPicture: () => call('autopilot_wants_picture', '', [], {number: true})
            .then((answer) => answer !== 0),
        autopilotStep: (counts) => call('autopilot_step', '', [0],
            counts ? {counts: new Uint32Array(counts).buffer} : {})
            .then((answer) => viewOf(answer, flightColouring)),
    };
}
