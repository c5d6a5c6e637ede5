// The rows gather in one of two batches of pieces. With a runner, a full
// batch goes to a helper thread, which has the runner deflate its pieces
// while the rows go on into the other batch; the next full batch waits for
// it, writes it (one IDAT chunk a piece, in order) and takes its place. So
// rendering and deflating overlap, and memory is the two batches. Each batch
// begins with the last rows of the one before: the rows its first piece
// needs for its dictionary and for the filter of the row above.
#include "picture/png_stream.h"

#include "picture/png_pieces.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>
#include <zlib.h>

namespace {

struct Batch {
    PngStream *stream;
    std::vector<unsigned char> rows;
    int first_row = 0;   // the image row of rows' first row, a carried one included
    int count = 0;       // the rows held, the carried ones included
    int first_piece = 0; // the image's number of the batch's first piece
    int pieces = 0;
    std::vector<DeflatedPiece> deflated;
};

} // namespace

struct PngStream {
    ByteSink sink;
    TaskRunner runner;
    bool has_runner;
    int width;
    int channels;
    PieceLayout layout;
    int carry_rows;
    int batch_rows;
    Batch batches[2];
    int filling = 0;
    uLong adler = 1;
    bool failed = false;
    PieceDeflaters deflaters;

    std::thread helper;
    std::mutex lock;
    std::condition_variable changed;
    Batch *submitted = nullptr; // given to the helper, not yet deflated
    Batch *deflated = nullptr;  // deflated, not yet written
    bool stopping = false;
};

namespace {

void deflate_task(void *context, int index) {
    Batch *batch = static_cast<Batch *>(context);
    const RowWindow window = {batch->rows.data(), batch->first_row, batch->count};
    deflate_piece(batch->stream->layout, window, batch->first_piece + index,
                  &batch->stream->deflaters, &batch->deflated[index]);
}

void deflate_batch(PngStream *s, Batch *batch) {
    if (s->has_runner && batch->pieces > 1) {
        s->runner.run(s->runner.runner, batch->pieces, deflate_task, batch);
    } else {
        for (int i = 0; i < batch->pieces; ++i) {
            deflate_task(batch, i);
        }
    }
}

void help(PngStream *s) {
    std::unique_lock<std::mutex> guard(s->lock);
    for (;;) {
        s->changed.wait(guard, [&] { return s->stopping || s->submitted != nullptr; });
        if (s->submitted == nullptr) {
            return;
        }
        Batch *batch = s->submitted;
        guard.unlock();
        deflate_batch(s, batch);
        guard.lock();
        s->submitted = nullptr;
        s->deflated = batch;
        s->changed.notify_all();
    }
}

void put_be32(unsigned char *out, uint32_t value) {
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

// A chunk of the given type whose data is the parts one after the other.
bool write_chunk(PngStream *s, const char *type, const unsigned char *const *parts,
                 const size_t *sizes, int count) {
    size_t length = 0;
    for (int i = 0; i < count; ++i) {
        length += sizes[i];
    }
    unsigned char head[8];
    put_be32(head, static_cast<uint32_t>(length));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (!s->sink.write(s->sink.context, head, sizeof head)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        crc = crc32(crc, parts[i], static_cast<uInt>(sizes[i]));
        if (sizes[i] > 0 && !s->sink.write(s->sink.context, parts[i], sizes[i])) {
            return false;
        }
    }
    unsigned char tail[4];
    put_be32(tail, static_cast<uint32_t>(crc));
    return s->sink.write(s->sink.context, tail, sizeof tail) != 0;
}

bool write_pieces(PngStream *s, const Batch *batch) {
    for (int i = 0; i < batch->pieces; ++i) {
        const DeflatedPiece &piece = batch->deflated[i];
        if (piece.failed) {
            return false;
        }
        // The zlib header (deflate, a 32 KB window, the flag of the level:
        // 2 .. 5, or 7 .. 9) before the first piece, the combined checksum
        // after the last.
        static const unsigned char header_fast[2] = {0x78, 0x5e};
        static const unsigned char header_best[2] = {0x78, 0xda};
        const unsigned char *header = s->layout.level >= 7 ? header_best : header_fast;
        s->adler = adler32_combine(s->adler, piece.adler, static_cast<z_off_t>(piece.input_size));
        unsigned char checksum[4];
        put_be32(checksum, static_cast<uint32_t>(s->adler));
        const int number = batch->first_piece + i;
        const bool last = (number + 1) * s->layout.piece_rows >= s->layout.height;
        const unsigned char *parts[3] = {header, piece.bytes.data(), checksum};
        const size_t sizes[3] = {number == 0 ? sizeof header_fast : 0, piece.used, last ? 4u : 0u};
        if (!write_chunk(s, "IDAT", parts, sizes, 3)) {
            return false;
        }
    }
    return true;
}

// Waits for the batch with the helper, if any, and writes it.
bool write_deflated(PngStream *s) {
    Batch *batch = nullptr;
    {
        std::unique_lock<std::mutex> guard(s->lock);
        s->changed.wait(guard, [&] { return s->submitted == nullptr; });
        batch = s->deflated;
        s->deflated = nullptr;
    }
    return batch == nullptr || write_pieces(s, batch);
}

// The filling batch is full: it is deflated (by the helper, or here) and the
// other batch, once written, starts with its last rows.
bool pass_on(PngStream *s) {
    Batch *full = &s->batches[s->filling];
    const int end = full->first_row + full->count;
    const int first_new = full->first_piece * s->layout.piece_rows;
    full->pieces = (end - first_new + s->layout.piece_rows - 1) / s->layout.piece_rows;
    if (!write_deflated(s)) {
        return false;
    }
    if (s->has_runner) {
        std::lock_guard<std::mutex> guard(s->lock);
        s->submitted = full;
        s->changed.notify_all();
    } else {
        deflate_batch(s, full);
        if (!write_pieces(s, full)) {
            return false;
        }
    }
    s->filling = 1 - s->filling;
    Batch *next = &s->batches[s->filling];
    const int keep = end < s->carry_rows ? end : s->carry_rows;
    std::memcpy(next->rows.data(),
                full->rows.data() + static_cast<size_t>(full->count - keep) * s->layout.row_bytes,
                static_cast<size_t>(keep) * s->layout.row_bytes);
    next->first_row = end - keep;
    next->count = keep;
    next->first_piece = full->first_piece + full->pieces;
    return true;
}

void stop_helper(PngStream *s) {
    if (s->helper.joinable()) {
        {
            std::lock_guard<std::mutex> guard(s->lock);
            s->stopping = true;
        }
        s->changed.notify_all();
        s->helper.join();
    }
}

} // namespace

PngStream *png_stream_begin(ByteSink sink, int width, int height, int channels,
                            const TaskRunner *runner) {
    if (width <= 0 || height <= 0 || (channels != 1 && channels != 3 && channels != 4)) {
        return nullptr;
    }
    PngStream *s = new (std::nothrow) PngStream();
    if (s == nullptr) {
        return nullptr;
    }
    s->sink = sink;
    s->has_runner = runner != nullptr && runner->threads > 1;
    s->runner = s->has_runner ? *runner : TaskRunner{};
    s->width = width;
    s->channels = channels;
    const int pixel_bytes = channels == 1 ? 2 : channels;
    s->layout = piece_layout(static_cast<size_t>(width) * pixel_bytes, pixel_bytes, height);
    s->carry_rows = s->layout.dictionary_rows + 1;
    // Two pieces a thread in each batch: every thread has work to the
    // batch's end, while the rows fill the other.
    const int batch_pieces = s->has_runner ? 2 * s->runner.threads : 1;
    s->batch_rows = batch_pieces * s->layout.piece_rows;
    try {
        for (Batch &batch : s->batches) {
            batch.stream = s;
            batch.rows.resize(static_cast<size_t>(s->carry_rows + s->batch_rows) *
                              s->layout.row_bytes);
            batch.deflated.resize(batch_pieces);
        }
        if (s->has_runner) {
            s->helper = std::thread(help, s);
        }
    } catch (const std::bad_alloc &) {
        delete s;
        return nullptr;
    } catch (const std::system_error &) {
        s->has_runner = false; // deflated here, to the same bytes
    }
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char header[13];
    put_be32(header, static_cast<uint32_t>(width));
    put_be32(header + 4, static_cast<uint32_t>(height));
    header[8] = channels == 1 ? 16 : 8;
    header[9] = channels == 4 ? 6 : channels == 3 ? 2 : 0; // RGBA, RGB, grey
    header[10] = 0;                                        // deflate
    header[11] = 0;                                        // the five filters
    header[12] = 0;                                        // not interlaced
    const unsigned char *parts[1] = {header};
    const size_t sizes[1] = {sizeof header};
    if (!sink.write(sink.context, signature, sizeof signature) ||
        !write_chunk(s, "IHDR", parts, sizes, 1)) {
        stop_helper(s);
        delete s;
        return nullptr;
    }
    return s;
}

int png_stream_rows(PngStream *s, const void *rows, int count) {
    Batch *batch = &s->batches[s->filling];
    if (s->failed || count < 0 || count > s->layout.height - batch->first_row - batch->count) {
        s->failed = true;
        return 0;
    }
    const size_t row_bytes = s->layout.row_bytes;
    const unsigned char *bytes = static_cast<const unsigned char *>(rows);
    for (int y = 0; y < count && !s->failed; ++y) {
        unsigned char *row = batch->rows.data() + static_cast<size_t>(batch->count) * row_bytes;
        if (s->channels != 1) {
            std::memcpy(row, bytes + static_cast<size_t>(y) * row_bytes, row_bytes);
        } else {
            // Host-order samples in, big-endian in the file.
            const uint16_t *values =
                reinterpret_cast<const uint16_t *>(bytes) + static_cast<size_t>(y) * s->width;
            for (int x = 0; x < s->width; ++x) {
                row[2 * x] = static_cast<unsigned char>(values[x] >> 8);
                row[2 * x + 1] = static_cast<unsigned char>(values[x] & 0xff);
            }
        }
        batch->count += 1;
        const int end = batch->first_row + batch->count;
        if (end == batch->first_piece * s->layout.piece_rows + s->batch_rows ||
            end == s->layout.height) {
            s->failed = !pass_on(s);
            batch = &s->batches[s->filling];
        }
    }
    return !s->failed;
}

int png_stream_end(PngStream *s) {
    const Batch &batch = s->batches[s->filling];
    const bool all_rows = batch.first_row + batch.count == s->layout.height;
    const bool written =
        write_deflated(s) && !s->failed && all_rows && write_chunk(s, "IEND", nullptr, nullptr, 0);
    stop_helper(s);
    delete s;
    return written;
}
