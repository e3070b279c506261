// Texts for messages of the tool and the tests: the meaning of an error code, and
// record texts made printable.
#pragma once

#include <string>

namespace orca::loader {
const char* errorText(int code);
// Bytes outside printable ASCII as \xNN: record units are Windows-1252 ("\xB5s" is
// microseconds), which a UTF-8 terminal would garble. "(null)" for a null text.
std::string printable(const char* text);
}
