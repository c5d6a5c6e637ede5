// The pieces of a PNG's image data: a fixed number of rows each, filtered
// and deflated on their own, each with the end of the piece before it as its
// dictionary (the window deflate would have had) and ending on a byte
// boundary (a sync flush; the image's last piece ends the stream). Joined,
// they are one raw deflate stream; each piece's checksum is of its filtered
// bytes, for adler32_combine. A piece depends on its rows and the rows
// before it only (its compression level too: it follows from its filtered
// bytes), so pieces can be made in any order and at the same time.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

struct PieceLayout {
    size_t row_bytes;
    int pixel_bytes;
    int height;
    int piece_rows;      // rows a piece: set by the row's length alone
    int dictionary_rows; // the rows of the piece before that its dictionary spans
    int level;           // zlib's level for a picture of one piece, or 0: chosen piece by piece
};

PieceLayout piece_layout(size_t row_bytes, int pixel_bytes, int height);

// Image rows first_row .. first_row + count - 1, one after another.
struct RowWindow {
    const unsigned char *rows;
    int first_row;
    int count;
};

struct DeflatedPiece {
    std::vector<unsigned char> bytes;
    size_t used = 0;
    unsigned long adler = 1; // of the filtered rows
    size_t input_size = 0;   // the filtered rows' bytes
    bool failed = false;
};

// The deflaters of the threads making pieces, each taken by one piece at a
// time and kept for the next.
struct PieceDeflater;
struct PieceDeflaters {
    std::mutex lock;
    std::vector<std::unique_ptr<PieceDeflater>> idle;
    PieceDeflaters();
    ~PieceDeflaters();
};

// Makes piece `number`; the window holds its rows and, before them, its
// dictionary's rows and the row above those (as far as the image has them).
void deflate_piece(const PieceLayout &layout, const RowWindow &window, int number,
                   PieceDeflaters *deflaters, DeflatedPiece *piece);
