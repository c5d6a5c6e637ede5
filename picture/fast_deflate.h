// Pieces of a raw deflate stream made by ISA-L's igzip (libisal) at its
// level 2: on a detailed picture (the boundary of the set) five times
// zlib's speed at its fastest levels, for files the size of zlib's level 4
// with Z_FILTERED. Each piece takes a dictionary (the window deflate would
// have had) and ends on a byte boundary (a sync flush) or ends the stream,
// as zlib's pieces do, so pieces of either joined are one stream.
#pragma once

#include <cstddef>
#include <vector>

struct FastDeflater;

// Null when memory is short.
FastDeflater *fast_deflater_new();
void fast_deflater_free(FastDeflater *deflater);

// Deflates `size` bytes into out from out[*used] on (out growing as
// needed; *used moves to the end), the `dictionary_size` bytes at
// `dictionary` (at most 32768) before them as their dictionary. `last`: the
// stream ends here. Returns false when igzip fails.
bool fast_deflate(FastDeflater *deflater, const unsigned char *dictionary, size_t dictionary_size,
                  const unsigned char *bytes, size_t size, bool last,
                  std::vector<unsigned char> *out, size_t *used);

// The Adler-32 checksum of `size` bytes after `adler` (ISA-L's, in vector
// registers: the same value as zlib's, a third of its time).
unsigned long fast_adler32(unsigned long adler, const unsigned char *bytes, size_t size);
