// Each piece is deflated by a raw deflate stream (no zlib header or
// checksum: the writer puts those around the joined pieces) with the
// strategy PNG writers use for filtered rows.
#include "picture/png_pieces.h"

#include "picture/png_filter.h"

#include <new>
#include <zlib.h>

namespace {

// About a quarter of a megabyte of rows a piece: large enough that the cost
// of a piece's start (a fresh block, a flush) is small, small enough that a
// 3840-wide picture makes over a hundred.
constexpr size_t piece_bytes = 256 * 1024;
// Deflate's window: the most of the piece before that a piece can refer to.
constexpr size_t window_bytes = 32768;
// Level 4 rather than zlib's default 6: on our pictures its files are within
// 3% of level 6's (smaller on the flat ones), and it spends a quarter less
// time on detailed ones, where deflating costs as much as rendering.
constexpr int large_level = 4;
// A picture of one piece is small (the icons, a window's surface): the
// strongest level costs it next to nothing, and such files are the ones a
// page downloads before its first picture.
constexpr int small_level = 9;

} // namespace

struct PieceDeflater {
    z_stream z = {};
    bool started = false;
    std::vector<unsigned char> scratch;
    std::vector<unsigned char> filtered;
    std::vector<unsigned char> dictionary;
    ~PieceDeflater() {
        if (started) {
            deflateEnd(&z);
        }
    }
};

PieceDeflaters::PieceDeflaters() = default;
PieceDeflaters::~PieceDeflaters() = default;

PieceLayout piece_layout(size_t row_bytes, int pixel_bytes, int height) {
    const size_t line = row_bytes + 1;
    const int piece_rows = static_cast<int>((piece_bytes + line - 1) / line);
    return PieceLayout{row_bytes,
                       pixel_bytes,
                       height,
                       piece_rows,
                       static_cast<int>((window_bytes + line - 1) / line),
                       height <= piece_rows ? small_level : large_level};
}

namespace {

const unsigned char *row_at(const PieceLayout &layout, const RowWindow &window, int row) {
    if (row < window.first_row || row >= window.first_row + window.count) {
        return nullptr;
    }
    return window.rows + static_cast<size_t>(row - window.first_row) * layout.row_bytes;
}

std::unique_ptr<PieceDeflater> take(PieceDeflaters *deflaters, size_t row_bytes, int level) {
    {
        std::lock_guard<std::mutex> guard(deflaters->lock);
        if (!deflaters->idle.empty()) {
            std::unique_ptr<PieceDeflater> deflater = std::move(deflaters->idle.back());
            deflaters->idle.pop_back();
            return deflater;
        }
    }
    std::unique_ptr<PieceDeflater> deflater(new PieceDeflater());
    if (deflateInit2(&deflater->z, level, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK) {
        throw std::bad_alloc();
    }
    deflater->started = true;
    deflater->scratch.resize(row_bytes);
    deflater->filtered.resize(row_bytes + 1);
    return deflater;
}

void give_back(PieceDeflaters *deflaters, std::unique_ptr<PieceDeflater> deflater) {
    std::lock_guard<std::mutex> guard(deflaters->lock);
    deflaters->idle.push_back(std::move(deflater));
}

// Deflates `size` bytes into the piece, the buffer growing as needed.
bool feed(z_stream *z, DeflatedPiece *piece, const unsigned char *bytes, size_t size, int flush) {
    z->next_in = const_cast<unsigned char *>(bytes);
    z->avail_in = static_cast<uInt>(size);
    for (;;) {
        if (piece->bytes.size() - piece->used < 4096) {
            piece->bytes.resize(piece->bytes.size() < 65536 ? 65536 : 2 * piece->bytes.size());
        }
        z->next_out = piece->bytes.data() + piece->used;
        z->avail_out = static_cast<uInt>(piece->bytes.size() - piece->used);
        const int result = deflate(z, flush);
        piece->used = piece->bytes.size() - z->avail_out;
        if (result == Z_STREAM_ERROR) {
            return false;
        }
        if (z->avail_in == 0 && z->avail_out != 0) {
            return true;
        }
    }
}

void filter(const PieceLayout &layout, const RowWindow &window, int row, PieceDeflater *d,
            unsigned char *out) {
    png_filter_row(row_at(layout, window, row), row_at(layout, window, row - 1), layout.row_bytes,
                   layout.pixel_bytes, out, d->scratch.data());
}

bool deflate_rows(const PieceLayout &layout, const RowWindow &window, int number, PieceDeflater *d,
                  DeflatedPiece *piece) {
    const int first = number * layout.piece_rows;
    const int end =
        first + layout.piece_rows < layout.height ? first + layout.piece_rows : layout.height;
    const size_t line = layout.row_bytes + 1;
    if (deflateReset(&d->z) != Z_OK) {
        return false;
    }
    if (first > 0) {
        const int from = first - layout.dictionary_rows > 0 ? first - layout.dictionary_rows : 0;
        d->dictionary.resize(static_cast<size_t>(first - from) * line);
        for (int row = from; row < first; ++row) {
            filter(layout, window, row, d, d->dictionary.data() + (row - from) * line);
        }
        const size_t size =
            d->dictionary.size() < window_bytes ? d->dictionary.size() : window_bytes;
        if (deflateSetDictionary(&d->z, d->dictionary.data() + d->dictionary.size() - size,
                                 static_cast<uInt>(size)) != Z_OK) {
            return false;
        }
    }
    for (int row = first; row < end; ++row) {
        filter(layout, window, row, d, d->filtered.data());
        piece->adler = adler32(piece->adler, d->filtered.data(), static_cast<uInt>(line));
        piece->input_size += line;
        if (!feed(&d->z, piece, d->filtered.data(), line, Z_NO_FLUSH)) {
            return false;
        }
    }
    return feed(&d->z, piece, nullptr, 0, end == layout.height ? Z_FINISH : Z_SYNC_FLUSH);
}

} // namespace

void deflate_piece(const PieceLayout &layout, const RowWindow &window, int number,
                   PieceDeflaters *deflaters, DeflatedPiece *piece) {
    piece->used = 0;
    piece->adler = adler32(0, nullptr, 0);
    piece->input_size = 0;
    piece->failed = true;
    try {
        std::unique_ptr<PieceDeflater> deflater = take(deflaters, layout.row_bytes, layout.level);
        piece->failed = !deflate_rows(layout, window, number, deflater.get(), piece);
        give_back(deflaters, std::move(deflater));
    } catch (const std::bad_alloc &) {
        piece->failed = true;
    }
}
