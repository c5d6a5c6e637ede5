#include "script/recorder.h"

#include "script/recording.h"

#include "zq_version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

static int recording = -1;
static off_t recorded_bytes = 0;
static std::string recording_path;
static Recording file_recording;

// Writes the line with one write where it can. A line that cannot be
// written whole (a full disk, a file size limit) is cut off again, so the
// file always ends with a whole line. Returns 0, or the error number.
static int put_line(const std::string &line) {
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(recording, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            if (done > 0 && ftruncate(recording, recorded_bytes) != 0) {
                // Nothing more can be done: the last line stays cut.
            }
            return error;
        }
        done += static_cast<size_t>(written);
    }
    recorded_bytes += static_cast<off_t>(text.size());
    return 0;
}

static void close_recording(void *) {
    if (recording >= 0) {
        close(recording);
        recording = -1;
    }
}

// A failed write ends the recording; the program runs on.
static int write_line(void *, const std::string &line) {
    const int error = put_line(line);
    if (error != 0) {
        std::fprintf(stderr, "zephyrquill: cannot write the recording %s: %s; recording stopped\n",
                     recording_path.c_str(), std::strerror(error));
        return 0;
    }
    return 1;
}

int start_recording(const char *path, std::string *problem) {
    recording = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (recording < 0) {
        *problem = std::strerror(errno);
        return 0;
    }
    recorded_bytes = 0;
    const int error =
        put_line("# Zephyrquill " ZQ_VERSION " session: zephyrquill-headless --replay FILE");
    if (error != 0) {
        *problem = std::strerror(error);
        close_recording(NULL);
        return 0;
    }
    recording_path = path;
    start_recording_into(&file_recording, RecordingSink{write_line, close_recording, NULL});
    return 1;
}

void stop_recording() {
    stop_recording_into(&file_recording);
}
