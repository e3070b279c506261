// The meaning of an error code, for messages of the tool.
#pragma once

namespace orca::loader {
const char* errorText(int code);
}
