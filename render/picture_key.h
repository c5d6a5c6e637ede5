// "The same picture": a few bytes that a renderer makes of everything that
// determines a picture (which renderer, the size, the place, the limits, the
// colouring). Two requests with equal keys give the same bytes, so a window
// keeps the picture it has, the page compares keys it was given as bytes, and
// a worker rebuilds the renderer from the key alone.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>

struct PictureKey {
    std::string bytes; // empty: no picture

    bool operator==(const PictureKey &other) const {
        return bytes == other.bytes;
    }
    bool operator!=(const PictureKey &other) const {
        return bytes != other.bytes;
    }

    // Appends a value bit for bit (a NaN edge is the same edge again).
    template <typename T> void add(const T &value) {
        bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
    }
};

struct PictureKeyHash {
    size_t operator()(const PictureKey &key) const {
        return std::hash<std::string>()(key.bytes);
    }
};

// Reads back what PictureKey::add wrote, in the same order.
struct PictureKeyReader {
    const std::string *bytes;
    size_t at = 0;
    bool short_read = false;

    template <typename T> T take() {
        T value{};
        if (at + sizeof value > bytes->size()) {
            short_read = true;
            return value;
        }
        std::memcpy(&value, bytes->data() + at, sizeof value);
        at += sizeof value;
        return value;
    }
    bool at_end() const {
        return !short_read && at == bytes->size();
    }
};
