// Texts between the page and its deep engine.
#include "hosts/web/deep_entry.h"

#include <emscripten/emscripten.h>

#include <cstring>
#include <vector>

namespace {

std::vector<char> request(1, '\0');
std::string answer;

std::string next_line(const char **at) {
    const char *end = std::strchr(*at, '\n');
    if (end == nullptr) {
        end = *at + std::strlen(*at);
    }
    std::string line(*at, end);
    *at = *end == '\n' ? end + 1 : end;
    return line;
}

} // namespace

// Where the page writes its next request, `bytes` bytes with the NUL.
extern "C" EMSCRIPTEN_KEEPALIVE char *zq_deep_input(int bytes) {
    request.assign(bytes > 0 ? static_cast<size_t>(bytes) : 1, '\0');
    return request.data();
}

const char *deep_entry_request() {
    return request.data();
}

bool deep_entry_view(const char *text, DeepLocation *location, std::string *problem) {
    location->re = next_line(&text);
    location->im = next_line(&text);
    location->zoom = next_line(&text);
    const std::string iterations = next_line(&text);
    location->iterations = 0;
    if (!deep_iterations_parse(iterations, &location->iterations)) {
        location->iterations = 0;
    }
    *problem = deep_location_problem(*location);
    return problem->empty();
}

std::string deep_entry_view_text(const DeepLocation &location) {
    return location.re + "\n" + location.im + "\n" + location.zoom + "\n" +
           std::to_string(location.iterations);
}

const char *deep_entry_answer(const std::string &text) {
    answer = text;
    return answer.c_str();
}
