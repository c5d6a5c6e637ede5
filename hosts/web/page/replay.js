// A shared session: the address's fragment (#session=...) holds the
// recording, deflated and in base64url. The program reads it before its
// start-up with its own script parser (which refuses what the headless
// program refuses) and starts at the recording's first calendar time; the
// page plays its messages one at a time while the clock stands still (with
// progress), then carries on live from there.
const prefix = '#session=';

// The most a link's session may inflate to: links of up to 16,000
// characters hold sessions of a few hundred kilobytes, and a link made to
// inflate a thousandfold is refused before it takes the page's memory.
export const sessionByteLimit = 1 << 20;

export function base64url(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 32768) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
    }
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// What makes a link's session unreadable, said on the page.
export class SessionError extends Error {}

function fromBase64url(text) {
    let plain;
    try {
        plain = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    } catch (error) {
        throw new SessionError('it is damaged (not base64url)');
    }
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

// Inflates in small pieces, so a piece gives at most about a megabyte
// (deflate's ratio is at most about 1000) and the limit holds while it
// inflates. A cut stream, and data after its end, are refused.
async function inflated(bytes) {
    const stream = new DecompressionStream('deflate-raw');
    const writer = stream.writable.getWriter();
    const feeding = (async () => {
        for (let at = 0; at < bytes.length; at += 1024) {
            await writer.write(bytes.subarray(at, at + 1024));
        }
        await writer.close();
    })();
    feeding.catch(() => {});
    const reader = stream.readable.getReader();
    const pieces = [];
    let size = 0;
    try {
        for (;;) {
            const {done, value} = await reader.read();
            if (done) {
                break;
            }
            size += value.length;
            if (size > sessionByteLimit) {
                reader.cancel().catch(() => {});
                throw new SessionError('it inflates to more than ' + sessionByteLimit
                                       + ' bytes, more than a session the page replays');
            }
            pieces.push(value);
        }
        await feeding;
    } catch (error) {
        throw error instanceof SessionError ? error
            : new SessionError('it is damaged or cut off (not one whole deflate stream)');
    }
    const text = new Uint8Array(size);
    let at = 0;
    for (const piece of pieces) {
        text.set(piece, at);
        at += piece.length;
    }
    return text;
}

// The recording of the address (its bytes, as they inflate), or null when it
// holds none. Throws a SessionError when it cannot be read.
export async function sharedSession() {
    if (!location.hash.startsWith(prefix)) {
        return null;
    }
    return inflated(fromBase64url(location.hash.slice(prefix.length)));
}

// Plays the recording the program has taken; resolves once the page is live.
// Progress counts the messages (every tick one).
export function replay(parts) {
    return new Promise((resolve, reject) => {
        const {program, query} = parts;
        const bar = document.getElementById('replay');
        const progress = document.getElementById('replay-progress');
        const total = program.replay.messages();
        bar.hidden = false;
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
            try {
                // One message at a time, each once the program waits again.
                if (program.idle()) {
                    const left = program.replay.step();
                    progress.value = total > 0 ? (total - Math.min(left, total)) / total : 1;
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
