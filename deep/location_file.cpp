// The two location formats, read line by line.
#include "deep/location_file.h"

#include <vector>

namespace {

std::string trim(const std::string &text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) {
        ++begin;
    }
    while (end > begin &&
           (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

struct Fields {
    std::string re, im, zoom, iterations;
    bool has_re = false, has_im = false, has_zoom = false, has_iterations = false;
};

bool finish(const Fields &fields, DeepLocation *location, std::string *problem) {
    const char *missing = !fields.has_re           ? "real"
                          : !fields.has_im         ? "imag"
                          : !fields.has_zoom       ? "zoom"
                          : !fields.has_iterations ? "iterations"
                                                   : nullptr;
    if (missing != nullptr) {
        *problem = std::string("the location file has no ") + missing;
        return false;
    }
    DeepLocation read;
    read.re = fields.re;
    read.im = fields.im;
    read.zoom = fields.zoom;
    if (!deep_iterations_parse(fields.iterations, &read.iterations)) {
        *problem =
            "the location file's iteration limit is not 1 .. 100000000: " + fields.iterations;
        return false;
    }
    const std::string wrong = deep_location_problem(read);
    if (!wrong.empty()) {
        *problem = "the location file's " + wrong.substr(4);
        return false;
    }
    *location = read;
    return true;
}

bool is_kfr(const std::vector<std::string> &lines) {
    for (const std::string &line : lines) {
        if (trim(line).rfind("Re:", 0) == 0) {
            return true;
        }
    }
    return false;
}

bool read_kfr(const std::vector<std::string> &lines, DeepLocation *location, std::string *problem) {
    Fields fields;
    for (const std::string &raw : lines) {
        const std::string line = trim(raw);
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string key = trim(line.substr(0, colon));
        const std::string value = trim(line.substr(colon + 1));
        if (key == "Re") {
            fields.re = value, fields.has_re = true;
        } else if (key == "Im") {
            fields.im = value, fields.has_im = true;
        } else if (key == "Zoom") {
            fields.zoom = value, fields.has_zoom = true;
        } else if (key == "Iterations") {
            fields.iterations = value, fields.has_iterations = true;
        }
    }
    return finish(fields, location, problem);
}

// A TOML value: a basic or literal string, or a bare number; the comment
// after it dropped. False when a string is not closed.
bool toml_value(const std::string &text, std::string *value) {
    if (!text.empty() && (text[0] == '"' || text[0] == '\'')) {
        const size_t close = text.find(text[0], 1);
        if (close == std::string::npos) {
            return false;
        }
        const std::string rest = trim(text.substr(close + 1));
        if (!rest.empty() && rest[0] != '#') {
            return false;
        }
        *value = text.substr(1, close - 1);
        return true;
    }
    *value = trim(text.substr(0, text.find('#')));
    return true;
}

bool read_toml(const std::vector<std::string> &lines, DeepLocation *location,
               std::string *problem) {
    Fields fields;
    std::string table;
    int number = 0;
    for (const std::string &raw : lines) {
        ++number;
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line[0] == '[') {
            const size_t close = line.find(']');
            if (close == std::string::npos) {
                *problem = "the location file's line " + std::to_string(number) + " is not TOML";
                return false;
            }
            table = trim(line.substr(1, close - 1));
            continue;
        }
        const size_t equals = line.find('=');
        std::string value;
        if (equals == std::string::npos || !toml_value(trim(line.substr(equals + 1)), &value)) {
            *problem = "the location file's line " + std::to_string(number) + " is not TOML";
            return false;
        }
        std::string key = trim(line.substr(0, equals));
        if (!table.empty()) {
            key = table + "." + key;
        }
        if (key == "real" || key == "location.real") {
            fields.re = value, fields.has_re = true;
        } else if (key == "imag" || key == "location.imag") {
            fields.im = value, fields.has_im = true;
        } else if (key == "zoom" || key == "location.zoom") {
            fields.zoom = value, fields.has_zoom = true;
        } else if (key == "iterations" || key == "bailout.iterations" ||
                   key == "location.iterations") {
            fields.iterations = value, fields.has_iterations = true;
        }
    }
    return finish(fields, location, problem);
}

} // namespace

bool deep_location_read(const std::string &text, DeepLocation *location, std::string *problem) {
    const std::vector<std::string> lines = lines_of(text);
    return is_kfr(lines) ? read_kfr(lines, location, problem) : read_toml(lines, location, problem);
}

std::string deep_location_toml(const DeepLocation &location) {
    return "real = \"" + location.re + "\"\nimag = \"" + location.im + "\"\nzoom = \"" +
           location.zoom + "\"\niterations = " + std::to_string(location.iterations) + "\n";
}
