// SHA-256 of a byte block, as 64 lower-case hexadecimal digits. Protects hardware
// applet images against damage.
#pragma once

#include <cstddef>
#include <string>

namespace orca::sim {
std::string sha256Hex(const void* data, std::size_t length);
}
