// Whole-or-nothing files: a temporary file beside the real one, renamed over
// it once every byte has been written and flushed.
#include "picture/picture_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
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
    return close_file(file, produce_into(file, output));
}

int write_and_rename(const std::string &path, const FileOutput &output) {
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0) {
        return errno;
    }
    // The permissions a new file gets from fopen, not mkstemp's 0600.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    std::FILE *file = fdopen(fd, "wb");
    if (file == NULL) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return error;
    }
    errno = 0;
    int error = close_file(file, produce_into(file, output));
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
    }
    return error;
}

} // namespace

int write_whole_file(const char *path, int (*produce)(ByteSink sink, void *context),
                     void *context) {
    const FileOutput output = {produce, context};
    // An existing name is followed through its links to the file it names.
    char *resolved = realpath(path, NULL);
    if (resolved == NULL) {
        return write_and_rename(path, output);
    }
    const std::string target = resolved;
    std::free(resolved);
    struct stat info;
    if (stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return write_in_place(target.c_str(), output);
    }
    return write_and_rename(target, output);
}
