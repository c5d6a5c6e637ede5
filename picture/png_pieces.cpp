// Each piece is deflated by a raw deflate stream (no zlib header or
// checksum: the writer puts those around the joined pieces): zlib's with
// the strategy PNG writers use for filtered rows, or igzip's for the
// detailed pieces of a large picture (picture/fast_deflate.h).
#include "picture/png_pieces.h"

#include "picture/fast_deflate.h"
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
// How a piece of a larger picture is deflated follows from its filtered
// bytes. Where the filters predict nearly every byte (flat colour, less
// than 1 in magnitude a byte on average), zlib's lazy matching (level 4)
// finds runs that faster matchers code at 3 to 4 times the size, at little
// cost. Detailed pieces (the boundary of the set) go to igzip, which
// deflates them in a fifth of zlib's time for the same size, where zlib
// cost a third more than rendering them.
constexpr int flat_level = 4;
// A picture of one piece is small (the icons, a window's surface): the
// strongest level costs it next to nothing, and such files are the ones a
// page downloads before its first picture.
constexpr int small_level = 9;

} // namespace

struct PieceDeflater {
    z_stream z = {};
    bool started = false;
    FastDeflater *fast = nullptr;
    std::vector<unsigned char> scratch;
    std::vector<unsigned char> filtered;
    std::vector<unsigned char> dictionary;
    ~PieceDeflater() {
        if (started) {
            deflateEnd(&z);
        }
        fast_deflater_free(fast);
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
                       height <= piece_rows ? small_level : 0};
}

namespace {

const unsigned char *row_at(const PieceLayout &layout, const RowWindow &window, int row) {
    if (row < window.first_row || row >= window.first_row + window.count) {
        return nullptr;
    }
    return window.rows + static_cast<size_t>(row - window.first_row) * layout.row_bytes;
}

std::unique_ptr<PieceDeflater> take(PieceDeflaters *deflaters, size_t row_bytes) {
    {
        std::lock_guard<std::mutex> guard(deflaters->lock);
        if (!deflaters->idle.empty()) {
            std::unique_ptr<PieceDeflater> deflater = std::move(deflaters->idle.back());
            deflaters->idle.pop_back();
            return deflater;
        }
    }
    std::unique_ptr<PieceDeflater> deflater(new PieceDeflater());
    if (deflateInit2(&deflater->z, flat_level, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK) {
        throw std::bad_alloc();
    }
    deflater->started = true;
    deflater->fast = fast_deflater_new();
    if (deflater->fast == nullptr) {
        throw std::bad_alloc();
    }
    deflater->scratch.resize(row_bytes);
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

uint32_t filter(const PieceLayout &layout, const RowWindow &window, int row, PieceDeflater *d,
                unsigned char *out) {
    return png_filter_row(row_at(layout, window, row), row_at(layout, window, row - 1),
                          layout.row_bytes, layout.pixel_bytes, out, d->scratch.data());
}

bool deflate_rows(const PieceLayout &layout, const RowWindow &window, int number, PieceDeflater *d,
                  DeflatedPiece *piece) {
    const int first = number * layout.piece_rows;
    const int end =
        first + layout.piece_rows < layout.height ? first + layout.piece_rows : layout.height;
    const size_t line = layout.row_bytes + 1;
    // The rows are filtered first, so that the level can follow from them.
    d->filtered.resize(static_cast<size_t>(end - first) * line);
    uint64_t magnitude = 0;
    for (int row = first; row < end; ++row) {
        magnitude += filter(layout, window, row, d, d->filtered.data() + (row - first) * line);
    }
    const bool last = end == layout.height;
    const unsigned char *dictionary = nullptr;
    size_t dictionary_size = 0;
    if (first > 0) {
        const int from = first - layout.dictionary_rows > 0 ? first - layout.dictionary_rows : 0;
        d->dictionary.resize(static_cast<size_t>(first - from) * line);
        for (int row = from; row < first; ++row) {
            filter(layout, window, row, d, d->dictionary.data() + (row - from) * line);
        }
        dictionary_size = d->dictionary.size() < window_bytes ? d->dictionary.size() : window_bytes;
        dictionary = d->dictionary.data() + d->dictionary.size() - dictionary_size;
    }
    piece->adler = fast_adler32(piece->adler, d->filtered.data(), d->filtered.size());
    piece->input_size = d->filtered.size();
    if (layout.level == 0 && magnitude >= d->filtered.size()) {
        return fast_deflate(d->fast, dictionary, dictionary_size, d->filtered.data(),
                            d->filtered.size(), last, &piece->bytes, &piece->used);
    }
    if (deflateReset(&d->z) != Z_OK ||
        deflateParams(&d->z, layout.level != 0 ? layout.level : flat_level, Z_FILTERED) != Z_OK ||
        (dictionary_size > 0 &&
         deflateSetDictionary(&d->z, dictionary, static_cast<uInt>(dictionary_size)) != Z_OK)) {
        return false;
    }
    return feed(&d->z, piece, d->filtered.data(), d->filtered.size(),
                last ? Z_FINISH : Z_SYNC_FLUSH);
}

} // namespace

void deflate_piece(const PieceLayout &layout, const RowWindow &window, int number,
                   PieceDeflaters *deflaters, DeflatedPiece *piece) {
    piece->used = 0;
    piece->adler = adler32(0, nullptr, 0);
    piece->input_size = 0;
    piece->failed = true;
    try {
        std::unique_ptr<PieceDeflater> deflater = take(deflaters, layout.row_bytes);
        piece->failed = !deflate_rows(layout, window, number, deflater.get(), piece);
        give_back(deflaters, std::move(deflater));
    } catch (const std::bad_alloc &) {
        piece->failed = true;
    }
}
