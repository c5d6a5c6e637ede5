// Picture files written whole or not at all. A regular file, or one that does
// not exist yet, is written under a temporary name in the same folder and
// renamed over its own name once complete: a write that fails midway leaves
// the old file, or none, never a partial one. Anything else (a device, a
// pipe) is written in place, as there is nothing to replace.
#include "hosts/headless/headless.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

PictureFormat picture_format_of(const char *path) {
    const size_t length = std::strlen(path);
    return length >= 4 && strcasecmp(path + length - 4, ".png") == 0 ? PictureFormat::png
                                                                     : PictureFormat::netpbm;
}

static int write_picture(std::FILE *file, const int16_t *values, PictureFormat format) {
    const int written =
        values == NULL ? write_surface(file, format) : write_counts(file, values, format);
    return written && std::fflush(file) == 0 ? 0 : (errno != 0 ? errno : EIO);
}

// Closes the file; returns the first error of the write or of the close.
static int close_picture(std::FILE *file, int error) {
    errno = 0;
    const int closed = std::fclose(file);
    if (error == 0 && closed != 0) {
        error = errno != 0 ? errno : EIO;
    }
    return error;
}

static int write_in_place(const char *path, const int16_t *values, PictureFormat format) {
    errno = 0;
    std::FILE *file = std::fopen(path, "wb");
    if (file == NULL) {
        return errno != 0 ? errno : EIO;
    }
    errno = 0;
    return close_picture(file, write_picture(file, values, format));
}

static int write_and_rename(const std::string &path, const int16_t *values, PictureFormat format) {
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
    int error = close_picture(file, write_picture(file, values, format));
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
    }
    return error;
}

int write_picture_file(const char *path, const int16_t *values) {
    // The name given decides the format, not the name a link leads to.
    const PictureFormat format = picture_format_of(path);
    // An existing name is followed through its links to the file it names.
    char *resolved = realpath(path, NULL);
    if (resolved == NULL) {
        return write_and_rename(path, values, format);
    }
    const std::string target = resolved;
    std::free(resolved);
    struct stat info;
    if (stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return write_in_place(target.c_str(), values, format);
    }
    return write_and_rename(target, values, format);
}
