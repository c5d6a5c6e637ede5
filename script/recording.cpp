#include "script/recording.h"

#include "script/command.h"

#include "view/random.h"
#include "winapi/host.h"

static void watch(const MSG *msg, int handled, void *context);

void stop_recording_into(Recording *recording) {
    if (!recording->watching) {
        return;
    }
    recording->watching = 0;
    stop_watching_messages(watch, recording);
    recording->sink.stopped(recording->sink.context);
}

// A line the sink cannot take stops the recording; the program runs on.
static void put_line(Recording *recording, const std::string &line) {
    if (recording->watching && !recording->sink.put_line(recording->sink.context, line)) {
        stop_recording_into(recording);
    }
}

static void watch(const MSG *msg, int handled, void *context) {
    Recording *recording = static_cast<Recording *>(context);
    // What was read before the message (the start-up's) comes before it.
    ScriptCommand command;
    if (calendar_time_command(&recording->calendar_times, &command)) {
        put_line(recording, format_script_command(command));
    }
    if (!handled || (msg->message == WM_SIZE && recording->size_messages_seen++ == 0)) {
        return;
    }
    if (!message_command(msg, &command)) {
        return;
    }
    if (!window_exists() || quit_is_posted()) {
        put_line(recording, "# " + format_script_command(command) + ": the session ended here");
        stop_recording_into(recording);
        return;
    }
    put_line(recording, format_script_command(command));
}

void start_recording_into(Recording *recording, RecordingSink sink) {
    recording->sink = sink;
    recording->watching = 1;
    recording->size_messages_seen = 0;
    recording->calendar_times = CalendarTimes{calendar_time_reads(), 0, 0};
    watch_messages(watch, recording);
}
