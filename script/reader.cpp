#include "script/reader.h"

#include <cerrno>
#include <cstring>

ScriptReader script_reader(std::FILE *file, const ScriptTable *table) {
    ScriptReader reader;
    reader.file = file;
    reader.table = table;
    reader.line_number = 0;
    reader.line.reserve(script_line_capacity + 1);
    return reader;
}

static ScriptError read_error(long long line) {
    return ScriptError{line, std::string("cannot read the script: ") + std::strerror(errno)};
}

// Reads the next line without its newline, stopping one byte past the bound.
// Returns 1, 0 at the end of the file, or -1 for a failed read.
static int read_line(ScriptReader *reader, ScriptError *error) {
    std::string &line = reader->line;
    line.clear();
    int c = std::getc(reader->file);
    if (c == EOF) {
        if (std::ferror(reader->file)) {
            *error = read_error(reader->line_number + 1);
            return -1;
        }
        return 0;
    }
    ++reader->line_number;
    while (c != EOF && c != '\n') {
        line += static_cast<char>(c);
        if (line.size() > script_line_capacity) {
            return 1;
        }
        c = std::getc(reader->file);
    }
    if (c == EOF && std::ferror(reader->file)) {
        *error = read_error(reader->line_number);
        return -1;
    }
    return 1;
}

int read_script_command(ScriptReader *reader, ScriptCommand *command, ScriptError *error) {
    for (;;) {
        const int read = read_line(reader, error);
        if (read <= 0) {
            return read;
        }
        std::string what;
        const int parsed = parse_script_line(*reader->table, reader->line, command, &what);
        if (parsed < 0) {
            *error = ScriptError{reader->line_number, what};
            return -1;
        }
        if (parsed > 0) {
            return 1;
        }
    }
}
