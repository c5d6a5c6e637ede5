// A shared session: the address's fragment (#session=...) holds the
// recording, deflated and in base64url. The page starts the program with the
// recording's first calendar time, plays its messages one at a time while the
// clock stands still (with progress), then carries on live from there.
const prefix = '#session=';

export function base64url(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 32768) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
    }
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64url(text) {
    const plain = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = new Uint8Array(plain.length);
    for (let i = 0; i < plain.length; i++) {
        bytes[i] = plain.charCodeAt(i);
    }
    return bytes;
}

export async function deflated(text) {
    const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
}

export function sessionLink(encoded) {
    return location.origin + location.pathname + prefix + encoded;
}

// The recording of the address, or null when it holds none.
export async function sharedSession() {
    if (!location.hash.startsWith(prefix)) {
        return null;
    }
    const bytes = fromBase64url(location.hash.slice(prefix.length));
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    return new Response(stream).text();
}

// The calendar time of the start-up: a `time` line before the first message.
export function startTime(text) {
    for (const raw of text.split('\n')) {
        const line = raw.trim();
        if (line === '' || line.startsWith('#')) {
            continue;
        }
        const words = line.split(/\s+/);
        return words[0] === 'time' && words.length === 2 ? words[1] : null;
    }
    return null;
}

// Plays the recording; resolves once the page is live.
export function replay(parts, text) {
    const {program, query} = parts;
    const bar = document.getElementById('replay');
    const progress = document.getElementById('replay-progress');
    const count = program.replay.load(text);
    bar.hidden = false;
    const channel = new MessageChannel();
    return new Promise((resolve, reject) => {
        channel.port1.onmessage = () => {
            try {
                // One message at a time, each once the program waits again.
                if (program.idle()) {
                    const left = program.replay.step();
                    progress.value = count > 0 ? (count - Math.min(left, count)) / count : 1;
                    if (left === 0) {
                        bar.hidden = true;
                        program.replay.finish(query.has('seed'));
                        resolve();
                        return;
                    }
                }
                channel.port2.postMessage(0);
            } catch (error) {
                bar.hidden = true;
                program.replay.finish(query.has('seed'));
                reject(error);
            }
        };
        channel.port2.postMessage(0);
    });
}
