#include "picture/fast_deflate.h"

#include <cstdint>
#include <isa-l/igzip_lib.h>
#include <new>

namespace {

// igzip's AVX code returns with the upper halves of the vector registers in
// use, which makes every SSE instruction after it wait on them (the
// filters' loops run three times slower) until they are cleared.
void leave_vector_registers() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) {
        asm volatile("vzeroupper");
    }
#endif
}

} // namespace

struct FastDeflater {
    isal_zstream stream;
    std::vector<uint8_t> level_buffer;
};

FastDeflater *fast_deflater_new() {
    FastDeflater *deflater = new (std::nothrow) FastDeflater();
    if (deflater == nullptr) {
        return nullptr;
    }
    try {
        deflater->level_buffer.resize(ISAL_DEF_LVL2_SMALL);
    } catch (const std::bad_alloc &) {
        delete deflater;
        return nullptr;
    }
    return deflater;
}

void fast_deflater_free(FastDeflater *deflater) {
    delete deflater;
}

bool fast_deflate(FastDeflater *deflater, const unsigned char *dictionary, size_t dictionary_size,
                  const unsigned char *bytes, size_t size, bool last,
                  std::vector<unsigned char> *out, size_t *used) {
    isal_zstream *z = &deflater->stream;
    isal_deflate_init(z);
    z->level = 2;
    z->level_buf = deflater->level_buffer.data();
    z->level_buf_size = static_cast<uint32_t>(deflater->level_buffer.size());
    z->gzip_flag = IGZIP_DEFLATE;
    const bool dictionary_set =
        dictionary_size == 0 ||
        isal_deflate_set_dict(z, const_cast<uint8_t *>(dictionary),
                              static_cast<uint32_t>(dictionary_size)) == COMP_OK;
    leave_vector_registers();
    if (!dictionary_set) {
        return false;
    }
    z->flush = last ? NO_FLUSH : SYNC_FLUSH;
    z->end_of_stream = last ? 1 : 0;
    z->next_in = const_cast<uint8_t *>(bytes);
    z->avail_in = static_cast<uint32_t>(size);
    for (;;) {
        if (out->size() - *used < 4096) {
            out->resize(out->size() < 65536 ? 65536 : 2 * out->size());
        }
        z->next_out = out->data() + *used;
        z->avail_out = static_cast<uint32_t>(out->size() - *used);
        const int result = isal_deflate(z);
        leave_vector_registers();
        if (result != COMP_OK) {
            return false;
        }
        *used = out->size() - z->avail_out;
        // Done once every byte is in and the flush or the end is written
        // (output room left over says igzip had nothing more to write).
        const bool flushed = z->avail_in == 0 && z->avail_out != 0;
        if (flushed && (!last || z->internal_state.state == ZSTATE_END)) {
            return true;
        }
    }
}

unsigned long fast_adler32(unsigned long adler, const unsigned char *bytes, size_t size) {
    const unsigned long sum = isal_adler32(static_cast<uint32_t>(adler), bytes, size);
    leave_vector_registers();
    return sum;
}
