#include "hosts/deep-cli/picture_size.h"

#include "deep/deep_render.h"

namespace {

// A side 1 .. 16384, digits only, ending at `end`; the character after it.
const char *read_side(const char *text, char end, int *side) {
    long number = 0;
    const char *c = text;
    while (*c >= '0' && *c <= '9' && number <= 16384) {
        number = number * 10 + (*c - '0');
        ++c;
    }
    if (c == text || number < 1 || number > 16384 || *c != end) {
        return nullptr;
    }
    *side = static_cast<int>(number);
    return c;
}

} // namespace

bool deep_picture_size_parse(const char *text, int *width, int *height) {
    int w = 0;
    int h = 0;
    const char *x = read_side(text, 'x', &w);
    if (x == nullptr || read_side(x + 1, '\0', &h) == nullptr) {
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

bool deep_supersample_parse(const char *text, int *supersample) {
    if (text[0] < '1' || text[0] > '0' + deep_supersample_limit || text[1] != '\0') {
        return false;
    }
    *supersample = text[0] - '0';
    return true;
}

bool deep_steps_parse(const char *text, uint64_t *steps) {
    uint64_t number = 0;
    const char *c = text;
    for (; *c >= '0' && *c <= '9' && number <= 1000000000; ++c) {
        number = number * 10 + static_cast<uint64_t>(*c - '0');
    }
    if (c == text || *c != '\0' || number < 1 || number > 1000000000) {
        return false;
    }
    *steps = number;
    return true;
}
