// The script's key names: Esc Space Left Up Right Down Enter F1, and the
// letters and digits as themselves.
#pragma once

#include <string>

// The virtual-key code of a name, or -1 when the word is no key name.
int script_key_code(const std::string &word);
// The name of a code, or an empty string for a code without one.
std::string script_key_name(int code);
