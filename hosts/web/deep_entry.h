// What the page's deep engine entry points share: texts in and out. The
// page writes a request's text (NUL-terminated UTF-8) where zq_deep_input
// says, and reads a text answer from the pointer a call returns. A view
// travels as four lines: re, im, zoom and the iteration limit.
#pragma once

#include "deep/deep_location.h"

#include <string>

// The request the page wrote last.
const char *deep_entry_request();

// Reads a view from its four lines; false, with what is wrong, when it is
// not one (the engine's own message for a field that is not valid).
bool deep_entry_view(const char *text, DeepLocation *location, std::string *problem);

// The view as its four lines.
std::string deep_entry_view_text(const DeepLocation &location);

// Keeps `text` as the answer until the next one and gives its characters.
const char *deep_entry_answer(const std::string &text);
