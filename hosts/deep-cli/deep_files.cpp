// Reading and writing the files of the render command.
#include "hosts/deep-cli/deep_files.h"

#include "deep/location_file.h"
#include "hosts/deep-cli/png_location.h"
#include "picture/picture_file.h"
#include "picture/picture_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

bool read_location_file(const char *path, DeepLocation *location, std::string *problem) {
    FILE *file = std::fopen(path, "rb");
    if (file == nullptr) {
        *problem = std::strerror(errno);
        return false;
    }
    std::string bytes;
    char buffer[65536];
    size_t got = 0;
    // A location file is text of a few kilobytes; a PNG may be larger.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, got);
        if (bytes.size() > (size_t{1} << 30)) {
            break;
        }
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        *problem = "it cannot be read";
        return false;
    }
    std::string text = bytes;
    if (png_signature_at(bytes) && !png_find_text(bytes, png_location_keyword, &text)) {
        *problem = "the picture carries no location";
        return false;
    }
    return deep_location_read(text, location, problem);
}

bool output_creatable(const char *path, std::string *problem) {
    struct stat info;
    if (stat(path, &info) == 0 && S_ISDIR(info.st_mode)) {
        *problem = "it is a folder";
        return false;
    }
    std::string folder = path;
    const size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        *problem = std::strerror(errno);
        return false;
    }
    return true;
}

namespace {

struct CountsFile {
    const uint32_t *counts;
    size_t pixels;
};

int produce_counts(ByteSink sink, void *context) {
    const CountsFile *file = static_cast<const CountsFile *>(context);
    std::vector<unsigned char> bytes(4 * 4096);
    for (size_t start = 0; start < file->pixels; start += 4096) {
        const size_t n = file->pixels - start < 4096 ? file->pixels - start : 4096;
        for (size_t i = 0; i < n; ++i) {
            const uint32_t v = file->counts[start + i];
            bytes[4 * i] = static_cast<unsigned char>(v & 0xff);
            bytes[4 * i + 1] = static_cast<unsigned char>((v >> 8) & 0xff);
            bytes[4 * i + 2] = static_cast<unsigned char>((v >> 16) & 0xff);
            bytes[4 * i + 3] = static_cast<unsigned char>(v >> 24);
        }
        if (!sink.write(sink.context, bytes.data(), 4 * n)) {
            return 0;
        }
    }
    return 1;
}

struct PictureFile {
    const std::string *bytes;
};

int produce_bytes(ByteSink sink, void *context) {
    const std::string &bytes = *static_cast<const PictureFile *>(context)->bytes;
    return sink.write(sink.context, reinterpret_cast<const unsigned char *>(bytes.data()),
                      bytes.size());
}

bool finish_write(int error, std::string *problem) {
    if (error != 0) {
        *problem = std::strerror(error);
        return false;
    }
    return true;
}

} // namespace

bool write_counts_file(const char *path, const uint32_t *counts, int width, int height,
                       std::string *problem) {
    CountsFile file{counts, static_cast<size_t>(width) * height};
    return finish_write(write_whole_file(path, produce_counts, &file), problem);
}

bool write_picture_file(const char *path, const unsigned char *rgb, int width, int height,
                        const DeepLocation &location, std::string *problem,
                        const TaskRunner *runner) {
    const PictureFormat format = picture_format_of(path);
    std::string bytes;
    if (!picture_in_memory(format, PixelLayout::rgb8, width, height, rgb, &bytes, runner) ||
        (format == PictureFormat::png &&
         !png_add_text(&bytes, png_location_keyword, deep_location_toml(location)))) {
        *problem = "the picture could not be made (out of memory?)";
        return false;
    }
    PictureFile file{&bytes};
    return finish_write(write_whole_file(path, produce_bytes, &file), problem);
}

bool write_location_file(const char *path, const DeepLocation &location, std::string *problem) {
    const std::string text = deep_location_toml(location);
    PictureFile file{&text};
    return finish_write(write_whole_file(path, produce_bytes, &file), problem);
}
