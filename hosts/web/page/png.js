// A PNG written as its rows come (8-bit RGB, no filter), compressed by the
// browser's CompressionStream, so a large picture never has to be whole in
// memory: createPngWriter(width, height) -> {addRows(rgba, rowCount),
// finish() -> Promise<Blob>}. Rows must come in order, top first.
const crcTable = new Uint32Array(256);
for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) {
        c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    }
    crcTable[n] = c >>> 0;
}

function crc32(parts) {
    let c = 0xffffffff;
    for (const bytes of parts) {
        for (let i = 0; i < bytes.length; i++) {
            c = crcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
        }
    }
    return (c ^ 0xffffffff) >>> 0;
}

export function chunk(type, data) {
    const head = new Uint8Array(8);
    const view = new DataView(head.buffer);
    view.setUint32(0, data.length);
    const name = new TextEncoder().encode(type);
    head.set(name, 4);
    const tail = new Uint8Array(4);
    new DataView(tail.buffer).setUint32(0, crc32([name, data]));
    return [head, data, tail];
}

export function createPngWriter(width, height) {
    const header = new Uint8Array(13);
    const view = new DataView(header.buffer);
    view.setUint32(0, width);
    view.setUint32(4, height);
    header[8] = 8; // bits per channel
    header[9] = 2; // RGB
    const parts = [new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]), ...chunk('IHDR', header)];
    const deflate = new CompressionStream('deflate');
    const writer = deflate.writable.getWriter();
    const compressed = [];
    const reading = (async () => {
        const reader = deflate.readable.getReader();
        for (;;) {
            const {done, value} = await reader.read();
            if (done) {
                break;
            }
            compressed.push(...chunk('IDAT', value));
        }
    })();
    return {
        // rowCount rows of RGBA bytes.
        addRows(rgba, rowCount) {
            const line = 1 + 3 * width;
            const rows = new Uint8Array(line * rowCount);
            for (let r = 0; r < rowCount; r++) {
                let at = r * line + 1;
                let from = r * width * 4;
                for (let x = 0; x < width; x++, from += 4) {
                    rows[at++] = rgba[from];
                    rows[at++] = rgba[from + 1];
                    rows[at++] = rgba[from + 2];
                }
            }
            return writer.write(rows);
        },
        async finish() {
            await writer.close();
            await reading;
            return new Blob([...parts, ...compressed, ...chunk('IEND', new Uint8Array(0))],
                            {type: 'image/png'});
        },
    };
}
