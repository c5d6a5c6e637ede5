// Where a replacement goes and what it keeps of the file it replaces.
#include "files/replaced_file.h"

#include "files/unfinished_files.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string folder_of(const std::string &path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return "";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

int begin_replacing(const char *path, ReplacedFile *file) {
    *file = ReplacedFile{path, "", 0, 0, 0};
    char *resolved = realpath(path, NULL);
    if (resolved != NULL) {
        file->target = resolved;
        std::free(resolved);
    }
    struct stat old = {};
    if (stat(file->target.c_str(), &old) == 0) {
        file->target_exists = 1;
        file->target_is_regular = S_ISREG(old.st_mode);
        file->target_is_folder = S_ISDIR(old.st_mode);
        if (!file->target_is_regular) {
            errno = 0;
            return -1;
        }
    }
    const int fd = create_unfinished_file(folder_of(file->target), &file->temporary);
    if (fd < 0) {
        return -1;
    }
    if (file->target_exists) {
        // The owner first: changing it may clear the set-id bits the mode
        // then puts back. Only root may give a file away, so a failure here
        // leaves the writer's own, as any new file has.
        if (fchown(fd, old.st_uid, old.st_gid) != 0) {
            // The writer's owner and group stay.
        }
        fchmod(fd, old.st_mode & 07777);
    }
    return fd;
}

int finish_replacing(ReplacedFile *file) {
    const int error = name_finished_file(file->temporary, file->target);
    if (error != 0) {
        abandon_replacing(file);
        return error;
    }
    file->temporary.clear();
    return 0;
}

void abandon_replacing(ReplacedFile *file) {
    if (!file->temporary.empty()) {
        remove_unfinished_file(file->temporary);
        file->temporary.clear();
    }
}
