// The recorded WebM's length, so players can seek it: MediaRecorder writes
// the Segment's Info before it knows how long the recording will be, so Info
// has no Duration. withDuration adds it once the recording is over (EBML:
// each element an ID, a size as a variable-length integer, its data).
const EBML_HEADER = 0x1a45dfa3;
const SEGMENT = 0x18538067;
const SEEK_HEAD = 0x114d9b74;
const INFO = 0x1549a966;
const TIMECODE_SCALE = 0x2ad7b1;
const DURATION = 0x4489;

// The element at `at`: its ID, where its data starts and ends (end -1 for
// an unknown size), or null where the bytes are not one.
function element(bytes, at) {
    let idLength = 1;
    while (idLength <= 4 && !(bytes[at] & (0x100 >> idLength))) {
        idLength++;
    }
    let sizeLength = 1;
    const first = bytes[at + idLength];
    while (sizeLength <= 8 && !(first & (0x100 >> sizeLength))) {
        sizeLength++;
    }
    if (idLength > 4 || sizeLength > 8 || at + idLength + sizeLength > bytes.length) {
        return null;
    }
    let id = 0;
    for (let i = 0; i < idLength; i++) {
        id = id * 256 + bytes[at + i];
    }
    let size = first & (0xff >> sizeLength);
    let unknown = size === 0xff >> sizeLength;
    for (let i = 1; i < sizeLength; i++) {
        size = size * 256 + bytes[at + idLength + i];
        unknown = unknown && bytes[at + idLength + i] === 0xff;
    }
    const data = at + idLength + sizeLength;
    return {id, at, sizeAt: at + idLength, sizeLength, data, size,
            end: unknown ? -1 : data + size};
}

// Writes size into the `length` bytes at `at` as a variable-length integer.
function putSize(bytes, at, length, size) {
    for (let i = length - 1; i > 0; i--) {
        bytes[at + i] = size % 256;
        size = Math.floor(size / 256);
    }
    bytes[at] = (0x100 >> length) | size;
}

// The recording with a Duration of `milliseconds` in its Info; as it was
// when it has one already, or is laid out otherwise than MediaRecorder lays
// it out (a seek index whose positions the insertion would move).
export function withDuration(bytes, milliseconds) {
    const header = element(bytes, 0);
    const segment = header && header.id === EBML_HEADER && element(bytes, header.end);
    if (!segment || segment.id !== SEGMENT) {
        return bytes;
    }
    let info = element(bytes, segment.data);
    while (info && info.end > 0 && info.id !== INFO && info.id !== SEEK_HEAD) {
        info = element(bytes, info.end);
    }
    if (!info || info.id !== INFO || info.end < 0 || info.end > bytes.length) {
        return bytes;
    }
    let scale = 1000000;
    for (let at = info.data; at < info.end;) {
        const child = element(bytes, at);
        if (!child || child.id === DURATION || child.end < 0 || child.end > info.end) {
            return bytes;
        }
        if (child.id === TIMECODE_SCALE) {
            scale = 0;
            for (let i = child.data; i < child.end; i++) {
                scale = scale * 256 + bytes[i];
            }
        }
        at = child.end;
    }
    // Info's size is written again in 8 bytes, which hold any size.
    const added = 8 - info.sizeLength + 11;
    const out = new Uint8Array(bytes.length + added);
    out.set(bytes.subarray(0, info.sizeAt));
    putSize(out, info.sizeAt, 8, info.size + 11);
    out.set(bytes.subarray(info.data, info.end), info.sizeAt + 8);
    const duration = info.sizeAt + 8 + info.size;
    out.set([0x44, 0x89, 0x88], duration);
    new DataView(out.buffer).setFloat64(duration + 3, (milliseconds * 1e6) / scale);
    out.set(bytes.subarray(info.end), duration + 11);
    if (segment.end >= 0) {
        if (segment.size + added >= 2 ** (7 * segment.sizeLength) - 1) {
            return bytes;
        }
        putSize(out, segment.sizeAt, segment.sizeLength, segment.size + added);
    }
    return out;
}
