// A file that replaces the one its name gives, whole or not at all: written
// under a temporary name in the same folder, so the rename stays on one file
// system, and renamed over it once complete.
//
// The name is followed through its symbolic links: the file a link names is
// replaced and the link stays. The replacement keeps the old file's
// permissions (and its owner and group where the system allows); other hard
// links to the old file keep the old content, as a new file has a new inode.
#pragma once

#include <string>

struct ReplacedFile {
    std::string target;    // the file to replace: the name, through its links
    std::string temporary; // where the new content is written; empty: none
    int target_exists;
    int target_is_regular; // when it exists
    int target_is_folder;  // when it exists
};

// Finds the file path names. A regular file, or a name with no file yet,
// gets a temporary file beside it with the old file's permissions (a new
// file's otherwise), on the list of unfinished files: returns its descriptor.
// Anything else (a device, a pipe, a folder) gets none: returns -1 with
// errno 0, and the caller decides (write in place, or refuse). Returns -1
// with errno set when the temporary cannot be created.
int begin_replacing(const char *path, ReplacedFile *file);

// Renames the complete temporary over the target. Returns 0 or the error
// number (the temporary is removed then).
int finish_replacing(ReplacedFile *file);

// Removes the temporary, if any.
void abandon_replacing(ReplacedFile *file);
