// Whole-or-nothing files: a temporary file beside the real one, renamed over
// it once every byte has been written and flushed.
#include "picture/picture_file.h"

#include "files/replaced_file.h"
#include "files/unfinished_files.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

struct FileOutput {
    int (*produce)(ByteSink sink, void *context);
    void *context;
};

int write_to_file(void *context, const unsigned char *bytes, size_t size) {
    return std::fwrite(bytes, 1, size, static_cast<std::FILE *>(context)) == size;
}

int produce_into(std::FILE *file, const FileOutput &output) {
    const int written = output.produce(ByteSink{write_to_file, file}, output.context);
    return written && !std::ferror(file) && std::fflush(file) == 0 ? 0 : (errno != 0 ? errno : EIO);
}

// Closes the file; returns the first error of the write or of the close.
int close_file(std::FILE *file, int error) {
    errno = 0;
    const int closed = std::fclose(file);
    if (error == 0 && closed != 0) {
        error = errno != 0 ? errno : EIO;
    }
    return error;
}

int write_in_place(const char *path, const FileOutput &output) {
    errno = 0;
    std::FILE *file = std::fopen(path, "wb");
    if (file == NULL) {
        return errno != 0 ? errno : EIO;
    }
    errno = 0;
    const int error = close_file(file, produce_into(file, output));
    if (error == EPIPE) {
        end_on_broken_pipe();
    }
    return error;
}

int write_and_rename(ReplacedFile *replaced, int fd, const FileOutput &output) {
    std::FILE *file = fdopen(fd, "wb");
    if (file == NULL) {
        const int error = errno;
        close(fd);
        abandon_replacing(replaced);
        return error;
    }
    errno = 0;
    const int error = close_file(file, produce_into(file, output));
    if (error != 0) {
        abandon_replacing(replaced);
        return error;
    }
    return finish_replacing(replaced);
}

} // namespace

int write_whole_file(const char *path, int (*produce)(ByteSink sink, void *context),
                     void *context) {
    const FileOutput output = {produce, context};
    ReplacedFile replaced;
    errno = 0;
    const int fd = begin_replacing(path, &replaced);
    if (fd >= 0) {
        return write_and_rename(&replaced, fd, output);
    }
    if (errno != 0) {
        return errno;
    }
    return write_in_place(replaced.target.c_str(), output);
}
