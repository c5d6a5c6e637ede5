// tEXt chunks put into and found in PNG bytes: length, type, data, CRC-32
// (zlib's) over type and data.
#include "hosts/deep-cli/png_location.h"

#include <cstdint>
#include <cstring>
#include <zlib.h>

const char png_location_keyword[] = "zephyrquill-deep location";

static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

static void put_u32(std::string *out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out->push_back(static_cast<char>((value >> shift) & 0xff));
    }
}

static uint32_t get_u32(const std::string &bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

bool png_signature_at(const std::string &bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0;
}

bool png_add_text(std::string *png, const char *keyword, const std::string &text) {
    // The header chunk, IHDR, comes first and is 13 bytes long.
    const size_t after_header = 8 + 4 + 4 + 13 + 4;
    if (!png_signature_at(*png) || png->size() < after_header || png->compare(12, 4, "IHDR") != 0) {
        return false;
    }
    std::string body = "tEXt";
    body += keyword;
    body.push_back('\0');
    body += text;
    std::string chunk;
    put_u32(&chunk, static_cast<uint32_t>(body.size() - 4));
    chunk += body;
    put_u32(&chunk, static_cast<uint32_t>(
                        crc32(0, reinterpret_cast<const Bytef *>(body.data()), body.size())));
    png->insert(after_header, chunk);
    return true;
}

bool png_find_text(const std::string &png, const char *keyword, std::string *text) {
    if (!png_signature_at(png)) {
        return false;
    }
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const uint32_t length = get_u32(png, at);
        if (length > png.size() - at - 12) {
            return false;
        }
        if (png.compare(at + 4, 4, "tEXt") == 0) {
            const std::string data = png.substr(at + 8, length);
            const size_t zero = data.find('\0');
            if (zero != std::string::npos && data.compare(0, zero, keyword) == 0) {
                *text = data.substr(zero + 1);
                return true;
            }
        }
        if (png.compare(at + 4, 4, "IEND") == 0) {
            return false;
        }
        at += 12 + length;
    }
    return false;
}
